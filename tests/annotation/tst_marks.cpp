// Shapes and covers: what a drag makes of them, what they flatten to, and the edits
// that undo and redo walk.
#include "annotation/annotation_canvas.h"
#include "annotation/mark_geometry.h"
#include "annotation/step_marker.h"

#include "support/test_access.h"
#include "support/widget_events.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QPixmap white(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::white);
    return p;
}

// A 200 x 100 snip shown at scale 1: canvas positions are image positions.
struct Canvas {
    AnnotationCanvas canvas;
    AnnotationCanvasTestAccess in{canvas};
    Canvas()
    {
        canvas.resize(200, 100);
        canvas.set_snip(white(200, 100));
        canvas.set_pen_color(Qt::red);
    }
    void draw(Tool tool, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        canvas.set_tool(tool);
        send_drag(&canvas, {from, (from + to) / 2, to}, keys);
    }
    // A press on the mark at `at` with no tool, dragged to `to` (a click when equal).
    void drag_mark(QPoint at, QPoint to)
    {
        canvas.set_tool(Tool::None);
        send_drag(&canvas, at == to ? QVector<QPoint>{at} : QVector<QPoint>{at, to});
    }
    QImage flat() { return canvas.get_annotated_image().toImage().convertToFormat(QImage::Format_ARGB32); }
};

}  // namespace

Q_DECLARE_METATYPE(Mark)

class TestMarks : public QObject {
    Q_OBJECT
private slots:
    // What a press picks up, row by row: on the mark, inside a box, just inside and
    // just outside the reach, on and beside an arrow's head, at a step's edge. The
    // reach is 2 image pixels; shapes are 3 wide, so a line picks up to 3.5 away.
    void hits_data()
    {
        QTest::addColumn<Mark>("mark");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<bool>("hit");
        const Mark pen{Tool::Pen, Qt::red, 3, {QPoint(10, 50), QPoint(190, 50)}};
        const Mark line{Tool::Line, Qt::red, 3, {QPoint(10, 50), QPoint(190, 50)}};
        const Mark arrow{Tool::Arrow, Qt::red, 3, {QPoint(10, 50), QPoint(190, 50)}};
        const Mark box{Tool::Rectangle, Qt::red, 3, {QPoint(40, 20), QPoint(160, 80)}};
        const Mark ellipse{Tool::Ellipse, Qt::red, 3, {QPoint(40, 20), QPoint(160, 80)}};
        const Mark cover{Tool::Cover, COVER_COLOR, 0, {QPoint(40, 20), QPoint(160, 80)}};
        const Mark step{Tool::Number, Qt::red, 20, {QPoint(100, 50), QPoint(100, 50)}, 1};
        Mark text{Tool::Text, Qt::red, 20, {QPoint(40, 20), QPoint(40, 20)}};
        text.text = QStringLiteral("Hola");
        QTest::newRow("a stroke, never") << pen << QPointF(100, 50) << false;
        QTest::newRow("line, on it") << line << QPointF(100, 50) << true;
        QTest::newRow("line, just inside the reach") << line << QPointF(100, 53.4) << true;
        QTest::newRow("line, just outside the reach") << line << QPointF(100, 53.6) << false;
        QTest::newRow("arrow, its shaft") << arrow << QPointF(60, 51) << true;
        QTest::newRow("arrow, its head beside the shaft") << arrow << QPointF(176, 57) << true;
        QTest::newRow("arrow, beside its head") << arrow << QPointF(185, 70) << false;
        QTest::newRow("arrow, past its tip") << arrow << QPointF(196, 50) << false;
        QTest::newRow("box, inside") << box << QPointF(100, 50) << true;
        QTest::newRow("box, just outside the reach") << box << QPointF(36.4, 50) << false;
        QTest::newRow("box, its edge within the reach") << box << QPointF(37, 50) << true;
        QTest::newRow("ellipse, inside") << ellipse << QPointF(100, 50) << true;
        QTest::newRow("ellipse, the box's corner") << ellipse << QPointF(45, 25) << false;
        QTest::newRow("cover, inside") << cover << QPointF(100, 50) << true;
        QTest::newRow("cover, just outside the reach") << cover << QPointF(37.9, 50) << false;
        const QRectF disc = step_circle(QPoint(100, 50), 20, 1);
        QTest::newRow("step, its edge") << step << QPointF(disc.right(), 50) << true;
        QTest::newRow("step, beyond its edge") << step << QPointF(disc.right() + 3.5, 50) << false;
        QTest::newRow("text, inside its box") << text << QPointF(50, 30) << true;
        QTest::newRow("text, far beside it") << text << QPointF(190, 90) << false;
    }
    void hits()
    {
        QFETCH(Mark, mark);
        QFETCH(QPointF, press);
        QFETCH(bool, hit);
        QCOMPARE(mark_hits(mark, press, 2.0), hit);
    }

