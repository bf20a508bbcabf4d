#include "widgets/tool_presentation.h"

#include "widgets/flat_controls.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>

const QVector<ToolPresentation>& tool_presentations()
{
    static const QVector<ToolPresentation> rows = {
        {Tool::Pen, "pen", "Lápiz", "el lápiz", 0, ToolPlace::Button, Qt::CrossCursor},
        {Tool::Highlighter, "highlighter", "Marcador", "el marcador", 0, ToolPlace::Button, Qt::CrossCursor},
        {Tool::Eraser, "eraser", "Borrador", "el borrador", 0, ToolPlace::Button, Qt::CrossCursor},
        {Tool::Arrow, "arrow", "Flecha", "la flecha", Qt::Key_F, ToolPlace::ShapesMenu, Qt::CrossCursor},
        {Tool::Line, "line", "Línea", "la línea", Qt::Key_L, ToolPlace::ShapesMenu, Qt::CrossCursor},
        {Tool::Rectangle, "rectangle", "Rectángulo", "el rectángulo", Qt::Key_R, ToolPlace::ShapesMenu,
         Qt::CrossCursor},
        {Tool::Ellipse, "ellipse", "Elipse", "la elipse", Qt::Key_E, ToolPlace::ShapesMenu, Qt::CrossCursor},
        {Tool::Cover, "cover", "Tapar", "la tapa", Qt::Key_X, ToolPlace::Button, Qt::CrossCursor},
        {Tool::Number, "number", "Número", "el número", Qt::Key_N, ToolPlace::ShapesMenu, Qt::CrossCursor},
        {Tool::Text, "text", "Texto", "el texto", Qt::Key_T, ToolPlace::ShapesMenu, Qt::IBeamCursor},
    };
    return rows;
}

const ToolPresentation* tool_presentation(Tool tool)
{
    for (const ToolPresentation& row : tool_presentations())
        if (row.tool == tool)
            return &row;
    return nullptr;
}

QString tool_label(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    return row ? QString::fromUtf8(row->label) : QString();
}

QString tool_glyph(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    return row ? QLatin1String(row->glyph) : QString();
}

QString chosen_mark_name(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    if (!row)
        return QString();
    const bool feminine = QString::fromUtf8(row->the_name).startsWith(QLatin1String("la "));
    return tool_label(tool) + (feminine ? QStringLiteral(" elegida") : QStringLiteral(" elegido"));
}

QString colour_title_for(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    const QString name = QString::fromUtf8(row ? row->the_name : "el lápiz");
    // "de el" is written "del".
    return QStringLiteral("Seleccionar color ") +
           (name.startsWith(QLatin1String("el ")) ? QStringLiteral("del ") + name.mid(3) : QStringLiteral("de ") + name);
}

QString tool_key_text(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    return row && row->key ? QKeySequence(row->key).toString(QKeySequence::NativeText) : QString();
}

std::optional<Tool> tool_for_key(int key)
{
    for (const ToolPresentation& row : tool_presentations())
        if (row.key && row.key == key)
            return row.tool;
    return std::nullopt;
}

bool is_shape_tool(Tool tool)
{
    const ToolPresentation* row = tool_presentation(tool);
    return row && row->place == ToolPlace::ShapesMenu;
}

QVector<Tool> shape_tools()
{
    QVector<Tool> tools;
    for (const ToolPresentation& row : tool_presentations())
        if (row.place == ToolPlace::ShapesMenu)
            tools.append(row.tool);
    return tools;
}

QAction* add_tool_action(QMenu& menu, Tool tool, const std::function<void()>& choose)
{
    QAction* action = menu.addAction(tool_icon(tool), tool_label(tool));
    QObject::connect(action, &QAction::triggered, &menu, [choose]() { choose(); });
    if (const ToolPresentation* row = tool_presentation(tool); row && row->key) {
        action->setShortcut(QKeySequence(row->key));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    return action;
}

QAction* add_reframe_action(QMenu& menu, const std::function<void()>& choose)
{
    QAction* action = menu.addAction(QString::fromUtf8(REFRAME_LABEL));
    QObject::connect(action, &QAction::triggered, &menu, [choose]() { choose(); });
    action->setShortcut(QKeySequence(REFRAME_KEY));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    return action;
}

QIcon tool_icon(Tool tool)
{
    // The button's glyph alone: the square round its centre, where it draws it.
    FlatToolIconButton button(tool_glyph(tool));
    const int side = 22;
    const QPoint corner(button.width() / 2 - side / 2, button.height() / 2 - 1 - side / 2);
    QPixmap glyph(QSize(side, side) * 2);
    glyph.setDevicePixelRatio(2);
    glyph.fill(Qt::transparent);
    button.render(&glyph, QPoint(), QRegion(QRect(corner, QSize(side, side))), QWidget::RenderFlags());
    return QIcon(glyph);
}
