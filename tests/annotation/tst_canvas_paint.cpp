// What the canvas shows after a stroke drawn move by move, painted piecemeal from its
// caches, must be exactly what one frame painted from scratch shows.
#include "annotation/annotation_canvas.h"
#include "annotation/canvas_geometry.h"
#include "support/fake_desktop.h"
#include "support/test_access.h"
#include "support/widget_events.h"
#include "widgets/toolbar_row.h"

#include <QScreen>
#include <QtTest>
#include <random>

namespace {

// A window holding a canvas below a 77-px band, as the main window does.
struct Host {
    // The window is a plain member and owns the canvas as its child, so destroying a Host also
    // deletes the canvas. The heights add up: 77 + 420 = 497.
    QWidget window;
    AnnotationCanvas* canvas;
    Host()
    {
        window.resize(660, 497);
        canvas = new AnnotationCanvas(&window);
        canvas->setGeometry(0, 77, 660, 420);
    }
};

// The image pixel under a canvas position, as a press there would record it.
QPoint canvas_to_image_at(AnnotationCanvas& canvas, const QPoint& pos)
{
    canvas.set_tool(Tool::Number);
    send_drag(&canvas, {pos});
    AnnotationCanvasTestAccess in{canvas};
    const QPoint at = in.strokes().last().points[0];
    canvas.undo_last();
    return at;
}

QImage painted_from_scratch(const AnnotationCanvas& live)
{
    const AnnotationCanvasTestAccess from{const_cast<AnnotationCanvas&>(live)};
    Host fresh;
    fresh.canvas->set_cached_painting(false);
    AnnotationCanvasTestAccess to{*fresh.canvas};
    fresh.canvas->set_snip(*from.snip());
    to.strokes() = from.strokes();
    from.copy_gesture_to(*fresh.canvas);
    from.copy_zoom_to(*fresh.canvas);
    fresh.window.show();
    if (!QTest::qWaitForWindowExposed(&fresh.window))
        qWarning("the fresh canvas was never exposed");
    return on_screen(&fresh.window);
}

// The largest difference of one colour channel between two frames of one size.
int levels_apart(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
}  // namespace

class TestCanvasPaint : public QObject {
    Q_OBJECT
private slots:
    void cached_frames_equal_fresh_frames_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QSize>("snip");
        // In the 660x420 canvas the three snips are shown at about 0.46, 6.80 and 1.98, so that
        // whole image pixels seldom fall on whole canvas pixels.
        QTest::newRow("pen, reduced") << AnnotationCanvas::TOOL_PEN << QSize(1331, 911);
        QTest::newRow("highlighter, enlarged") << AnnotationCanvas::TOOL_HIGHLIGHTER << QSize(97, 61);
        QTest::newRow("eraser, odd scale") << AnnotationCanvas::TOOL_ERASER << QSize(333, 101);
    }
    void cached_frames_equal_fresh_frames()
    {
        QFETCH(Tool, tool);
        QFETCH(QSize, snip);
        Host host;
        host.canvas->set_snip(QPixmap::fromImage(test_pattern(snip.width(), snip.height())));
        // Finished strokes lie under the new one from the start. The eraser begins and ends 5
        // image pixels beyond the snip, so its track cuts through both the top and the bottom
        // edge.
        AnnotationCanvasTestAccess{*host.canvas}.strokes() = {
            {AnnotationCanvas::TOOL_HIGHLIGHTER, HIGHLIGHTER_COLOR, 3,
             {QPoint(0, 0), QPoint(snip.width(), snip.height()), QPoint(snip.width(), 0)}},
            {AnnotationCanvas::TOOL_ERASER, QColor(0, 0, 0, 0), 20,
             {QPoint(snip.width() / 2, -5), QPoint(snip.width() / 3, snip.height() + 5)}},
        };
        host.canvas->set_tool(tool);
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));

        // A zigzag that crosses itself, runs into the margins and back.
        std::mt19937 random(5);
        std::uniform_int_distribution<int> step(-45, 45);
        QPoint p(330, 210);
        send_mouse(host.canvas, QEvent::MouseButtonPress, p);
        for (int i = 1; i <= 150; ++i) {
            p += QPoint(step(random), step(random));
            // The canvas is 660x420, so the pointer may stray up to 20 pixels past each side.
            p.setX(qBound(-20, p.x(), 680));
            p.setY(qBound(-20, p.y(), 440));
            send_mouse(host.canvas, QEvent::MouseMove, p);
            // Compares after moves 1 to 3 and then every 25th, nine of the 150 in all, since each
            // comparison opens a new window; setting the variable compares after every move. The
            // other moves still process events, so that pending repaints are carried out step by
            // step and are not merged into one large one.
            if (qEnvironmentVariableIsSet("VELQUIN_EVERY_FRAME") || i % 25 == 0 || i < 4)
                QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(*host.canvas));
            else
                QCoreApplication::processEvents();
        }
        send_mouse(host.canvas, QEvent::MouseButtonRelease, p);
        // The two strokes put in at the start plus the one just drawn.
        QCOMPARE(AnnotationCanvasTestAccess{*host.canvas}.strokes().size(), 3);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(*host.canvas));
        // Takes back the drawn stroke only, so the frame must show the two underneath without a
        // trace of it.
        host.canvas->undo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(*host.canvas));
    }

    // Marks added, moved, resized, recoloured, deleted, undone and redone repaint
    // only the part of the kept layer they touch: it must come out as a fresh frame.
    void edits_of_marks_equal_fresh_frames_data()
    {
        QTest::addColumn<QSize>("snip");
        QTest::newRow("reduced") << QSize(1331, 911);
        // Tall enough that every shape below starts on the picture: a press beside
        // it places nothing.
        QTest::newRow("odd scale") << QSize(333, 211);
    }
    void edits_of_marks_equal_fresh_frames()
    {
        QFETCH(QSize, snip);
        Host host;
        AnnotationCanvas& canvas = *host.canvas;
        canvas.set_snip(QPixmap::fromImage(test_pattern(snip.width(), snip.height())));
        AnnotationCanvasTestAccess{canvas}.strokes() = {
            {AnnotationCanvas::TOOL_HIGHLIGHTER, HIGHLIGHTER_COLOR, 3,
             {QPoint(0, 0), QPoint(snip.width(), snip.height())}},
            {AnnotationCanvas::TOOL_ERASER, QColor(0, 0, 0, 0), 20,
             {QPoint(snip.width() / 2, -5), QPoint(snip.width() / 3, snip.height() + 5)}},
        };
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        auto same = [&]() { return on_screen(&host.window) == painted_from_scratch(canvas); };
        const struct {
            Tool tool;
            QPoint from, to;
        } shapes[] = {{Tool::Rectangle, {100, 100}, {300, 250}}, {Tool::Arrow, {400, 300}, {200, 120}},
                      {Tool::Ellipse, {250, 50}, {450, 200}}, {Tool::Cover, {500, 100}, {600, 180}},
                      {Tool::Line, {50, 400}, {620, 30}}};
        for (const auto& shape : shapes) {
            canvas.set_tool(shape.tool);
            send_mouse(&canvas, QEvent::MouseButtonPress, shape.from);
            send_mouse(&canvas, QEvent::MouseMove, (shape.from + shape.to) / 2);
            QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
            send_mouse(&canvas, QEvent::MouseMove, shape.to);
            send_mouse(&canvas, QEvent::MouseButtonRelease, shape.to);
            QVERIFY2(same(), qPrintable(tool_label(shape.tool)));
        }
        canvas.set_tool(AnnotationCanvas::TOOL_NONE);
        // The mark on top (the line) is lifted off the layer while it is dragged, and
        // put back from what lies under it at the release, at undo and at redo.
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(335, 215));
        send_mouse(&canvas, QEvent::MouseMove, QPoint(355, 240));
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        send_mouse(&canvas, QEvent::MouseMove, QPoint(375, 265));
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(375, 265));
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.undo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.redo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        send_drag(&canvas, {QPoint(100, 170), QPoint(140, 190), QPoint(180, 210)});  // move the rectangle
        QVERIFY(canvas.has_selection());
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        send_drag(&canvas, {QPoint(260, 290), QPoint(330, 330)});  // pull a corner
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        QVERIFY(canvas.recolour_selected(Qt::magenta));
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        QVERIFY(canvas.delete_selected());
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        for (int i = 0; i < 5; ++i) {
            canvas.undo_last();
            QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        }
        canvas.redo_last();
        canvas.redo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
    }

    // A text typed on top, and one typed in again under a later mark: every key's
    // frame, the caret and the frame round the words included.
    void typing_equals_fresh_frames_data() { edits_of_marks_equal_fresh_frames_data(); }
    void typing_equals_fresh_frames()
    {
        QFETCH(QSize, snip);
        Host host;
        AnnotationCanvas& canvas = *host.canvas;
        canvas.set_snip(QPixmap::fromImage(test_pattern(snip.width(), snip.height())));
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        canvas.set_tool(Tool::Text);
        send_drag(&canvas, {QPoint(120, 120)});
        QVERIFY(canvas.is_typing());
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        for (const char* keys : {"Hola", "\b", "\r", "dos"}) {
            const QString k = QString::fromLatin1(keys);
            if (k == "\b")
                QTest::keyClick(&canvas, Qt::Key_Backspace);
            else if (k == "\r")
                QTest::keyClick(&canvas, Qt::Key_Return);
            else
                QTest::keyClicks(&canvas, k);
            QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        }
        QTest::keyClick(&canvas, Qt::Key_Escape);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.set_tool(Tool::Line);
        send_drag(&canvas, {QPoint(100, 118), QPoint(300, 160)});
        canvas.set_tool(Tool::None);
        send_mouse(&canvas, QEvent::MouseButtonDblClick, QPoint(125, 138));  // the second line, off the line mark
        QVERIFY(canvas.is_typing());
        QTest::keyClicks(&canvas, QStringLiteral("¡X!"));
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        QTest::keyClick(&canvas, Qt::Key_Escape);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.undo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
    }

    // A mark under others, dragged: each frame lays it between what lies below and
    // what lies above, within a level of a fresh frame where translucent edges
    // overlap; the release draws it exactly. Undo and redo of that drag are laid the
    // same way, and drawn exactly once the user pauses.
    void dragging_a_mark_under_others()
    {
        Host host;
        AnnotationCanvas& canvas = *host.canvas;
        canvas.set_snip(QPixmap::fromImage(test_pattern(700, 450)));
        AnnotationCanvasTestAccess in{canvas};
        in.strokes() = {
            {Tool::Rectangle, Qt::red, 9, {QPoint(100, 100), QPoint(400, 300)}},
            {Tool::Highlighter, HIGHLIGHTER_COLOR, 3, {QPoint(50, 150), QPoint(650, 200), QPoint(60, 260)}},
            {Tool::Eraser, QColor(0, 0, 0, 0), 20, {QPoint(250, 50), QPoint(260, 400), QPoint(270, 60)}},
            {Tool::Ellipse, Qt::blue, 5, {QPoint(150, 120), QPoint(380, 330)}},
            {Tool::Line, Qt::green, 7, {QPoint(0, 0), QPoint(700, 450)}},
        };
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const auto fit = fit_snip(QSize(700, 450), canvas.size());
        const QPoint edge = image_to_canvas(*fit, QPointF(100, 200)).toPoint();  // the rectangle's left side
        const auto within_a_level = [&]() {
            const QImage shown = on_screen(&host.window), fresh = painted_from_scratch(canvas);
            return shown.size() == fresh.size() && levels_apart(shown, fresh) <= 1;
        };
        for (int round = 0; round < 2; ++round) {  // the second drag reuses what the first made
            send_mouse(&canvas, QEvent::MouseButtonPress, edge);
            QVERIFY(canvas.has_selection() && *in.selected() == 0);
            for (const QPoint by : {QPoint(30, 20), QPoint(80, -10), QPoint(140, 60)}) {
                send_mouse(&canvas, QEvent::MouseMove, edge + by);
                QVERIFY(within_a_level());
            }
            send_mouse(&canvas, QEvent::MouseButtonRelease, edge + QPoint(140, 60));
            QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
            canvas.undo_last();
            QVERIFY(within_a_level());
            canvas.redo_last();
            QVERIFY(within_a_level());
            canvas.undo_last();
            QVERIFY(within_a_level());
            QTRY_VERIFY(on_screen(&host.window) == painted_from_scratch(canvas));
        }
        canvas.redo_last();
        canvas.hide();  // nothing kept for it while away; shown again, redo draws afresh
        canvas.show();
        canvas.undo_last();
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
    }

    // Ctrl+1 puts one snip pixel on one device pixel, read back from the screen; zoom
    // steps keep the pixel under the pointer where it is and stop at 25 % and 800 %;
    // marks drawn while zoomed land on the snip's own pixels, and every frame is a
    // fresh one's.
    void zoom()
    {
        Host host;
        AnnotationCanvas& canvas = *host.canvas;
        const QImage picture = test_pattern(500, 300);
        canvas.set_snip(QPixmap::fromImage(picture));
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QVERIFY(!canvas.zoom_percent());
        canvas.zoom_actual_size();
        QCOMPARE(*canvas.zoom_percent(), 100);
        const qreal dpr = canvas.devicePixelRatioF();
        const QImage shown = on_screen(&host.window);
        // The 420-px-high canvas shows the 300-px snip whole at scale 1, centred.
        const QPoint corner = (QPoint(0, 77) + QPoint((660 - int(500 / dpr)) / 2, (420 - int(300 / dpr)) / 2)) * dpr;
        // (What the offscreen screen grabs of a scaled window may stop short of it.)
        const QRect seen = QRect(corner, picture.size()) & shown.rect();
        QVERIFY(seen.width() > 200 && seen.height() > 60);
        QImage part = shown.copy(seen).convertToFormat(QImage::Format_RGB32);
        part.setDevicePixelRatio(1);
        const QImage expected = picture.copy(seen.translated(-corner)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(part == expected, qPrintable(frame_difference(part, expected)));
        QVERIFY_SAME_FRAME(shown, painted_from_scratch(canvas));

        const QPoint pointer(300, 200);
        const QPoint under = canvas_to_image_at(canvas, pointer);
        canvas.zoom_by(6, pointer);  // larger than the canvas either way: not centred
        QVERIFY(qAbs(canvas_to_image_at(canvas, pointer).x() - under.x()) <= 1);
        QVERIFY(qAbs(canvas_to_image_at(canvas, pointer).y() - under.y()) <= 1);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        const QPoint now_under = canvas_to_image_at(canvas, pointer);
        canvas.set_tool(Tool::Rectangle);
        send_drag(&canvas, {pointer, pointer + QPoint(40, 40)});
        const Stroke& box = AnnotationCanvasTestAccess{canvas}.strokes().last();
        QCOMPARE(box.points[0], now_under);
        // 40 canvas pixels at 1.25⁶ times the actual size: 40 / scale image pixels.
        const double scale = std::pow(1.25, 6) / canvas.devicePixelRatioF();
        QVERIFY(qAbs(box.points[1].x() - box.points[0].x() - 40 / scale) <= 1);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        // Moved with the middle button; the wheel with Ctrl zooms.
        const QPoint grabbed = canvas_to_image_at(canvas, QPoint(300, 200));
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(300, 200), Qt::MiddleButton);
        send_mouse(&canvas, QEvent::MouseMove, QPoint(250, 150), Qt::MiddleButton);
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(250, 150), Qt::MiddleButton);
        QCOMPARE(canvas_to_image_at(canvas, QPoint(250, 150)), grabbed);  // the snip followed the pointer
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.zoom_by(100);
        QCOMPARE(*canvas.zoom_percent(), 800);
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
        canvas.zoom_by(-100);
        QCOMPARE(*canvas.zoom_percent(), 25);
        canvas.zoom_to_fit();
        QVERIFY(!canvas.zoom_percent());
        QVERIFY_SAME_FRAME(on_screen(&host.window), painted_from_scratch(canvas));
    }

    void near_runs_keep_one_segment_either_side()
    {
        const QVector<QPoint> points{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
        // Only the segment 30..40 touches the area: 20..50 is drawn.
        QPainterPath path = near_runs(points, QRectF(33, -2, 4, 4));
        // One segment is kept on each side of the one that is hit, so the run is 20, 30, 40, 50:
        // one move and three lines, four elements.
        QCOMPARE(path.elementCount(), 4);
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(20, 0));
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(50, 0));
        // An area that no segment touches gives an empty path.
        QVERIFY(near_runs(points, QRectF(100, 100, 5, 5)).isEmpty());
        // Seven elements for seven points mean a single unbroken run; a split would add another
        // move.
        QCOMPARE(near_runs(points, QRectF(-5, -5, 100, 10)).elementCount(), 7);
    }
};

QTEST_MAIN(TestCanvasPaint)
#include "tst_canvas_paint.moc"
