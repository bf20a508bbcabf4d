// A program's window taken on the overlay: the window under the pointer outlined,
// cut to the screen, taken by a click from the frozen picture; asked for by its own
// key, for that capture only, and refused where the desktop tells no windows.
#include "capture/snip_overlay.h"
#include "support/snipped_window.h"
#include "support/widget_events.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include <QSignalSpy>
#include <QtTest>

class TestProgramMode : public QObject {
    Q_OBJECT
    QImage pattern = test_pattern(800, 600);
    // Bottom first: a large window, a small one over it, one reaching past the screen.
    const QVector<QRect> windows{QRect(50, 40, 500, 400), QRect(100, 100, 120, 80), QRect(700, 500, 300, 300)};

private slots:
    void outline_and_click()
    {
        FakeDesktopScope fake;
        fake.desktop.picture = QPixmap::fromImage(pattern);
        SnipOverlay overlay(SnipOverlay::PROGRAM);
        QSignalSpy snips(&overlay, &SnipOverlay::snip_taken);
        overlay.start();
        overlay.set_program_windows(windows);
        SnipOverlayTestAccess in{overlay};
        send_mouse(&overlay, QEvent::MouseMove, QPoint(150, 120));
        QCOMPARE(in.highlighted_cell(), std::optional<QRect>(QRect(100, 100, 120, 80)));  // the one on top
        send_mouse(&overlay, QEvent::MouseMove, QPoint(760, 560));
        QCOMPARE(in.highlighted_cell(), std::optional<QRect>(QRect(700, 500, 100, 100)));  // cut to the screen
        send_mouse(&overlay, QEvent::MouseMove, QPoint(600, 20));
        QVERIFY(!in.highlighted_cell());
        send_mouse(&overlay, QEvent::MouseButtonPress, QPoint(600, 20));  // beside them all: nothing
        QCOMPARE(snips.count(), 0);
        QVERIFY(overlay.isVisible());
        send_mouse(&overlay, QEvent::MouseMove, QPoint(60, 430));
        send_mouse(&overlay, QEvent::MouseButtonPress, QPoint(60, 430));
        QCOMPARE(snips.count(), 1);
        QCOMPARE(snips[0][0].value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32),
                 pattern.copy(50, 40, 500, 400));
    }

    // Ctrl+Shift+P: the overlay in program mode with the desktop's windows; the
    // drop-down keeps its mode, and the next Ctrl+N is a rectangle again.
    void key_for_this_capture_only()
    {
        SnippedWindow s;
        s.fake.desktop.picture = QPixmap::fromImage(pattern);
        s.fake.desktop.windows = windows;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QTest::keyClick(&s.window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(s.in.overlay() && s.in.overlay()->isVisible(), 3000);
        QCOMPARE(s.in.overlay()->snip_mode(), SnipOverlay::PROGRAM);
        QCOMPARE(s.in.toolbar().combo_mode->currentIndex(), 0);
        send_mouse(s.in.overlay(), QEvent::MouseButtonPress, QPoint(150, 120));
        QTRY_COMPARE_WITH_TIMEOUT(s.in.canvas_state().snip()->size(), QSize(120, 80), 3000);
        QCOMPARE(s.in.snip_mode(), SnipMode::Rectangular);
    }

    void refused_without_windows()
    {
        SnippedWindow s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QTest::keyClick(&s.window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!s.in.capturing());
        QCOMPARE(s.fake.desktop.messages.size(), 1);
        QVERIFY(s.fake.desktop.messages[0].contains(QStringLiteral("no dice a los programas")));
    }
};

QTEST_MAIN(TestProgramMode)
#include "tst_program_mode.moc"
