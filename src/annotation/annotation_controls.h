#pragma once
#include "common/ids.h"
// The main window's annotation controls: which tool shows selected, the colour
// swatch, the pen colour question, and Undo and Clear following the strokes.
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class AnnotationCanvas;
class Desktop;
class FlatToolIconButton;
class QMenu;
class QWidget;

// The tool buttons, in the toolbar's order.
struct ToolButtons {
    FlatToolIconButton* pen;
    FlatToolIconButton* highlighter;
    FlatToolIconButton* eraser;
    FlatToolIconButton* shapes;  // any of the shapes; shows the glyph of the one chosen
    FlatToolIconButton* cover;
};

// Marks the button of tool selected and the others not (none for TOOL_NONE).
void show_selected_tool(const ToolButtons& buttons, Tool tool);

// The canvas's right-click menu: the tools, then Undo, Redo and Delete as the canvas
// allows them, then the keys sheet; choose_tool is given the tool picked.
void fill_canvas_menu(QMenu& menu, const AnnotationCanvas& canvas,
                      const std::function<void(Tool)>& choose_tool, const std::function<void()>& show_keys);

// The colour swatch's style sheet for the pen colour.
QString color_swatch_style(const QColor& pen_color);

// Asks the user for a pen colour; nothing when the dialog is cancelled. title names
// what the colour goes to (the pen's own by default).
std::optional<QColor> ask_pen_color(Desktop& desktop, const QColor& current, QWidget* parent,
                                    const QString& title = QStringLiteral("Seleccionar color del lápiz"));

// Clear is enabled while there are marks, Undo while there is something to take
// back (with strokes only: exactly while there are strokes).
void enable_history_buttons(FlatToolIconButton* undo, FlatToolIconButton* clear, int strokes,
                            bool can_undo);
