// Typing a text on the snip: placing it, the keys and the input method while it is
// open, its caret, and the one edit it becomes when it ends.
#include "annotation/annotation_canvas.h"

#include "annotation/step_marker.h"
#include "annotation/text_mark.h"
#include "common/theme.h"
#include "platform/desktop.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Type heights [ and ] stay between, in image pixels, and the factor of one step.
constexpr int SMALLEST_TEXT = 8;
constexpr int LARGEST_TEXT = 1000;
constexpr double TEXT_SIZE_STEP = 1.25;
// Narrower than this many type heights, a drag was meant as a click: no wrapping.
constexpr int LEAST_WRAP_HEIGHTS = 2;

int resized(int size, int steps)
{
    int to = int(std::lround(size * std::pow(TEXT_SIZE_STEP, steps)));
    if (to == size)
        to += steps > 0 ? 1 : -1;
    return std::clamp(to, SMALLEST_TEXT, LARGEST_TEXT);
}
}  // namespace

void AnnotationCanvas::_place_text(Mark mark)
{
    QPoint& left = mark.points[0];
    QPoint& right = mark.points[1];
    if (right.x() < left.x())
        std::swap(left.rx(), right.rx());
    if (right.x() - left.x() < LEAST_WRAP_HEIGHTS * mark.width)
        right = left;
    if (_next_text_size)
        mark.width = *_next_text_size;
    // Shown while it is typed; one edit when typing ends.
    _document.show({int(_annotations.size()), std::nullopt, mark});
    _begin_typing(_annotations.size() - 1, std::nullopt, 0);
}

void AnnotationCanvas::_begin_typing(int index, const std::optional<Mark>& before, int cursor)
{
    _select(std::nullopt);
    _gesture = Typing{index, before, TextTyping(_annotations[index].text, cursor)};
    // A new text on top is typed over what lies under it, kept: a key then costs the
    // same however many marks there are.
    if (index == _annotations.size() - 1)
        _lift(index);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocus(Qt::OtherFocusReason);
    update(_canvas_area(mark_bounds(_annotations[index])));
}

QString AnnotationCanvas::Typing::shown() const
{
    const QString& words = draft.text();
    return preedit.isEmpty() ? words : words.left(draft.cursor()) + preedit + words.mid(draft.cursor());
}

void AnnotationCanvas::end_typing()
{
    if (!_typed())
        return;
    if (!_typed()->preedit.isEmpty()) {  // what was being composed was never committed
        _typed()->preedit.clear();
        _typing_changed();
    }
    _land();
    const Typing typing = *_typed();
    _idle();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    const int i = typing.index;
    const Mark now = _annotations[i];
    if (now.text.isEmpty()) {
        _document.show({i, now, std::nullopt});
        if (typing.before)
            _document.settle({i, typing.before, std::nullopt});
    } else {
        if (!typing.before || now != *typing.before)
            _document.settle({i, typing.before, now});
        update(_canvas_area(mark_bounds(now)));
        _select(i);  // the words just typed: recoloured, resized or deleted next
    }
    emit annotation_changed();
}

int AnnotationCanvas::_text_size() const
{
    // The snip was taken at the pixels of the screen it shows on, as a rule.
    return text_size(_snip_pixmap->size(), desktop_text_height(devicePixelRatioF()));
}

bool AnnotationCanvas::resize_text(int steps)
{
    if (_typed() || !_snip_pixmap || steps == 0)
        return false;
    if (_selected && _annotations[*_selected].tool == Tool::Text) {
        const int i = *_selected;
        const Mark before = _annotations[i];
        Mark after = before;
        after.width = resized(before.width, steps);
        if (after == before)
            return false;
        _document.commit({i, before, after});
        emit annotation_changed();
        return true;
    }
    const int size = _next_text_size.value_or(_text_size());
    _next_text_size = resized(size, steps);
    return *_next_text_size != size;
}

void AnnotationCanvas::_press_while_typing(const QPoint& point)
{
    const Mark& mark = _annotations[_typed()->index];
    const auto fit = _snip_fit();
    const double reach = fit ? 2.0 / fit->scale : 2.0;
    if (text_hits(mark, point, reach))
        _type_moved(text_cursor_at(mark, point));
    else
        end_typing();  // a click outside the text only ends it
}

void AnnotationCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (_reframed()) {
        if (event->button() == Qt::LeftButton)
            apply_reframing();
        return;
    }
    const auto point = _canvas_to_image(event->pos());
    if (event->button() == Qt::LeftButton && point && !_typed() && _current_tool == TOOL_NONE) {
        const std::optional<int> i = _mark_at(*point);
        if (i && _annotations[*i].tool == Tool::Text) {
            if (_drag())
                _drop_selected();
            _begin_typing(*i, _annotations[*i], text_cursor_at(_annotations[*i], *point));
            return;
        }
    }
    mousePressEvent(event);
}