    // A box shows eight handles, a line two; an edge's handle moves that edge only,
    // and the pointer over each says which way it pulls.
    void handles_of_a_box()
    {
        const Mark box{Tool::Rectangle, Qt::red, 3, {QPoint(40, 20), QPoint(160, 80)}};
        const QVector<QPoint> handles = mark_handles(box);
        QCOMPARE(handles.size(), 8);
        QCOMPARE(mark_handles(Mark{Tool::Arrow, Qt::red, 3, {QPoint(0, 0), QPoint(9, 9)}}).size(), 2);
        QCOMPARE(mark_with_handle(box, 5, QPoint(190, 0)).points, (QVector<QPoint>{{40, 20}, {190, 80}}));
        QCOMPARE(mark_with_handle(box, 4, QPoint(0, 5)).points, (QVector<QPoint>{{40, 5}, {160, 80}}));
        QCOMPARE(mark_with_handle(box, 2, QPoint(170, 90)).points, (QVector<QPoint>{{40, 20}, {170, 90}}));
        const QVector<Qt::CursorShape> pulls{Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor};
        for (int i = 0; i < handles.size(); ++i)
            QCOMPARE(handle_cursor(box, i), pulls[i]);
    }

    // The pointer says beforehand what a press would do: move a mark, pull a handle
    // along its way, type in a text, draw with a tool; the arrow elsewhere.
    void pointer_says_what_a_press_does()
    {
        Canvas c;
        c.draw(Tool::Rectangle, QPoint(40, 20), QPoint(160, 80));
        Mark text{Tool::Text, Qt::red, 18, {QPoint(170, 5), QPoint(170, 5)}};
        text.text = QStringLiteral("Hi");
        c.in.add_stroke(text);
        c.canvas.set_tool(Tool::None);
        auto pointer_at = [&c](QPoint at) {
            send_mouse(&c.canvas, QEvent::MouseMove, at, Qt::NoButton);
            return c.canvas.cursor().shape();
        };
        QCOMPARE(pointer_at(QPoint(100, 50)), Qt::SizeAllCursor);   // inside the box
        QCOMPARE(pointer_at(QPoint(10, 95)), Qt::ArrowCursor);      // on nothing
        QCOMPARE(pointer_at(QPoint(175, 12)), Qt::IBeamCursor);     // on the text
        c.drag_mark(QPoint(40, 50), QPoint(40, 50));                // picked up: its handles
        QCOMPARE(pointer_at(QPoint(160, 50)), Qt::SizeHorCursor);
        QCOMPARE(pointer_at(QPoint(100, 20)), Qt::SizeVerCursor);
        QCOMPARE(pointer_at(QPoint(160, 80)), Qt::SizeFDiagCursor);
        c.canvas.set_tool(Tool::Text);
        QCOMPARE(c.canvas.cursor().shape(), Qt::IBeamCursor);
        c.canvas.set_tool(Tool::Arrow);
        QCOMPARE(pointer_at(QPoint(100, 50)), Qt::CrossCursor);
    }

