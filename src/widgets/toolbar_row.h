#pragma once
#include "common/ids.h"
#include "widgets/tool_presentation.h"

#include <QWidget>

class FlatDropdown;
class QMenu;
class FlatIconButton;
class FlatToolIconButton;
class QPushButton;

// The main window's toolbar row, built in one pass from left to right: capture
// controls, tools and colour, undo and clear, then the output buttons held right.
// The window connects the controls to what they do; the row only says which tool
// button was clicked.
class ToolbarRow : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarRow(QWidget* parent = nullptr);

    // The four output buttons together: they work only once there is a snip.
    void set_outputs_enabled(bool enabled);

    FlatIconButton* btn_new = nullptr;
    FlatDropdown* combo_mode = nullptr;
    FlatDropdown* combo_delay = nullptr;
    FlatToolIconButton* btn_pen = nullptr;
    FlatToolIconButton* btn_highlighter = nullptr;
    FlatToolIconButton* btn_eraser = nullptr;
    QPushButton* btn_color = nullptr;
    FlatToolIconButton* btn_undo = nullptr;
    FlatToolIconButton* btn_clear = nullptr;
    FlatToolIconButton* btn_shapes = nullptr;  // opens shapes_menu; shows the shape chosen
    FlatToolIconButton* btn_cover = nullptr;
    QMenu* shapes_menu = nullptr;
    FlatIconButton* btn_copy = nullptr;
    FlatIconButton* btn_save = nullptr;
    FlatIconButton* btn_email = nullptr;
    FlatIconButton* btn_print = nullptr;

signals:
    void tool_chosen(Tool tool);
    // "Reencuadrar", from the shapes menu.
    void reframe_chosen();

private:
    void _add_capture_controls();
    void _add_tool_controls();
    void _add_mark_controls();
    void _add_output_buttons();
};
