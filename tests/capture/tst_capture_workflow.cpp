#include "capture/screen_pictures.h"
#include "support/held_pictures.h"
#include "platform/screen_source.h"
#include "platform/window_presence.h"
#include "support/snipped_window.h"
#include "support/widget_events.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// A shown main window on a fake desktop whose screen shows a test pattern.
struct ShownWindow {
    FakeDesktopScope fake;
    MainWindow window;
    MainWindowTestAccess in{window};
    ShownWindow()
    {
        fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        window.show();
    }
};

class TestCaptureWorkflow : public QObject {
    Q_OBJECT
private slots:
    void first_snip_growth_data()
    {
        QTest::addColumn<QSize>("snip");
        QTest::addColumn<QSize>("window");
        QTest::newRow("900x600") << QSize(900, 600) << QSize(704, 548);
        QTest::newRow("800x600, 600*s just under 489") << QSize(800, 600) << QSize(656, 570);
        QTest::newRow("600x300 not enlarged") << QSize(600, 300) << QSize(604, 382);
        QTest::newRow("700x900 raised to 552 wide") << QSize(700, 900) << QSize(552, 571);
        QTest::newRow("200x100 lower bounds") << QSize(200, 100) << QSize(552, 230);
        QTest::newRow("0x0 keeps the division defined") << QSize(0, 0) << QSize(552, 230);
    }
    void first_snip_growth()
    {
        QFETCH(QSize, snip);
        QFETCH(QSize, window);
        QCOMPARE(first_snip_window_size(QSize(1000, 700), snip), window);
    }

