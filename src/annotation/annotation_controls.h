#pragma once
#include "common/ids.h"
// The main window's annotation controls: which tool shows selected, the colour
// swatch, the pen colour question, and Undo and Clear following the strokes.
#include <QColor>
#include <QString>
#include <optional>

class Desktop;
class FlatToolIconButton;
class QWidget;

// The three tool buttons, in the toolbar's order.
struct ToolButtons {
    FlatToolIconButton* pen;
    FlatToolIconButton* highlighter;
    FlatToolIconButton* eraser;
};

// Marks the button of tool selected and the others not (none for TOOL_NONE).
void show_selected_tool(const ToolButtons& buttons, Tool tool);

// The colour swatch's style sheet for the pen colour.
QString color_swatch_style(const QColor& pen_color);

// Asks the user for a pen colour; nothing when the dialog is cancelled.
std::optional<QColor> ask_pen_color(Desktop& desktop, const QColor& current, QWidget* parent);

// Undo and Clear are enabled exactly while there are strokes.
void enable_history_buttons(FlatToolIconButton* undo, FlatToolIconButton* clear, int strokes);
