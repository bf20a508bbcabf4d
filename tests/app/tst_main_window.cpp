#include "common/theme.h"
#include "support/snipped_window.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void centring_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // Half the spare room on each axis: (900 - 805) / 2 = 47.5 becomes 47, and (600 - 78) / 2
        // = 261.
        QTest::newRow("900x600") << QRect(0, 0, 900, 600) << QPoint(47, 261);
        // A negative half rounds down, not towards zero: (800 - 805) / 2 = -2.5 becomes -3.
        QTest::newRow("narrower than the window") << QRect(0, 0, 800, 600) << QPoint(-3, 261);
        QTest::newRow("exact fit") << QRect(0, 0, 805, 78) << QPoint(0, 0);
        // A primary screen right of a 1080p one, and one below a 32-pixel top panel.
        QTest::newRow("primary at x 1920") << QRect(1920, 0, 1920, 1080) << QPoint(2477, 501);
        // The area's own origin is added to the result. Here y is 32 + (1048 - 78) / 2 = 517; in
        // the row above, x is 1920 + 557 = 2477.
        QTest::newRow("below a top panel") << QRect(0, 32, 1920, 1048) << QPoint(557, 517);
    }
    void centring()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(center_position(available, QSize(805, 78)), expected);
    }

    void kept_inside_the_screen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        const QRect area(0, 24, 640, 456);  // a 640 x 480 screen below a 24-px panel
        QTest::newRow("inside stays") << area << QPoint(10, 30) << QSize(300, 200) << QPoint(10, 30);
        // 710 pixels cannot fit into 640, so one side has to stick out; the left edge is the one
        // kept in view.
        QTest::newRow("wider than the area: left edge") << area << QPoint(-35, 201) << QSize(710, 78) << QPoint(0, 201);
        // The area ends at 24 + 456 = 480 and the window would reach 201 + 368 = 569, so it moves
        // up to 480 - 368 = 112.
        QTest::newRow("runs off the bottom") << area << QPoint(0, 201) << QSize(640, 368) << QPoint(0, 112);
        QTest::newRow("above the panel") << area << QPoint(50, 0) << QSize(300, 200) << QPoint(50, 24);
        // Lining up the bottom would put the top at 480 - 900 = -420, so the top edge wins and y
        // stops at 24, where the area starts.
        QTest::newRow("taller than the area: top edge") << area << QPoint(0, 100) << QSize(600, 900) << QPoint(0, 24);
    }
    void kept_inside_the_screen()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, pos);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(keep_inside(area, pos, window), expected);
    }

    // No key quits: the title bar's buttons take no keyboard focus, so neither the
    // first focus nor any Tab stop is one of them, and Space or Return there does
    // nothing to the window.
    void keys_never_reach_the_title_bar()
    {
        SnippedWindow s;
        s.window.show();
        s.window.activateWindow();
        // focusWidget() is null until the application has an active window, so the test must wait
        // for activation before asking for the first focus.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        CustomTitleBar& bar = s.in.title_bar();
        const QList<QWidget*> title_buttons{bar.btn_close, bar.btn_minimize, bar.btn_maximize, bar.btn_about};
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        QVERIFY(!title_buttons.contains(first));
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(first, key);
        QVERIFY(s.window.isVisible() && !s.in.really_close());
        // Each Tab goes to whichever widget has the focus at that moment, so the walk follows the
        // real tab chain.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!title_buttons.contains(QApplication::focusWidget()), "a Tab reached the title bar");
        }
    }

    void initial_frame()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        // 805 wide, but never wider than the screen (this test platform's is 800).
        const QSize expected =
            QSize(805, 78).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size());
        QCOMPARE(window.size(), expected);
        // Never narrower than the toolbar row's fixed-size controls.
        QCOMPARE(window.minimumSize(), QSize(787, 78));
        // Compares the whole flag set, so an extra flag fails just as a dropped one does.
        QCOMPARE(window.windowFlags(),
                 Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
        QVERIFY(window.windowTitle().isEmpty());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(in.title_bar().height(), 37);
        QCOMPARE(in.toolbar().height(), 39);
        // isHidden() reports the widget's own hidden state, whereas isVisible() would also be
        // false merely because a parent is not shown.
        QVERIFY(in.sep_line()->isHidden());
        QVERIFY(in.canvas().isHidden());
        // Measured again after showing, since the first layout pass could have changed the size.
        QCOMPARE(window.size(), expected);
        QVERIFY(window.styleSheet().contains(QStringLiteral("border: 1px solid #C8D0D8")));

        // The painted rounded border: OLIVE_BORDER on the edge, white inside.
        const QImage image = window.grab().toImage();
        const QColor edge(image.pixel(400, 76));
        // The curve is smoothed, so the pixel may be a mix: below 255 proves that something was
        // drawn, and not below the border's own value proves that it is no darker than the border.
        QVERIFY(edge.red() < 255 && edge.red() >= QColor(OLIVE_BORDER).red());
        QVERIFY(edge.blue() < 255 && edge.blue() >= QColor(OLIVE_BORDER).blue());
    }

    void key_dispatch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "capture";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "save";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "copy";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "undo";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "reset";
        QTest::newRow("Ctrl+Escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << "reset";
        QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "reset";
        QTest::newRow("Ctrl+Shift+S")
            << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "none";
        QTest::newRow("Ctrl+Alt+N")
            << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::AltModifier) << "none";
        QTest::newRow("Shift+Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "none";
        QTest::newRow("plain N: the numbered step, no capture") << int(Qt::Key_N) << 0 << "number";
    }
    void key_dispatch()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        SnippedWindow s(QSize(40, 30), Qt::yellow, QPoint(1, 1), QPoint(5, 5));
        MainWindow& window = s.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window._set_tool(AnnotationCanvas::TOOL_PEN);

        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(window.isMinimized(), effect == "capture");
        QCOMPARE(s.fake.desktop.save_calls.size(), effect == "save" ? 1 : 0);
        QCOMPARE(s.title() == QStringLiteral("¡Copiado!"), effect == "copy");
        QCOMPARE(s.strokes(), effect == "undo" ? 0 : 1);
        const Tool tool = effect == "reset"    ? AnnotationCanvas::TOOL_NONE
                          : effect == "number" ? Tool::Number
                                               : AnnotationCanvas::TOOL_PEN;
        QCOMPARE(s.in.canvas_state().tool(), tool);
        QCOMPARE(s.in.toolbar().btn_pen->selected, tool == AnnotationCanvas::TOOL_PEN);
    }

    void maximised_before_a_snip_keeps_the_bars_on_top()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        // A plain resize to more height than the bars need stands in for maximising.
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The resize may arrive through the event loop, so the height is polled before positions
        // are read.
        QTRY_COMPARE(window.height(), 600);
        QCOMPARE(in.title_bar().y(), 0);
        QCOMPARE(in.toolbar().y(), 37);

        // Once a snip shows, the canvas takes all the room below the bars.
        QPixmap snip(40, 30);
        snip.fill(Qt::white);
        // Hands the picture straight to the window, without going through a capture.
        window._on_snip_taken(snip);
        // Set again because showing a snip may change the window's size, and the checks below need
        // spare height.
        window.resize(900, 600);
        // QRect::bottom() is top + height - 1, so a canvas that reaches the lower edge ends at
        // height - 1.
        QTRY_COMPARE(in.canvas().geometry().bottom(), window.height() - 1);
        // 37 for the title bar and 39 for the toolbar, plus one pixel between the toolbar and the
        // canvas, make 77.
        QCOMPARE(in.canvas().y(), 37 + 39 + 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
