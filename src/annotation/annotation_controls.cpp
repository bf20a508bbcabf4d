#include "annotation/annotation_controls.h"

#include "annotation/annotation_canvas.h"
#include "platform/desktop.h"
#include "common/theme.h"
#include "widgets/flat_controls.h"

void show_selected_tool(const ToolButtons& buttons, Tool tool)
{
    buttons.pen->selected = tool == AnnotationCanvas::TOOL_PEN;
    buttons.highlighter->selected = tool == AnnotationCanvas::TOOL_HIGHLIGHTER;
    buttons.eraser->selected = tool == AnnotationCanvas::TOOL_ERASER;
    buttons.pen->update();
    buttons.highlighter->update();
    buttons.eraser->update();
}

QString color_swatch_style(const QColor& pen_color)
{
    return QStringLiteral(
               "QPushButton { background: %1; border: 1px solid %2; border-radius: 4px; }"
               "QPushButton:hover { border: 1px solid %3; }")
        .arg(pen_color.name(), FLAT_SEP, FLAT_ACCENT_BG);
}

std::optional<QColor> ask_pen_color(Desktop& desktop, const QColor& current, QWidget* parent)
{
    const QColor color =
        desktop.pick_color(current, parent, QStringLiteral("Seleccionar color del lápiz"));
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void enable_history_buttons(FlatToolIconButton* undo, FlatToolIconButton* clear, int strokes)
{
    undo->setEnabled(strokes > 0);
    clear->setEnabled(strokes > 0);
}
