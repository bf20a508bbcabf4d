// The style band's choices on the canvas: a line's width, a type's size, a box's
// fill, for the mark picked up or the chosen tool's next marks.
#include "annotation/annotation_canvas.h"

#include "annotation/mark_geometry.h"
#include "annotation/step_marker.h"

int AnnotationCanvas::_base_width(Tool tool) const
{
    const MarkWidths widths{_pen_width, _eraser_width, shape_width(_snip_pixmap->size()), _text_size()};
    return tool_row(tool).width(widths);
}

Tool AnnotationCanvas::styled_tool() const
{
    if (_selected && *_selected < _annotations.size())
        return _annotations[*_selected].tool;
    return _snip_pixmap ? _current_tool : TOOL_NONE;
}

ToolStyle AnnotationCanvas::shown_style() const
{
    const Tool tool = styled_tool();
    if (tool == TOOL_NONE || !_selected || *_selected >= _annotations.size())
        return _styles.of(tool);
    const Mark& mark = _annotations[*_selected];
    const int base = _base_width(tool);
    ToolStyle style;
    style.width_level = nearest_width_level(base, mark.width);
    style.size_level = nearest_size_level(base, mark.width);
    style.fill = mark.fill;
    return style;
}

bool AnnotationCanvas::_restyle_next(const std::function<void(ToolStyle&)>& change)
{
    ToolStyle style = _styles.of(_current_tool);
    const ToolStyle before = style;
    change(style);
    if (style == before)
        return false;
    _styles.set(_current_tool, style);
    emit style_chosen();
    return true;
}

bool AnnotationCanvas::choose_width(int level)
{
    return _choose_level(false, level);
}

bool AnnotationCanvas::choose_size(int level)
{
    if (style_kinds(styled_tool()).size && !_selected && styled_tool() == Tool::Text)
        _next_text_size.reset();  // the band's size, not the last [ or ]
    return _choose_level(true, level);
}

bool AnnotationCanvas::_choose_level(bool size, int level)
{
    const Tool tool = styled_tool();
    const StyleKinds kinds = style_kinds(tool);
    if (!(size ? kinds.size : kinds.width))
        return false;
    if (_selected) {
        const int width = styled_size(_base_width(tool), size ? size_factor(level) : width_factor(level));
        return _edit_selected([width](std::optional<Mark>& mark) { mark->width = width; });
    }
    return _restyle_next([size, level](ToolStyle& style) { (size ? style.size_level : style.width_level) = level; });
}

bool AnnotationCanvas::choose_fill(Fill fill)
{
    if (!style_kinds(styled_tool()).fill)
        return false;
    if (_selected)
        return _edit_selected([fill](std::optional<Mark>& mark) { mark->fill = fill; });
    return _restyle_next([fill](ToolStyle& style) { style.fill = fill; });
}
