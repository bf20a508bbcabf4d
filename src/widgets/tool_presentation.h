#pragma once
// How each tool presents itself to the user, one row a tool: what it is called, the
// glyph its button draws, the key that chooses it, where the toolbar offers it and
// the pointer it shows over the snip. The toolbar, its shapes menu, the canvas's
// menu, the key dispatch and the keys sheet all read this one table.
#include "common/ids.h"

#include <QIcon>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// Where the toolbar offers a tool: a button of its own, or the shapes button's menu.
enum class ToolPlace { Button, ShapesMenu };

struct ToolPresentation {
    Tool tool;
    const char* glyph;  // as FlatToolIconButton draws it
    const char* label;  // UTF-8
    const char* the_name;  // UTF-8, with its article: "el rectángulo", "la flecha"
    int key;            // a plain letter key, 0 for none
    ToolPlace place;
    Qt::CursorShape cursor;  // over the snip while the tool is chosen
};

// Every tool, in the order the canvas's menu lists them.
const QVector<ToolPresentation>& tool_presentations();
// A tool's row; nothing for Tool::None.
const ToolPresentation* tool_presentation(Tool tool);

// What the user calls a tool (in menus and tool tips) and the glyph its button
// draws; empty for Tool::None.
QString tool_label(Tool tool);
QString tool_glyph(Tool tool);
// What a choice changes, in words: the picked-up mark ("Rectángulo elegido"), and
// a colour dialog's title for it ("Seleccionar color del rectángulo").
QString chosen_mark_name(Tool tool);
QString colour_title_for(Tool tool);
// The key's name as a menu shows it ("F"), empty for none.
QString tool_key_text(Tool tool);
// The tool a plain letter key chooses.
std::optional<Tool> tool_for_key(int key);
// The tools btn_shapes offers, in its menu's order.
bool is_shape_tool(Tool tool);
QVector<Tool> shape_tools();
// The tool's glyph as a menu item's icon.
QIcon tool_icon(Tool tool);
// A menu item for the tool, with its glyph and its key shown beside its name (the
// key works while the menu is open; the window's key dispatch chooses it otherwise).
class QAction;
class QMenu;
QAction* add_tool_action(QMenu& menu, Tool tool, const std::function<void()>& choose);

// Framing the snip anew: no tool, but offered beside them (the shapes menu, the
// canvas's menu, the keys sheet) under its name and key.
constexpr const char REFRAME_LABEL[] = "Reencuadrar";
constexpr int REFRAME_KEY = Qt::Key_C;
QAction* add_reframe_action(QMenu& menu, const std::function<void()>& choose);
