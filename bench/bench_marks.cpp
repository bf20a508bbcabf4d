// Mark-up on a 4K snip, with no marks and with 1,000 of every kind: a drag step of
// a shape, finishing a mark, moving one, undo and redo, and flattening. Each change
// repaints only what it touched, so none but flattening may grow with the marks.
#include "screen_picture.h"

#include "annotation/annotation_canvas.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>

namespace {

// count marks, every kind in turn, strewn over the snip (image pixels).
QVector<Stroke> every_kind(int count)
{
    const Tool kinds[] = {Tool::Pen, Tool::Highlighter, Tool::Eraser, Tool::Arrow,
                          Tool::Line, Tool::Rectangle, Tool::Ellipse, Tool::Cover};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, SCREEN_W - 1), y(0, SCREEN_H - 1), d(-80, 80);
    QVector<Stroke> marks;
    for (int i = 0; i < count; ++i) {
        const Tool tool = kinds[i % 8];
        const QColor color = tool == Tool::Highlighter ? HIGHLIGHTER_COLOR
                             : tool == Tool::Eraser    ? QColor(0, 0, 0, 0)
                             : tool == Tool::Cover     ? COVER_COLOR
                                                       : PEN_COLOR;
        const int width = tool == Tool::Eraser ? 20 : tool == Tool::Cover ? 0 : tool == Tool::Pen || tool == Tool::Highlighter ? 3 : 9;
        Stroke mark{tool, color, width, {}};
        QPoint p(x(random), y(random));
        const int points = tool == Tool::Pen || tool == Tool::Highlighter || tool == Tool::Eraser ? 20 : 2;
        for (int k = 0; k < points; ++k) {
            mark.points << p;
            p += QPoint(d(random) * (points == 2 ? 3 : 1), d(random) * (points == 2 ? 3 : 1));
        }
        marks << mark;
    }
    return marks;
}

// A 1300 x 760 canvas (scale 0.34) showing the snip with count marks, painted once.
struct Marked {
    AnnotationCanvas canvas;
    explicit Marked(int count)
    {
        canvas.resize(1300, 760);
        canvas.set_snip(screen_picture());
        AnnotationCanvasTestAccess{canvas}.strokes() = every_kind(count);
        canvas.show();
        QCoreApplication::processEvents();
    }
    // A rectangle of the user's own on top, 1000..1600 x 800..1200 in the snip; its
    // left side lies at canvas x 339.
    void add_rectangle()
    {
        canvas.set_tool(Tool::Rectangle);
        send_drag(&canvas, {QPoint(339, 285), QPoint(400, 330), QPoint(542, 420)});
        canvas.set_tool(Tool::None);
        QCoreApplication::processEvents();
    }
};

void settle()
{
    QCoreApplication::processEvents();
}

void press_key(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void marks_shape_drag_frame(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    m.canvas.set_tool(Tool::Rectangle);
    send_mouse(&m.canvas, QEvent::MouseButtonPress, QPoint(200, 200));
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % 200;
        send_mouse(&m.canvas, QEvent::MouseMove, QPoint(300 + i * 3, 250 + i * 2));
        settle();
    }
    send_mouse(&m.canvas, QEvent::MouseButtonRelease, QPoint(300, 250));
}

// Each round adds one more arrow on top: finishing must not cost more for the
// marks already there (nor for the arrows of earlier rounds).
void marks_finish(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    m.canvas.set_tool(Tool::Arrow);
    for (auto _ : state) {
        send_mouse(&m.canvas, QEvent::MouseButtonPress, QPoint(600, 300));
        send_mouse(&m.canvas, QEvent::MouseMove, QPoint(750, 400));
        settle();
        send_mouse(&m.canvas, QEvent::MouseButtonRelease, QPoint(750, 400));
        settle();
    }
}

// The user's rectangle, picked up by its left side, moved to and fro.
void move_to_and_fro(benchmark::State& state, AnnotationCanvas& canvas)
{
    send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(339, 350));
    int i = 0;
    for (auto _ : state) {
        i = 1 - i;
        send_mouse(&canvas, QEvent::MouseMove, QPoint(339 + 12 * i, 350 + 8 * i));
        settle();
    }
    send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(339, 350));
}

// The rectangle moved once, the move taken back and made again.
void undo_and_redo_a_move(benchmark::State& state, AnnotationCanvas& canvas)
{
    send_drag(&canvas, {QPoint(339, 350), QPoint(360, 370), QPoint(380, 390)});
    settle();
    for (auto _ : state) {
        canvas.undo_last();
        settle();
        canvas.redo_last();
        settle();
    }
}

void marks_move(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    m.add_rectangle();
    move_to_and_fro(state, m.canvas);
}

void marks_undo_redo(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    m.add_rectangle();
    undo_and_redo_a_move(state, m.canvas);
}

// The user's rectangle under every other mark, at 1000..1600 x 800..1200 of the
// snip, with nothing else within reach of its left side where it is picked up.
struct MarkedBelow : Marked {
    explicit MarkedBelow(int count)
        : Marked(0)
    {
        QVector<Stroke> marks = every_kind(count);
        const QRectF clear(900, 900, 200, 300);  // round its left side at y 1000
        marks.erase(std::remove_if(marks.begin(), marks.end(),
                                   [&](const Stroke& s) { return mark_bounds(s).intersects(clear); }),
                    marks.end());
        marks.prepend({Tool::Rectangle, PEN_COLOR, 9, {QPoint(1000, 800), QPoint(1600, 1200)}});
        AnnotationCanvasTestAccess{canvas}.strokes() = marks;
        canvas.update();
        QCoreApplication::processEvents();
    }
};

void marks_move_bottom(benchmark::State& state)
{
    MarkedBelow m(int(state.range(0)));
    move_to_and_fro(state, m.canvas);
}

void marks_undo_redo_bottom(benchmark::State& state)
{
    MarkedBelow m(int(state.range(0)));
    undo_and_redo_a_move(state, m.canvas);
}

// A key typed into a new text on top, and taken back: two keys a round.
void marks_type_key(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    m.canvas.set_tool(Tool::Text);
    send_drag(&m.canvas, {QPoint(600, 300)});
    for (const QChar c : QStringLiteral("Texto"))
        press_key(&m.canvas, 0, c);
    settle();
    for (auto _ : state) {
        press_key(&m.canvas, Qt::Key_A, QStringLiteral("a"));
        settle();
        press_key(&m.canvas, Qt::Key_Backspace);
        settle();
    }
}

void marks_clear_and_undo(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    for (auto _ : state) {
        m.canvas.clear_annotations();
        settle();
        m.canvas.undo_last();
        settle();
    }
}

// A zoom step in and out again about the pointer.
void marks_zoom_step(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    for (auto _ : state) {
        m.canvas.zoom_by(1, QPoint(650, 380));
        settle();
        m.canvas.zoom_by(-1, QPoint(650, 380));
        settle();
    }
}

void marks_flatten(benchmark::State& state)
{
    Marked m(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(m.canvas.get_annotated_image());
}

}  // namespace

BENCHMARK(marks_shape_drag_frame)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_finish)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_move)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_undo_redo)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_flatten)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_move_bottom)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_undo_redo_bottom)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_type_key)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_clear_and_undo)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(marks_zoom_step)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
