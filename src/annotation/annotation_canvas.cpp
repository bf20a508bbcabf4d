// The canvas's state and the mouse: a new snip, the tool, undo, redo and Clear, and
// a mark drawn from the press to the release.
#include "annotation/annotation_canvas.h"
#include "annotation/mark_geometry.h"
#include "annotation/step_marker.h"
#include "annotation/text_mark.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>

AnnotationCanvas::AnnotationCanvas(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    _zoom_note = new QTimer(this);
    _zoom_note->setSingleShot(true);
    connect(_zoom_note, &QTimer::timeout, this, [this]() { update(_zoom_note_area()); });
    _exact_later = new QTimer(this);
    _exact_later->setSingleShot(true);
    _exact_later->setInterval(150);
    connect(_exact_later, &QTimer::timeout, this, &AnnotationCanvas::_make_exact);
    connect(&_document, &MarkDocument::changed, this, &AnnotationCanvas::_show_change);
}

void AnnotationCanvas::set_snip(const QPixmap& pixmap)
{
    set_snip(pixmap, Surroundings(pixmap, QRect(QPoint(0, 0), pixmap.size())));
}

void AnnotationCanvas::set_snip(const QPixmap& pixmap, const Surroundings& around)
{
    // A grab that yielded nothing leaves the canvas without a snip: placeholder, no strokes.
    _forget_gestures();
    _document.start(pixmap, around);
    _next_text_size.reset();
    _zoom.reset();  // a new snip shows whole
    ++_marks_serial;
    update();
}

void AnnotationCanvas::_forget_gestures()
{
    if (_typed())
        setAttribute(Qt::WA_InputMethodEnabled, false);
    if (Drawing* drawing = _drawn())
        drawing->stroke.reset();  // the rest of that drag adds nothing
    else
        _idle();
    _lifted.reset();
    _above = QImage();
    _below_for.reset();
    _selected.reset();
}

void AnnotationCanvas::set_tool(Tool tool)
{
    cancel_reframing();
    end_typing();
    _current_tool = tool;
    if (tool != TOOL_NONE)
        _select(std::nullopt);
    setCursor(_tool_cursor());
}

void AnnotationCanvas::set_pen_color(const QColor& color)
{
    _pen_color = color;
}

void AnnotationCanvas::clear_annotations()
{
    // One edit, like any other: undo brings every mark back.
    end_typing();
    if (_drag())
        _drop_selected();
    if (Drawing* drawing = _drawn())
        drawing->stroke.reset();  // the rest of a drag under way adds nothing
    _select(std::nullopt);
    _document.clear();
    update();
    emit annotation_changed();
}

void AnnotationCanvas::undo_last()
{
    end_typing();  // asked from outside the text (a button): the text is done first
    if (_drag())
        _drop_selected();  // a drag under way ends first: undo then takes it back
    _select(std::nullopt);
    _walking = true;
    const bool walked = _document.undo();
    _walking = false;
    if (walked)
        emit annotation_changed();
}

void AnnotationCanvas::redo_last()
{
    end_typing();
    if (_drag())
        _drop_selected();
    _select(std::nullopt);
    _walking = true;
    const bool walked = _document.redo();
    _walking = false;
    if (walked)
        emit annotation_changed();
}

void AnnotationCanvas::_show_change(const Edit& walked)
{
    if (walked.snip) {
        // Another frame: another fit, a new layer; the zoom starts from the fit again.
        _select(std::nullopt);
        _forget_split();
        _zoom.reset();
        ++_marks_serial;
        update();
        return;
    }
    const QRectF area = edit_area(walked);
    if (walked.changes.size() == 1) {
        const MarkChange& c = walked.changes[0];
        if (_lifted && c.index == *_lifted && c.before && c.after) {
            update(_canvas_area(area));  // the layer under the lifted mark stays as it is
            return;
        }
        if (c.before && c.after && _walked_over_below(c))
            return;
        if (!c.before && c.index == _annotations.size() - 1) {
            _marks_changed(area, true);
            return;
        }
    }
    _marks_changed(area);
}

int AnnotationCanvas::stroke_count() const
{
    return _annotations.size();
}

bool AnnotationCanvas::can_undo() const
{
    return _document.can_undo();
}

bool AnnotationCanvas::can_redo() const
{
    return _document.can_redo();
}

// Without the cache, drawing a mark repaints the whole canvas at every move; with it, only the
// part touched.
void AnnotationCanvas::set_cached_painting(bool on)
{
    _cached_painting = on;
    update();
}

std::optional<Fit> AnnotationCanvas::_snip_fit() const
{
    if (!_snip_pixmap)
        return std::nullopt;
    if (_zoom && !size().isEmpty())
        return zoomed_fit(_snip_pixmap->size(), size(), *_zoom, _zoom_origin);
    return fit_snip(_snip_pixmap->size(), size());
}