    void drawn_shapes_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("end");  // the mark's second point; (-1, -1): no mark
        const QPoint none(-1, -1);
        QTest::newRow("line") << Tool::Line << false << QPoint(20, 20) << QPoint(80, 50) << QPoint(80, 50);
        QTest::newRow("line, Shift: 15 degrees") << Tool::Line << true << QPoint(20, 20) << QPoint(80, 30) << QPoint(79, 36);
        QTest::newRow("arrow, Shift, leftward") << Tool::Arrow << true << QPoint(150, 50) << QPoint(90, 45) << QPoint(90, 50);
        QTest::newRow("arrow leaving the snip") << Tool::Arrow << false << QPoint(150, 50) << QPoint(260, 130) << QPoint(260, 130);
        QTest::newRow("rectangle") << Tool::Rectangle << false << QPoint(30, 20) << QPoint(90, 70) << QPoint(90, 70);
        QTest::newRow("rectangle, Shift: square") << Tool::Rectangle << true << QPoint(30, 20) << QPoint(90, 40) << QPoint(90, 80);
        QTest::newRow("ellipse, Shift, up-left") << Tool::Ellipse << true << QPoint(90, 80) << QPoint(60, 70) << QPoint(60, 50);
        QTest::newRow("ellipse") << Tool::Ellipse << false << QPoint(20, 10) << QPoint(120, 90) << QPoint(120, 90);
        QTest::newRow("cover") << Tool::Cover << false << QPoint(10, 10) << QPoint(40, 30) << QPoint(40, 30);
        QTest::newRow("cover, up-left") << Tool::Cover << false << QPoint(40, 30) << QPoint(10, 10) << QPoint(10, 10);
        QTest::newRow("cover leaving the snip") << Tool::Cover << false << QPoint(180, 80) << QPoint(230, 120) << QPoint(230, 120);
        QTest::newRow("zero-size rectangle") << Tool::Rectangle << false << QPoint(50, 50) << QPoint(50, 50) << none;
        QTest::newRow("zero-size line") << Tool::Line << true << QPoint(50, 50) << QPoint(50, 50) << none;
        QTest::newRow("flat cover") << Tool::Cover << false << QPoint(10, 10) << QPoint(60, 10) << none;
    }
    void drawn_shapes()
    {
        QFETCH(Tool, tool);
        QFETCH(bool, shift);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, end);
        Canvas c;
        QSignalSpy changed(&c.canvas, &AnnotationCanvas::annotation_changed);
        c.draw(tool, from, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(changed.count(), 1);  // also for a drag that made nothing
        const QImage flat = c.flat();
        if (end == QPoint(-1, -1)) {
            QCOMPARE(c.in.strokes().size(), 0);
            QCOMPARE(flat, white(200, 100).toImage().convertToFormat(QImage::Format_ARGB32));
            return;
        }
        QCOMPARE(c.in.strokes().size(), 1);
        const Stroke& mark = c.in.strokes()[0];
        QCOMPARE(mark.tool, tool);
        QCOMPARE(mark.points, (QVector<QPoint>{from, end}));
        const QRgb ink = tool == Tool::Cover ? qRgba(0, 0, 0, 255) : qRgb(255, 0, 0);
        QCOMPARE(mark.color.rgba(), ink);
        // Hard edges: every pixel is the snip's or the mark's.
        int inked = 0;
        for (int y = 0; y < flat.height(); ++y)
            for (int x = 0; x < flat.width(); ++x) {
                QVERIFY(flat.pixel(x, y) == ink || flat.pixel(x, y) == qRgb(255, 255, 255));
                inked += flat.pixel(x, y) == ink;
            }
        QVERIFY(inked > 0);
        if (tool == Tool::Cover) {
            // Exactly the pixels from corner to corner, both included.
            const QRect box = box_pixels(from, end) & QRect(0, 0, 200, 100);
            QCOMPARE(inked, box.width() * box.height());
        } else if (tool == Tool::Rectangle || tool == Tool::Ellipse) {
            const QPoint centre = (from + end) / 2;
            QCOMPARE(flat.pixel(centre), qRgb(255, 255, 255));  // an outline, not filled
            const QPoint top(centre.x(), std::min(from.y(), end.y()));
            QCOMPARE(flat.pixel(top), ink);
        } else {
            const QPoint middle = (from + end) / 2;
            if (QRect(0, 0, 200, 100).contains(middle))
                QCOMPARE(flat.pixel(middle), ink);
        }
    }

    // Numbered steps: each click the next number, one more than the highest there;
    // a deleted step's number comes back with an undo; picked up, moved and
    // recoloured as a shape is.
    void numbered_steps()
    {
        Canvas c;
        auto place = [&c](QPoint at) { c.draw(Tool::Number, at, at + QPoint(15, 5)); };  // a drag places it at the press
        auto numbers = [&c]() {
            QVector<int> n;
            for (const Stroke& mark : c.in.strokes())
                n << mark.number;
            return n;
        };
        place(QPoint(30, 30));
        place(QPoint(90, 30));
        place(QPoint(150, 30));
        QCOMPARE(numbers(), (QVector<int>{1, 2, 3}));
        QCOMPARE(c.in.strokes()[1].points, (QVector<QPoint>{QPoint(90, 30), QPoint(90, 30)}));
        // The type height of a 200 x 100 snip, on this desktop.
        QCOMPARE(c.in.strokes()[1].width, text_size(QSize(200, 100), desktop_text_height(c.canvas.devicePixelRatioF())));
        c.drag_mark(QPoint(92, 31), QPoint(92, 31));
        QVERIFY(c.canvas.delete_selected());
        place(QPoint(90, 70));
        QCOMPARE(numbers(), (QVector<int>{1, 3, 4}));
        c.canvas.undo_last();
        c.canvas.undo_last();
        QCOMPARE(numbers(), (QVector<int>{1, 2, 3}));
        c.drag_mark(QPoint(150, 30), QPoint(150, 30));
        QVERIFY(c.canvas.delete_selected());
        place(QPoint(150, 70));
        QCOMPARE(numbers(), (QVector<int>{1, 2, 3}));
        QCOMPARE(c.in.strokes()[2].points[0], QPoint(150, 70));

        // Moved whole (no handles to stretch it by) and recoloured.
        c.drag_mark(QPoint(30, 30), QPoint(40, 60));
        QCOMPARE(c.in.strokes()[0].points, (QVector<QPoint>{QPoint(40, 60), QPoint(40, 60)}));
        QVERIFY(c.canvas.recolour_selected(Qt::yellow));
        QCOMPARE(c.in.strokes()[0].color, QColor(Qt::yellow));
        QCOMPARE(mark_handles(c.in.strokes()[0]).size(), 0);
    }

    void step_number_contrast_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("number");
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("the pen's navy") << PEN_COLOR << QColor(Qt::white);
        QTest::newRow("yellow") << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("pure blue") << QColor(Qt::blue) << QColor(Qt::white);
        QTest::newRow("grey just under half") << QColor(127, 127, 127) << QColor(Qt::white);
        QTest::newRow("grey at half") << QColor(128, 128, 128) << QColor(Qt::black);
    }
    void step_number_contrast()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, number);
        QCOMPARE(step_number_color(fill), number);
    }

    // The size follows the snip; the circle widens for two and three digits; the
    // flattened step is the canvas's at scale 1, its number in the contrasting colour.
    void steps_read_at_every_size()
    {
        QCOMPARE(text_size(QSize(200, 100)), 18);
        QCOMPARE(text_size(QSize(1920, 1080)), 27);
        QCOMPARE(text_size(QSize(3840, 2160)), 54);
        QCOMPARE(text_size(QSize(1920, 1080), 19.2), 29);  // half as tall again as the desktop's
        QCOMPARE(text_size(QSize(200, 100), 30), 45);
        const QRectF one = step_circle(QPoint(50, 50), 20, 7);
        QCOMPARE(one.width(), one.height());
        QVERIFY(step_circle(QPoint(50, 50), 20, 42).width() > one.width());
        QVERIFY(step_circle(QPoint(50, 50), 20, 123).width() > step_circle(QPoint(50, 50), 20, 42).width());

        Canvas c;
        c.canvas.set_pen_color(PEN_COLOR);
        for (int i = 0; i < 12; ++i)
            c.draw(Tool::Number, QPoint(100, 50), QPoint(100, 50));
        const QImage flat = c.flat();
        const QImage shown = c.canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown, flat);
        const QRect circle = step_circle(QPoint(100, 50), c.in.strokes().last().width, 12).toAlignedRect();
        QVERIFY(circle.width() > circle.height());
        const int inside = int(std::ceil(step_ring_width(c.in.strokes().last().width))) + 3;
        QCOMPARE(flat.pixel(circle.left() + inside, circle.center().y()), PEN_COLOR.rgb());
        // Across its middle, inside the circle: the number's white strokes on navy.
        int white_pixels = 0;
        for (int x = circle.left() + 6; x <= circle.right() - 6; ++x)
            white_pixels += qGray(flat.pixel(x, circle.center().y())) > 200;
        QVERIFY(white_pixels >= 2);
        QCOMPARE(flat.pixel(circle.left() - 3, circle.top() - 3), qRgb(255, 255, 255));
    }

    void shapes_grow_with_the_snip()
    {
        QCOMPARE(shape_width(QSize(200, 100)), 3);
        QCOMPARE(shape_width(QSize(1920, 1080)), 5);
        QCOMPARE(shape_width(QSize(3840, 2160)), 9);
        // The head follows the width, and never overshoots a short arrow.
        const QPolygonF small = arrow_head(QPointF(0, 0), QPointF(100, 0), 3);
        const QPolygonF large = arrow_head(QPointF(0, 0), QPointF(100, 0), 9);
        QVERIFY(large.boundingRect().width() > small.boundingRect().width());
        QVERIFY(arrow_head(QPointF(0, 0), QPointF(5, 0), 9).boundingRect().width() <= 5.0001);
    }

    // Every kind of edit, undone back to nothing and redone to the end, in order.
    void edits_undo_and_redo_in_order()
    {
        Canvas c;
        QSignalSpy changed(&c.canvas, &AnnotationCanvas::annotation_changed);
        QVector<QVector<Stroke>> states{c.in.strokes()};
        auto step = [&]() { states.append(c.in.strokes()); };

        c.draw(Tool::Rectangle, QPoint(20, 20), QPoint(60, 50));
        step();
        c.draw(Tool::Line, QPoint(100, 20), QPoint(180, 80));
        step();
        c.draw(Tool::Pen, QPoint(10, 90), QPoint(100, 95));
        step();
        // With no tool: a stroke is not picked up, nor is empty snip.
        c.drag_mark(QPoint(55, 92), QPoint(75, 92));
        c.drag_mark(QPoint(150, 95), QPoint(160, 99));
        QCOMPARE(c.in.strokes(), states.last());
        QVERIFY(!c.canvas.has_selection());
        c.drag_mark(QPoint(20, 35), QPoint(30, 45));  // the rectangle's left side
        QVERIFY(c.canvas.has_selection());
        step();
        QCOMPARE(c.in.strokes()[0].points, (QVector<QPoint>{{30, 30}, {70, 60}}));
        c.drag_mark(QPoint(140, 50), QPoint(140, 50));    // a click picks the line up
        c.drag_mark(QPoint(180, 80), QPoint(190, 95));    // and its end is pulled
        step();
        QCOMPARE(c.in.strokes()[1].points, (QVector<QPoint>{{100, 20}, {190, 95}}));
        QVERIFY(c.canvas.recolour_selected(Qt::blue));
        step();
        QVERIFY(c.canvas.delete_selected());
        step();
        QCOMPARE(c.in.strokes().size(), 2);
        QCOMPARE(changed.count(), 7);  // one for each edit; a press that missed is none

        for (int i = states.size() - 2; i >= 0; --i) {
            c.canvas.undo_last();
            QCOMPARE(c.in.strokes(), states[i]);
        }
        QVERIFY(!c.canvas.can_undo());
        for (int i = 1; i < states.size(); ++i) {
            c.canvas.redo_last();
            QCOMPARE(c.in.strokes(), states[i]);
        }
        QVERIFY(!c.canvas.can_redo());

        // A new edit empties what redo could bring back; so does Clear, itself one
        // edit that undo takes back whole.
        c.canvas.undo_last();
        c.canvas.undo_last();
        QVERIFY(c.canvas.can_redo());
        c.draw(Tool::Ellipse, QPoint(5, 5), QPoint(15, 15));
        QVERIFY(!c.canvas.can_redo());
        c.canvas.undo_last();
        QVERIFY(c.canvas.can_redo());
        const QVector<Stroke> before_clear = c.in.strokes();
        c.canvas.clear_annotations();
        QVERIFY(c.in.strokes().isEmpty());
        QVERIFY(!c.canvas.can_redo() && c.canvas.can_undo());
        c.canvas.undo_last();
        QCOMPARE(c.in.strokes(), before_clear);
        c.canvas.redo_last();
        QVERIFY(c.in.strokes().isEmpty());
        c.canvas.undo_last();
        QCOMPARE(c.in.strokes(), before_clear);
        // A new snip starts a new history.
        c.draw(Tool::Line, QPoint(5, 5), QPoint(15, 15));
        c.canvas.undo_last();
        c.canvas.set_snip(white(200, 100));
        QVERIFY(!c.canvas.can_redo() && !c.canvas.can_undo());
    }

    // Marks the history never saw (put in from outside) go newest first, as the
    // plain list of strokes did, after the edits the history holds.
    void untracked_marks_undo_newest_first()
    {
        Canvas c;
        const Stroke old{Tool::Pen, Qt::red, 3, {{1, 1}, {9, 9}}}, newer{Tool::Pen, Qt::blue, 3, {{2, 2}, {8, 8}}};
        c.in.strokes() = {old, newer};
        c.draw(Tool::Line, QPoint(10, 10), QPoint(50, 50));
        c.canvas.undo_last();
        QCOMPARE(c.in.strokes(), (QVector<Stroke>{old, newer}));
        c.canvas.undo_last();
        QCOMPARE(c.in.strokes(), QVector<Stroke>{old});
    }

    // The eraser clears at its place in the order: a mark drawn before it and moved
    // under its track later is cleared there too.
    void eraser_keeps_its_place_in_the_order()
    {
        Canvas c;
        c.draw(Tool::Rectangle, QPoint(20, 20), QPoint(60, 50));
        c.draw(Tool::Eraser, QPoint(120, -10), QPoint(120, 110));
        c.drag_mark(QPoint(20, 35), QPoint(100, 35));  // the rectangle now spans 100..140
        const QImage flat = c.flat();
        QCOMPARE(flat.pixel(105, 20), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(flat.pixel(120, 20)), 0);
        c.canvas.undo_last();  // the move
        QCOMPARE(c.flat().pixel(20, 35), qRgb(255, 0, 0));
    }

    // The cover is not recoloured; a handle pulled onto the opposite corner leaves
    // the mark as it was, and no edit.
    void cover_stays_black_and_no_mark_is_lost_to_a_handle()
    {
        Canvas c;
        c.draw(Tool::Cover, QPoint(20, 20), QPoint(60, 50));
        c.drag_mark(QPoint(40, 30), QPoint(40, 30));
        QVERIFY(c.canvas.has_selection());
        QVERIFY(!c.canvas.recolour_selected(Qt::blue));
        QCOMPARE(c.in.strokes()[0].color, COVER_COLOR);
        c.drag_mark(QPoint(60, 50), QPoint(60, 20));  // flattened to no height
        QCOMPARE(c.in.strokes()[0].points, (QVector<QPoint>{{20, 20}, {60, 50}}));
        c.canvas.undo_last();
        QCOMPARE(c.in.strokes().size(), 0);
    }
};

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
