// Editing the marks with no tool: picking one up (the topmost under the press, or
// one of its handles), moving or pulling it, deleting or recolouring it, and the
// pointer that says beforehand what a press would do.
#include "annotation/annotation_canvas.h"

#include "widgets/tool_presentation.h"

#include <cmath>

namespace {
// How far from a mark or a handle a press still picks it up, in canvas pixels.
constexpr double PICK_REACH = 6.0;
}  // namespace

bool AnnotationCanvas::delete_selected()
{
    return _edit_selected([](std::optional<Mark>& mark) { mark.reset(); });
}

bool AnnotationCanvas::recolour_selected(const QColor& color)
{
    end_typing();
    if (!_selected || !tool_row(_annotations[*_selected].tool).recolourable)
        return false;
    return _edit_selected([&color](std::optional<Mark>& mark) { mark->color = color; });
}

bool AnnotationCanvas::_edit_selected(const std::function<void(std::optional<Mark>&)>& change)
{
    end_typing();
    if (!_selected || _drawn())
        return false;
    if (_drag())
        _drop_selected();  // a drag under way ends first: its own edit
    const int i = *_selected;
    const Mark before = _annotations[i];
    std::optional<Mark> after = before;
    change(after);
    if (after == before)
        return false;
    if (!after)
        _select(std::nullopt);
    if (!_document.commit({i, before, after}))
        return false;
    emit annotation_changed();
    return true;
}

Qt::CursorShape AnnotationCanvas::_tool_cursor() const
{
    const ToolPresentation* look = tool_presentation(_current_tool);
    return look ? look->cursor : Qt::ArrowCursor;
}

void AnnotationCanvas::_show_pointer(const QPoint& canvas_pos)
{
    // What a press here would do: pull a handle, pick a mark up, or the tool's own.
    Qt::CursorShape shape = _tool_cursor();
    const auto point = _canvas_to_image(canvas_pos);
    if (_current_tool == TOOL_NONE && point && !_typed()) {
        if (const int handle = _handle_at(canvas_pos); handle >= 0)
            shape = handle_cursor(_annotations[*_selected], handle);
        else if (const auto mark = _mark_at(*point))
            shape = _annotations[*mark].tool == Tool::Text ? Qt::IBeamCursor : Qt::SizeAllCursor;
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

std::optional<int> AnnotationCanvas::_mark_at(const QPoint& point) const
{
    const auto fit = _snip_fit();
    return _document.mark_at(point, fit ? PICK_REACH / fit->scale : PICK_REACH);
}

int AnnotationCanvas::_handle_at(const QPoint& canvas_pos) const
{
    const auto fit = _snip_fit();
    if (!_selected || !fit)
        return -1;
    const QVector<QPoint> handles = _document.handles(*_selected);
    for (int i = 0; i < handles.size(); ++i) {
        const QPointF at = image_to_canvas(*fit, handles[i]);
        if (std::abs(at.x() - canvas_pos.x()) <= PICK_REACH && std::abs(at.y() - canvas_pos.y()) <= PICK_REACH)
            return i;
    }
    return -1;
}

void AnnotationCanvas::_press_to_edit(const QPoint& canvas_pos)
{
    const QPoint point = *_canvas_to_image(canvas_pos);
    const int handle = _handle_at(canvas_pos);
    if (handle < 0)
        _select(_mark_at(point));
    if (_selected) {
        _gesture = MarkDrag{point, _annotations[*_selected], handle};
        _lift(*_selected);
    }
}

void AnnotationCanvas::_drag_selected(const QPoint& point)
{
    const MarkDrag& drag = *_drag();
    const Mark& before = drag.before;
    const Mark now = drag.handle < 0 ? mark_moved(before, point - drag.start)
                                     : mark_with_handle(before, drag.handle, point);
    const Mark& shown = _annotations[*_selected];
    if (now != shown)
        _document.show({*_selected, shown, now});
}

void AnnotationCanvas::_drop_selected()
{
    const MarkDrag drag = *_drag();
    _idle();
    const Mark now = _annotations[*_selected];
    if (!mark_is_whole(now))  // a handle pulled onto its opposite: back as it was
        _document.show({*_selected, now, drag.before});
    if (_lifted) {
        _land();
        update(_canvas_area(mark_bounds(now)));  // where it was drawn last
    }
    if (now == drag.before || !mark_is_whole(now))
        return;  // a click (selected, nothing changed), or nothing kept
    _document.settle({*_selected, drag.before, now});
    emit annotation_changed();
}

void AnnotationCanvas::_select(std::optional<int> index)
{
    if (index == _selected)
        return;
    if (_selected && *_selected < _annotations.size())
        update(_canvas_area(mark_bounds(_annotations[*_selected])));
    _selected = index;
    if (_selected)
        update(_canvas_area(mark_bounds(_annotations[*_selected])));
    emit selection_changed();
}
