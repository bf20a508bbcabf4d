#include "app/tray_registration.h"
#include "common/theme.h"
#include "support/fake_desktop.h"
#include "support/test_access.h"

#include <QMenu>
#include <QWindow>
#include <QTemporaryDir>
#include <QtTest>

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void menu_and_icon()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        // This is true even without a tray, since QSystemTrayIcon reports whether it was asked to
        // show and not whether a host displays it.
        QVERIFY(in.tray()->isVisible());
        QCOMPARE(in.tray()->toolTip(), QStringLiteral("Velquin v 1.0\nClic para mostrar"));
        QCOMPARE(in.tray()->contextMenu(), in.tray_menu());
        // setContextMenu() does not take ownership, and with no parent the menu is not deleted
        // through the widget tree either, so its holder must free it.
        QVERIFY(!in.tray_menu()->parent());
        QStringList texts;
        // Separators are written as "--" so that their position is compared along with the texts.
        for (QAction* action : in.tray_menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        QCOMPARE(texts, (QStringList{"Mostrar Velquin", "✂  Nueva captura", "--", "Salir"}));
        // value(0) yields an invalid size for an icon without sizes, so the check fails instead of
        // reading past the end of the list.
        QCOMPARE(in.tray()->icon().availableSizes().value(0), QSize(37, 37));
    }

    // Once a rectangle has been chosen, the menu offers it again, under the capture.
    void menu_offers_the_last_region()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        for (int i = 0; i < 2; ++i)
            emit in.capture().last_region_kept();
        QStringList texts;
        for (QAction* action : in.tray_menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        QCOMPARE(texts, (QStringList{"Mostrar Velquin", "✂  Nueva captura", "Repetir última región", "--", "Salir"}));
    }

    // The host's dropped items: only this process's own icons are shown again, and a
    // host that keeps dropping them is not fed forever.
    void dropped_items_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("own");
        QTest::newRow("ours") << "org.kde.StatusNotifierItem-21-1" << true;
        QTest::newRow("ours, a later icon") << "org.kde.StatusNotifierItem-21-3" << true;
        // 212 begins with 21, so the id has to be compared up to the dash after it and not as a
        // bare prefix.
        QTest::newRow("a process whose id starts alike") << "org.kde.StatusNotifierItem-212-1" << false;
        QTest::newRow("another process") << "org.kde.StatusNotifierItem-2-1" << false;
        QTest::newRow("a unique bus name") << ":1.21" << false;
    }
    void dropped_items()
    {
        QFETCH(QString, item);
        QFETCH(bool, own);
        // The process id is passed in, so the rows can use the fixed value 21 in place of the real
        // one.
        QCOMPARE(is_own_tray_item(item, 21), own);
    }
    void renewals_are_few()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        TrayRegistration registration(in.tray());
        // Here the real process id is needed, because item_dropped() is given only the name and
        // must recognise it as its own.
        const QString ours =
            QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
        for (int i = 0; i < 10; ++i)
            registration.item_dropped(ours);
        // Ten drops in a row lead to three renewals; after that the registration gives up.
        QCOMPARE(registration.renewals(), 3);
        registration.item_dropped(QStringLiteral("org.kde.StatusNotifierItem-1-1"));
        QCOMPARE(registration.renewals(), 3);
        // Lets any delayed work from the renewals run, so that the icon is checked in its settled
        // state.
        QTest::qWait(700);
        QVERIFY(in.tray()->isVisible());
    }

    void only_a_single_click_restores_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("restores");
        QTest::newRow("trigger") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false;
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
        QTest::newRow("context") << int(QSystemTrayIcon::Context) << false;
    }
    void only_a_single_click_restores()
    {
        QFETCH(int, reason);
        QFETCH(bool, restores);
        FakeDesktopScope fake;
        MainWindow window;
        // The window has not been shown yet, so if it is visible after the call, the activation
        // did it.
        QVERIFY(!window.isVisible());
        window._tray_activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(window.isVisible(), restores);
    }

    void close_without_real_close_keeps_running()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // close() returns false when the close event is ignored.
        QVERIFY(!window.close());  // refused
        QVERIFY(!in.really_close());
        // This test platform has no tray, so the window goes to the task bar instead
        // of vanishing where nothing could bring it back.
        QVERIFY(window.isMinimized() || !window.isVisible());
    }

    void real_close_sweeps_base_dir()
    {
        FakeDesktopScope fake;
        QTemporaryDir dir;
        // BASE_DIR is global and decides which directory is swept, so it must point at the
        // temporary one before quitting.
        BASE_DIR = dir.path();
        for (const char* name : {"temp_snip_20260101_000000.png", "temp_print_x.txt", "keep.png"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Quitting sets the really_close flag, so the window does close here, unlike in
        // close_without_real_close_keeps_running.
        window._tray_quit();
        QVERIFY(in.really_close());
        QVERIFY(!window.isVisible());
        QVERIFY(!in.tray()->isVisible());
        // keep.png has to survive: the sweep goes by file name and does not empty the directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
    }

    void capture_from_tray_restores_then_captures()
    {
        FakeDesktopScope fake;
        MainWindow window;
        window._start_capture_from_tray();
        // The window is back as soon as the call returns; the capture, seen as minimising, follows
        // only once the event loop runs, hence the wait of up to two seconds.
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), 2000);
    }

    // A window a cancelled capture left minimised comes back from the tray shown, not
    // iconified out of sight.
    void restore_undoes_a_minimise()
    {
        FakeDesktopScope fake;
        MainWindow window;
        window.show();
        window.showMinimized();
        window._tray_minimize();
        window._tray_restore();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        // The widget and its native window each keep a state, so both are checked; a stale native
        // state could leave the window iconified.
        QVERIFY(!(window.windowHandle()->windowStates() & Qt::WindowMinimized));
    }

    // Without a tray (Qt's offscreen platform has none) the note on the Print key
    // shows in a box when the window shows, and points to no icon that is not there.
    void print_key_note_without_a_tray_names_no_icon()
    {
        FakeDesktopScope fake;
        // States the condition the test depends on, since the expected wording applies only where
        // there is no tray.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        MainWindow window;
        // Called before the window is shown, so the note has to be held back until then.
        window.note_shortcut_not_bound();
        window.show();
        // Waiting for exactly one message also makes the index 0 below valid.
        QTRY_COMPARE(fake.desktop.messages.size(), 1);
        QVERIFY2(fake.desktop.messages[0].contains("Ctrl+N") && !fake.desktop.messages[0].contains("icono"),
                 qPrintable(fake.desktop.messages[0]));
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
