#include "annotation/annotation_controls.h"

#include "annotation/annotation_canvas.h"
#include "platform/desktop.h"
#include "common/theme.h"
#include "widgets/flat_controls.h"
#include "widgets/tool_presentation.h"
#include "widgets/toolbar_row.h"

#include <QMenu>

void show_selected_tool(const ToolButtons& buttons, Tool tool)
{
    buttons.pen->selected = tool == AnnotationCanvas::TOOL_PEN;
    buttons.highlighter->selected = tool == AnnotationCanvas::TOOL_HIGHLIGHTER;
    buttons.eraser->selected = tool == AnnotationCanvas::TOOL_ERASER;
    buttons.shapes->selected = is_shape_tool(tool);
    // The glyph changes only for a shape tool, so the button keeps showing the last shape while,
    // say, the pen is selected.
    if (is_shape_tool(tool))
        buttons.shapes->tool_type = tool_glyph(tool);
    buttons.cover->selected = tool == Tool::Cover;
    for (FlatToolIconButton* button :
         {buttons.pen, buttons.highlighter, buttons.eraser, buttons.shapes, buttons.cover})
        button->update();
}

void fill_canvas_menu(QMenu& menu, const AnnotationCanvas& canvas,
                      const std::function<void(Tool)>& choose_tool, const std::function<void()>& show_keys)
{
    for (const ToolPresentation& row : tool_presentations()) {
        const Tool tool = row.tool;
        add_tool_action(menu, tool, [choose_tool, tool]() { choose_tool(tool); });
    }
    menu.addSeparator();
    auto* canvas_ptr = const_cast<AnnotationCanvas*>(&canvas);
    menu.addAction(QStringLiteral("Deshacer"), canvas_ptr, &AnnotationCanvas::undo_last)
        ->setEnabled(canvas.can_undo());
    menu.addAction(QStringLiteral("Rehacer"), canvas_ptr, &AnnotationCanvas::redo_last)
        ->setEnabled(canvas.can_redo());
    menu.addAction(QStringLiteral("Eliminar"), canvas_ptr, &AnnotationCanvas::delete_selected)
        ->setEnabled(canvas.has_selection());
    add_reframe_action(menu, [canvas_ptr]() { canvas_ptr->start_reframing(); })->setEnabled(canvas.snip().has_value());
    menu.addSeparator();
    QAction* keys = menu.addAction(QStringLiteral("Atajos de teclado"), show_keys);
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    keys->setShortcutContext(Qt::WidgetShortcut);
    keys->setShortcutVisibleInContextMenu(true);
}

QString color_swatch_style(const QColor& pen_color)
{
    // %1 is the pen colour as #rrggbb, without its alpha; %2 is the resting border and %3 the
    // border under the mouse.
    return QStringLiteral(
               "QPushButton { background: %1; border: 1px solid %2; border-radius: 4px; }"
               "QPushButton:hover { border: 1px solid %3; }")
        .arg(pen_color.name(), FLAT_SEP, FLAT_ACCENT_BG);
}

std::optional<QColor> ask_pen_color(Desktop& desktop, const QColor& current, QWidget* parent,
                                    const QString& title)
{
    const QColor color = desktop.pick_color(current, parent, title);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void enable_history_buttons(FlatToolIconButton* undo, FlatToolIconButton* clear, int strokes,
                            bool can_undo)
{
    // With the only mark deleted, strokes is 0 but can_undo is true, so Undo can still bring it
    // back.
    undo->setEnabled(strokes > 0 || can_undo);
    clear->setEnabled(strokes > 0);
}
