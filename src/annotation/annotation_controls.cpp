// The main window's annotation controls: tool choice, pen colour, undo and clear.
#include "annotation/annotation_canvas.h"
#include "app/desktop.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "widgets/flat_controls.h"

void MainWindow::_set_tool(int tool)
{
    canvas->set_tool(tool);
    btn_pen->selected = tool == AnnotationCanvas::TOOL_PEN;
    btn_highlighter->selected = tool == AnnotationCanvas::TOOL_HIGHLIGHTER;
    btn_eraser->selected = tool == AnnotationCanvas::TOOL_ERASER;
    btn_pen->update();
    btn_highlighter->update();
    btn_eraser->update();
}

void MainWindow::_pick_color()
{
    const QColor color = Desktop::current().pick_color(
        _pen_color, this, QStringLiteral("Seleccionar color del lápiz"));
    if (!color.isValid())
        return;
    _pen_color = color;
    canvas->set_pen_color(color);
    _update_color_button();
}

void MainWindow::_update_color_button()
{
    btn_color->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 4px; }"
                       "QPushButton:hover { border: 1px solid %3; }")
            .arg(_pen_color.name(), FLAT_SEP, FLAT_ACCENT_BG));
}

void MainWindow::_undo()
{
    canvas->undo_last();
}

void MainWindow::_clear_annotations()
{
    canvas->clear_annotations();
}

void MainWindow::_on_annotation_changed()
{
    const bool any = !canvas->_annotations.isEmpty();
    btn_undo->setEnabled(any);
    btn_clear->setEnabled(any);
}