bool AnnotationCanvas::_on_snip(const QPoint& point) const
{
    return _snip_pixmap && _snip_pixmap->rect().contains(point);
}

std::optional<QPoint> AnnotationCanvas::_canvas_to_image(const QPoint& pos) const
{
    const auto fit = _snip_fit();
    if (!fit || fit->scale <= 0)
        return std::nullopt;
    return canvas_to_image(*fit, pos);
}

// ---- the mouse ----------------------------------------------------------------

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (_reframed()) {
        _reframe_mouse(event);
        return;
    }
    if (_pan(event))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    const auto point = _canvas_to_image(event->pos());
    if (_typed()) {
        if (point)
            _press_while_typing(*point);
        else
            end_typing();
        return;
    }
    if (!point)
        return;
    if (_current_tool == TOOL_NONE)
        _press_to_edit(event->pos());
    else if (!_on_snip(*point) && tool_row(_current_tool).form != Form::Freehand)
        return;  // no output would hold it: a stroke may start beside the edge, nothing else
    else if (const auto text = _mark_at(*point); _current_tool == Tool::Text && text &&
                                                 _annotations[*text].tool == Tool::Text)
        _begin_typing(*text, _annotations[*text], text_cursor_at(_annotations[*text], *point));
    else
        _start_mark(*point);
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (_reframed()) {
        _reframe_mouse(event);
        return;
    }
    if (_pan(event))
        return;
    const auto point = _canvas_to_image(event->pos());
    if (_drag()) {
        if (point)
            _drag_selected(*point);
        return;
    }
    if (_stroke())
        _extend_mark(point, event->modifiers() & Qt::ShiftModifier);
    else if (!(event->buttons() & Qt::LeftButton))
        _show_pointer(event->pos());
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (_reframed()) {
        _reframe_mouse(event);
        return;
    }
    if (_pan(event))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    if (_drag()) {
        _drop_selected();
        return;
    }
    if (!_stroke()) {
        if (_drawn())
            _idle();  // a drag whose mark was dropped: it ends here, recording nothing
        return;
    }
    const auto point = _canvas_to_image(event->pos());
    if (point && tool_row(_stroke()->tool).form != Form::Freehand)
        _extend_mark(point, event->modifiers() & Qt::ShiftModifier);
    _finish_mark();
}

void AnnotationCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (_drawn() || _drag() || _reframed())
        return;
    end_typing();
    if (_current_tool == TOOL_NONE) {
        if (const auto point = _canvas_to_image(event->pos()))
            _select(_mark_at(*point));
    }
    emit menu_requested(event->globalPos());
}

void AnnotationCanvas::_start_mark(const QPoint& point)
{
    const ToolRow& row = tool_row(_current_tool);
    const StyleKinds kinds = style_kinds(row.tool);
    const ToolStyle style = _styles.of(row.tool);
    int width = _base_width(row.tool);
    if (kinds.width)
        width = styled_size(width, width_factor(style.width_level));
    if (kinds.size)
        width = styled_size(width, size_factor(style.size_level));
    _select(std::nullopt);
    Stroke mark{row.tool, row.color(_pen_color), width, {point}};
    if (kinds.fill)
        mark.fill = style.fill;
    if (row.tool == Tool::Number)
        mark.number = next_step_number(_annotations);
    if (row.form != Form::Freehand)
        mark.points.append(point);  // the far end follows the pointer
    _gesture = Drawing{mark};
}

void AnnotationCanvas::_extend_mark(const std::optional<QPoint>& point, bool shift)
{
    Stroke& mark = *_stroke();
    const ToolRow& row = tool_row(mark.tool);
    if (row.form == Form::Freehand) {
        if (point)
            mark.points.append(*point);
        if (!_cached_painting)
            update();
        else if (point && mark.points.size() > 1)
            update(_newest_segment_area());
        return;
    }
    if (!point)
        return;
    // A shape changes its whole outline at every move: what it covered, and covers now.
    const QRectF before = mark_bounds(mark);
    mark.points[1] = row.drag_end(mark.points[0], *point, shift);
    if (_cached_painting)
        update(_canvas_area(before | mark_bounds(mark)));
    else
        update();
}

void AnnotationCanvas::_finish_mark()
{
    const Stroke mark = *_stroke();
    _idle();
    if (mark.tool == Tool::Text) {
        _place_text(mark);
        return;
    }
    if (mark_is_whole(mark)) {
        _document.commit({int(_annotations.size()), std::nullopt, mark});
    } else {
        update(_canvas_area(mark_bounds(mark)));
    }
    emit annotation_changed();
}