bool AnnotationCanvas::event(QEvent* event)
{
    // While a text is open every key is its own: the window's shortcuts (Ctrl+Z,
    // Ctrl+C, Ctrl+S, Ctrl+N) wait until it ends.
    if (event->type() == QEvent::ShortcutOverride && _typed()) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void AnnotationCanvas::keyPressEvent(QKeyEvent* event)
{
    if (_reframed() && _reframe_key(event)) {
        event->accept();
        return;
    }
    if (!_typed()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!_type_key(event) && !event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
        _typed()->draft.insert(event->text());
        _typing_changed();
    }
    event->accept();
}

// The keys that edit rather than type; true when key was one of them.
bool AnnotationCanvas::_type_key(QKeyEvent* event)
{
    TextTyping& draft = _typed()->draft;
    const Mark& mark = _annotations[_typed()->index];
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QString before = draft.text();
    const int key = event->key();
    if (key == Qt::Key_Escape || (ctrl && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        end_typing();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        draft.insert(QStringLiteral("\n"));
    } else if (key == Qt::Key_Backspace) {
        draft.backspace();
    } else if (key == Qt::Key_Delete) {
        draft.delete_forward();
    } else if (event->matches(QKeySequence::Undo)) {
        draft.undo();
    } else if (event->matches(QKeySequence::Redo) || (ctrl && key == Qt::Key_Y)) {
        draft.redo();
    } else if (event->matches(QKeySequence::Paste)) {
        draft.insert(Desktop::current().clipboard_text());
    } else if (key == Qt::Key_Left) {
        draft.left();
    } else if (key == Qt::Key_Right) {
        draft.right();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        draft.move_to(text_cursor_on_line(mark, draft.cursor(), key == Qt::Key_Up ? -1 : 1));
    } else if (key == Qt::Key_Home || key == Qt::Key_End) {
        const bool end = key == Qt::Key_End;
        draft.move_to(ctrl ? (end ? before.size() : 0) : text_line_edge(mark, draft.cursor(), end));
    } else {
        return false;
    }
    if (_typed())
        _typing_changed();
    return true;
}

void AnnotationCanvas::_type_moved(int cursor)
{
    const QRect was = _caret_area();
    _typed()->draft.move_to(cursor);
    update(was | _caret_area());
}

void AnnotationCanvas::_typing_changed()
{
    const Mark& mark = _annotations[_typed()->index];
    if (mark.text == _typed()->shown()) {
        update(_canvas_area(mark_bounds(mark)));  // the caret moved
        return;
    }
    Mark now = mark;
    now.text = _typed()->shown();
    _document.show({_typed()->index, mark, now});
}

void AnnotationCanvas::inputMethodEvent(QInputMethodEvent* event)
{
    if (!_typed()) {
        event->ignore();
        return;
    }
    // Composed text (dead keys, CJK) shows in place, underlined, until the input
    // method commits it or takes it back.
    if (!event->commitString().isEmpty())
        _typed()->draft.insert(event->commitString());
    _typed()->preedit = event->preeditString();
    _typing_changed();
    event->accept();
}

QVariant AnnotationCanvas::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!_typed())
        return QWidget::inputMethodQuery(query);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return _caret_area();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return _typed()->draft.cursor();
    case Qt::ImSurroundingText:
        return _typed()->draft.text();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void AnnotationCanvas::focusOutEvent(QFocusEvent* event)
{
    // Another control of the window took the keys (a click on a button, Tab): the
    // words stay as typed. Another window coming up (a dialog, another program, a
    // menu) leaves the text open for when the keys come back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        end_typing();
    QWidget::focusOutEvent(event);
}

QRect AnnotationCanvas::_caret_area() const
{
    const auto fit = _snip_fit();
    if (!_typed() || !fit)
        return QRect();
    const QLineF caret = text_caret(_annotations[_typed()->index], _typed()->shown_caret());
    return QRectF(image_to_canvas(*fit, caret.p1()), image_to_canvas(*fit, caret.p2()))
        .normalized()
        .toAlignedRect()
        .adjusted(-2, -1, 2, 1);
}

// Canvas pixels: the frame and the caret keep their width whatever the snip's scale.
void AnnotationCanvas::_paint_typing(QPainter& p, const Fit& fit)
{
    const Mark& mark = _annotations[_typed()->index];
    const QRectF box = text_box(mark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(FLAT_ACCENT_BG), 1, Qt::DashLine));
    p.drawRect(QRectF(image_to_canvas(fit, box.topLeft()), image_to_canvas(fit, box.bottomRight())));
    const QLineF caret = text_caret(mark, _typed()->shown_caret());
    p.setPen(QPen(mark.color, 2));
    p.drawLine(image_to_canvas(fit, caret.p1()), image_to_canvas(fit, caret.p2()));
    if (!_typed()->preedit.isEmpty()) {
        // Underlined from where the composing starts to the caret, as Qt's own fields do.
        const QLineF start = text_caret(mark, _typed()->draft.cursor());
        p.setPen(QPen(mark.color, 1));
        p.drawLine(image_to_canvas(fit, start.p2()), image_to_canvas(fit, caret.p2()));
    }
    p.restore();
}