    void portal_rule_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("wayland_display");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("portal");
        QTest::newRow("native Wayland") << "wayland" << "" << true << "HEADLESS-1" << true;
        QTest::newRow("Wayland, EGL flavour") << "wayland-egl" << "wayland" << true << "" << true;
        QTest::newRow("X11 session") << "xcb" << "x11" << false << "VGA-1" << false;
        QTest::newRow("X11 client, Wayland session") << "xcb" << "wayland" << false << "" << true;
        QTest::newRow("X11 client, WAYLAND_DISPLAY set") << "xcb" << "" << true << "" << true;
        QTest::newRow("Xwayland told by its outputs") << "xcb" << "" << false << "XWAYLAND0" << true;
        QTest::newRow("offscreen") << "offscreen" << "wayland" << true << "" << false;
    }
    void portal_rule()
    {
        QFETCH(QString, platform);
        QFETCH(QString, session);
        QFETCH(bool, wayland_display);
        QFETCH(QString, screen);
        QFETCH(bool, portal);
        QCOMPARE(needs_portal(platform, session, wayland_display, screen), portal);
    }

    // Where the portal would be needed, a native client of a desktop that copies its
    // screen copies it, and any client of KWin that offers its screenshots asks KWin,
    // unless told otherwise; an X11 client of sway keeps to the portal.
    void source_choice_data()
    {
        QTest::addColumn<bool>("portal_needed");
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("screencopy");
        QTest::addColumn<bool>("kwin");
        QTest::addColumn<QString>("override_source");
        QTest::addColumn<int>("source");
        const int grab = int(ScreenSource::X11Grab), portal = int(ScreenSource::Portal),
                  copy = int(ScreenSource::Screencopy), kwin = int(ScreenSource::KWinScreenshot);
        QTest::newRow("X11") << false << false << false << false << "" << grab;
        QTest::newRow("sway, native") << true << true << true << false << "" << copy;
        QTest::newRow("sway, told to use the portal") << true << true << true << false << "portal" << portal;
        QTest::newRow("sway, Xwayland") << true << false << true << false << "" << portal;
        QTest::newRow("GNOME, native") << true << true << false << false << "" << portal;
        QTest::newRow("KWin, native") << true << true << false << true << "" << kwin;
        QTest::newRow("KWin, Xwayland") << true << false << false << true << "" << kwin;
        QTest::newRow("KWin, told to use the portal") << true << true << false << true << "portal" << portal;
        QTest::newRow("KWin's X11 session") << false << false << false << true << "" << grab;
    }
    void source_choice()
    {
        QFETCH(bool, portal_needed);
        QFETCH(bool, native);
        QFETCH(bool, screencopy);
        QFETCH(bool, kwin);
        QFETCH(QString, override_source);
        QFETCH(int, source);
        QCOMPARE(int(choose_screen_source(portal_needed, native, screencopy, kwin, override_source)), source);
    }

    // The screen copy answers with its pictures at once; where it gives none, the
    // fallback (the portal) is asked and answers that capture; the next capture tries
    // the copy again.
    void screen_copy_falls_back_to_the_portal()
    {
        int asked = 0, forgotten = 0, copies = 0;
        bool copy_fails = true;
        auto* portal = new HeldPictures(asked, forgotten);
        auto pictures = make_copied_screens(
            [&](const QList<QScreen*>& screens, QString* failure) {
                ++copies;
                QHash<const QScreen*, QImage> copied;
                if (copy_fails) {
                    *failure = QStringLiteral("the compositor answered failed");
                    return copied;
                }
                for (const QScreen* screen : screens) {
                    QImage picture(screen->geometry().size(), QImage::Format_RGB32);
                    picture.fill(Qt::red);
                    copied.insert(screen, picture);
                }
                return copied;
            },
            std::unique_ptr<ScreenPictures>(portal));
        QRgb got = 0;
        const auto ready = [&got](const ScreenCut& cut) {
            got = cut(QGuiApplication::primaryScreen(), false).toImage().pixel(0, 0);
        };
        pictures->ask(ready, [](CaptureFailure) {});
        QCOMPARE(copies, 1);
        QCOMPARE(asked, 1);
        QCOMPARE(got, QRgb(0));
        portal->answer();
        QCOMPARE(got, QColor(Qt::gray).rgb());
        copy_fails = false;
        pictures->ask(ready, [](CaptureFailure) {});
        QCOMPARE(copies, 2);
        QCOMPARE(asked, 1);
        QCOMPARE(got, QColor(Qt::red).rgb());
        QCOMPARE(pictures->patience_ms(), portal->patience_ms());
    }

    // KWin's picture of the whole desktop is cut a screen at a time, from the memory
    // made ready during the wait; where KWin gives none, the portal answers that
    // capture; once KWin has said no for good, it is not asked again.
    void kwin_shot_falls_back_to_the_portal()
    {
        int asked = 0, forgotten = 0, shots = 0;
        bool fails = true, final = false;
        QSize handed;
        auto* portal = new HeldPictures(asked, forgotten);
        auto pictures = make_shot_screens(
            [&](QImage target, QString* failure, bool* said_no) {
                ++shots;
                handed = target.size();
                *said_no = fails && final;
                if (fails) {
                    *failure = QStringLiteral("no answer");
                    return QImage();
                }
                target.fill(Qt::red);
                return target;
            },
            std::unique_ptr<ScreenPictures>(portal));
        QRgb got = 0;
        QSize cut;
        const auto ready = [&](const ScreenCut& cuts) {
            const QImage picture = cuts(QGuiApplication::primaryScreen(), true).toImage();
            got = picture.pixel(0, 0);
            cut = picture.size();
        };
        pictures->ask(ready, [](CaptureFailure) {});
        QCOMPARE(shots, 1);
        QCOMPARE(asked, 1);
        portal->answer();
        QCOMPARE(got, QColor(Qt::gray).rgb());
        fails = false;
        pictures->prepare(QGuiApplication::screens());
        pictures->ask(ready, [](CaptureFailure) {});
        QCOMPARE(shots, 2);
        QCOMPARE(asked, 1);
        QCOMPARE(got, QColor(Qt::red).rgb());
        QCOMPARE(handed, QGuiApplication::primaryScreen()->geometry().size());
        QCOMPARE(cut, QGuiApplication::primaryScreen()->geometry().size());
        QCOMPARE(pictures->patience_ms(), portal->patience_ms());
        // "Not authorized": the portal from here on.
        fails = final = true;
        pictures->ask(ready, [](CaptureFailure) {});
        pictures->ask(ready, [](CaptureFailure) {});
        QCOMPARE(shots, 3);
        QCOMPARE(asked, 3);
    }

    // A refusal is told as a refusal, with GNOME's remedy on GNOME only; the desktop's
    // own error as a failure that may go away, but on GNOME, which answers a denied
    // permission that way.
    void failure_texts_data()
    {
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<bool>("gnome_remedy");
        const int refused = int(CaptureFailure::Refused), error = int(CaptureFailure::DesktopError),
                  none = int(CaptureFailure::NoPicture);
        QTest::newRow("refused on GNOME") << refused << "GNOME" << "El escritorio no dejó" << true;
        QTest::newRow("refused on Ubuntu's GNOME") << refused << "ubuntu:GNOME" << "El escritorio no dejó" << true;
        QTest::newRow("refused on KDE") << refused << "KDE" << "El escritorio no dejó" << false;
        QTest::newRow("the desktop's error on KDE") << error << "KDE" << "No se pudo capturar" << false;
        QTest::newRow("GNOME's answer to a denied permission") << error << "GNOME" << "El escritorio no dejó" << true;
        QTest::newRow("no picture") << none << "sway" << "No se pudo capturar la pantalla." << false;
    }
    void failure_texts()
    {
        QFETCH(int, why);
        QFETCH(QString, desktop);
        QFETCH(QString, starts);
        QFETCH(bool, gnome_remedy);
        const QString text = capture_failure_text(CaptureFailure(why), desktop_is_gnome(desktop));
        QVERIFY2(text.startsWith(starts), qPrintable(text));
        QCOMPARE(text.contains(QLatin1String("PermissionStore")), gnome_remedy);
        QCOMPARE(text.contains(QLatin1String("Puede intentarlo de nuevo")),
                 CaptureFailure(why) == CaptureFailure::DesktopError && !desktop_is_gnome(desktop));
    }

    void delays()
    {
        QCOMPARE(capture_delay_ms(0), 200);
        QCOMPARE(capture_delay_ms(3), 3000);
        QCOMPARE(capture_delay_ms(10), 10000);
    }

    void snip_arrival_and_second_snip()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window._set_tool(AnnotationCanvas::TOOL_PEN);
        QPixmap first(200, 100);
        first.fill(Qt::red);
        window._on_snip_taken(first);
        QVERIFY(in.current_snip());
        QVERIFY(in.canvas_state().snip());
        QCOMPARE(in.canvas_state().tool(), AnnotationCanvas::TOOL_NONE);
        QVERIFY(!in.toolbar().btn_pen->selected);
        QVERIFY(in.toolbar().btn_copy->isEnabled() && in.toolbar().btn_print->isEnabled());
        QVERIFY(in.canvas().isVisible() && in.sep_line()->isVisible());
        QCOMPARE(window.minimumSize(), QSize(787, 368));
        QVERIFY(window.height() >= 368);
        const QSize grown = window.size();

        QPixmap second(600, 500);
        second.fill(Qt::blue);
        window._on_snip_taken(second);
        QCOMPARE(window.size(), grown);
        QCOMPARE(in.canvas_state().snip()->size(), QSize(600, 500));
    }

    void full_screen_mode_grabs_without_overlay()
    {
        FakeDesktopScope fake;
        fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        in.toolbar().combo_mode->setCurrentIndex(3);
        QCOMPARE(in.snip_mode(), SnipOverlay::FULLSCREEN);
        QVERIFY(window.isMinimized());
        QTRY_COMPARE_WITH_TIMEOUT(fake.desktop.grabs, 1, 2000);
        QVERIFY(!in.overlay());
        QCOMPARE(in.current_snip()->size(), QSize(800, 600));
        QVERIFY(!window.isMinimized());
    }

    // A window manager that never minimises: the picture must not hold the window, so
    // the window hides itself before the grab and comes back with the snip.
    void window_hides_itself_when_the_minimise_is_ignored()
    {
        FakeDesktopScope fake;
        fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        fake.desktop.ignores_minimise = true;
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        in.toolbar().combo_mode->setCurrentIndex(3);  // the full-screen mode starts a capture
        QTRY_COMPARE_WITH_TIMEOUT(fake.desktop.grabs, 1, 15000);
        QVERIFY(!fake.desktop.grabbed_over_window);
        QVERIFY(in.current_snip());
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }

    void full_screen_without_screen_restores_only()
    {
        FakeDesktopScope fake;
        fake.desktop.screen = false;
        MainWindow window;
        MainWindowTestAccess in{window};
        in.snip_mode() = SnipOverlay::FULLSCREEN;
        window._do_capture();
        QVERIFY(!in.current_snip());
        QVERIFY(in.canvas().isHidden());
        QVERIFY(window.isVisible());
    }

    // A second request while the first capture waits is answered by that capture:
    // one overlay, whose snip reaches the canvas and brings the window back.
    void two_quick_requests_give_one_capture()
    {
        ShownWindow shown;
        auto& [fake, window, in] = shown;
        window._start_capture();
        window._start_capture();
        QTRY_VERIFY_WITH_TIMEOUT(in.overlay() && in.overlay()->isVisible(), 2000);
        QTest::qWait(300);
        QCOMPARE(fake.desktop.grabs, 1);
        window.request_capture();  // with the overlay open: it stays, nothing more grabbed
        QCOMPARE(fake.desktop.grabs, 1);
        QPointer<SnipOverlay> overlay = in.overlay();
        send_drag(overlay, {QPoint(10, 10), QPoint(110, 60)});
        QCOMPARE(in.current_snip()->size(), QSize(100, 50));
        QVERIFY(!window.isMinimized());
        QVERIFY(!overlay->isVisible());
    }

    void cancelled_overlay_keeps_previous_snip()
    {
        SnippedWindow s(QSize(50, 40), Qt::green, QPoint(1, 1), QPoint(5, 5));
        s.fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        s.window.show();
        s.window._start_capture();
        QTRY_VERIFY_WITH_TIMEOUT(s.in.overlay() && s.in.overlay()->isVisible(), 2000);
        QTest::keyClick(s.in.overlay(), Qt::Key_Escape);
        QVERIFY(s.window.isMinimized());
        QCOMPARE(s.in.current_snip()->size(), QSize(50, 40));
        QCOMPARE(s.strokes(), 1);
    }

    // A request while a dialog of the program waits for the user: no overlay under
    // an application-modal dialog (it would take no input), the dialog to the front
    // and the title saying why.
    void request_with_a_dialog_open_starts_nothing()
    {
        ShownWindow shown;
        auto& [fake, window, in] = shown;
        QDialog dialog(&window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.open();
        window.request_capture();
        window._start_capture();
        QTest::qWait(400);
        QCOMPARE(fake.desktop.grabs, 0);
        QVERIFY(window.isVisible() && !window.isMinimized());
        QVERIFY(dialog.isVisible());
        QCOMPARE(in.title_bar().title_label->text(), QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT));
        dialog.reject();
        window.request_capture();
        QTRY_COMPARE_WITH_TIMEOUT(fake.desktop.grabs, 1, 2000);
    }

    // A dialog opened after the request, while the capture waits (the window brought
    // back by the task bar during a delay, then About or Save): when the wait is over
    // no overlay covers it; the capture ends, refused as a request with a dialog
    // open is, and the window stays with its dialog in front.
    void dialog_opened_during_the_wait_gets_no_overlay()
    {
        ShownWindow shown;
        auto& [fake, window, in] = shown;
        in.toolbar().combo_delay->setCurrentIndex(1);
        window._start_capture();
        window.showNormal();  // what the task bar does
        QDialog dialog(&window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.open();
        QTRY_VERIFY_WITH_TIMEOUT(!in.capturing(), 4000);
        QCOMPARE(fake.desktop.grabs, 0);
        QVERIFY(!in.overlay() || !in.overlay()->isVisible());
        QVERIFY(dialog.isVisible());
        QVERIFY(window.isVisible() && !window.isMinimized());
        QCOMPARE(in.title_bar().title_label->text(), QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT));
        dialog.reject();
        window._start_capture();  // and the next capture works
        QTRY_VERIFY_WITH_TIMEOUT(in.overlay() && in.overlay()->isVisible(), 4000);
        QTest::keyClick(in.overlay(), Qt::Key_Escape);
    }

    // The window asked for during a capture (a tray click, Activate): the overlay
    // keeps the screen and the keyboard; the window comes once the capture is over,
    // also when it is cancelled.
    void window_asked_for_during_a_capture_comes_after_it()
    {
        ShownWindow shown;
        auto& [fake, window, in] = shown;
        window._start_capture();
        window._tray_restore();  // while it waits
        QVERIFY(window.isMinimized());
        QTRY_VERIFY_WITH_TIMEOUT(in.overlay() && in.overlay()->isVisible(), 2000);
        window._tray_restore();  // with the overlay up
        QVERIFY(window.isMinimized());
        QVERIFY(in.overlay()->isVisible());
        QTest::keyClick(in.overlay(), Qt::Key_Escape);
        QVERIFY(window.isVisible() && !window.isMinimized());

        // The next capture, asked for by nobody, goes back where it found the window.
        window._start_capture();
        QTRY_VERIFY_WITH_TIMEOUT(in.overlay() && in.overlay()->isVisible(), 2000);
        QTest::keyClick(in.overlay(), Qt::Key_Escape);
        QVERIFY(window.isMinimized());
    }

    // A desktop that keeps the request past its patience: the window comes back with
    // a notice; its late answer still opens the overlay, with the window out of the
    // picture again; a request then replaces the one still out.
    void desktop_out_of_patience()
    {
        HeldCapture held;
        QSignalSpy unanswered(&held.workflow, &CaptureWorkflow::unanswered);
        QCOMPARE(held.workflow.request(0, SnipOverlay::RECTANGULAR), CaptureAnswer::Started);
        QTRY_COMPARE_WITH_TIMEOUT(held.workflow.stage(), CaptureStage::PortalPending, 2000);
        QVERIFY(!held.window.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(unanswered.count(), 1, 2000);
        QCOMPARE(held.workflow.stage(), CaptureStage::PortalOverdue);
        QVERIFY(held.window.isVisible());

        held.pictures->answer();
        QCOMPARE(held.workflow.stage(), CaptureStage::OverlaysOpen);
        QVERIFY(held.workflow.overlay()->isVisible());
        QVERIFY(!held.window.isVisible());
        QTest::keyClick(held.workflow.overlay(), Qt::Key_Escape);
        QCOMPARE(held.workflow.stage(), CaptureStage::Idle);
        QVERIFY(held.window.isVisible());
        QCOMPARE(unanswered.count(), 1);

        // Overdue again, and asked again: a new request, the old one given up.
        held.workflow.request(0, SnipOverlay::RECTANGULAR);
        QTRY_COMPARE_WITH_TIMEOUT(unanswered.count(), 2, 2000);
        QCOMPARE(held.workflow.request(0, SnipOverlay::RECTANGULAR), CaptureAnswer::Started);
        QCOMPARE(held.forgotten, 1);
        QTRY_COMPARE_WITH_TIMEOUT(held.asked, 3, 2000);
        QCOMPARE(held.workflow.stage(), CaptureStage::PortalPending);
    }

    // A mode asked for over the bus while a capture waits is not the waiting
    // capture's: that one keeps its mode, in the drop-down too.
    void mode_chosen_while_a_capture_waits_is_kept_out()
    {
        ShownWindow shown;
        auto& [fake, window, in] = shown;
        window._start_capture();
        window.choose_mode(3);
        QCOMPARE(in.snip_mode(), SnipOverlay::RECTANGULAR);
        QCOMPARE(in.toolbar().combo_mode->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(in.overlay() && in.overlay()->isVisible(), 2000);
        QTest::keyClick(in.overlay(), Qt::Key_Escape);
        window.choose_mode(3);
        QCOMPARE(in.snip_mode(), SnipOverlay::FULLSCREEN);
    }
};

QTEST_MAIN(TestCaptureWorkflow)
#include "tst_capture_workflow.moc"
