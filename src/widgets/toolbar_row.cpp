#include "widgets/toolbar_row.h"

#include "common/theme.h"
#include "widgets/flat_controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>


namespace {

QFrame* vertical_separator()
{
    // Made without a parent: the layout it is added to hands it to the row, which then deletes it.
    // The buttons and combo boxes created below work the same way.
    auto* line = new QFrame();
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(FLAT_SEP));
    line->setFixedWidth(1);
    return line;
}

}  // namespace

ToolbarRow::ToolbarRow(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(39);
    // A QWidget subclass paints no style-sheet background unless told to.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("background: %1;").arg(FLAT_TOOLBAR));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 2, 7, 2);
    layout->setSpacing(2);
    _add_capture_controls();
    layout->addWidget(vertical_separator());
    _add_tool_controls();
    layout->addWidget(vertical_separator());
    _add_mark_controls();
    // Takes all spare width, which holds the output buttons at the right edge.
    layout->addStretch();
    _add_output_buttons();
}

void ToolbarRow::_add_capture_controls()
{
    // The last argument turns on the drawn magnifier, so the icon text given here is not painted.
    btn_new = new FlatIconButton(QStringLiteral("🔍"), QString(),
                                 QStringLiteral("Nueva captura (Ctrl+N)"), nullptr, true, true);
    // Replaces the 37 x 32 size that the button's constructor sets when there is no label.
    btn_new->setFixedSize(41, 32);
    layout()->addWidget(btn_new);

    layout()->addWidget(vertical_separator());

    combo_mode = new FlatDropdown();
    combo_mode->addItems({QStringLiteral("▭  Rectangular"), QStringLiteral("✎  Forma libre"),
                          QStringLiteral("◫  Ventana"), QStringLiteral("⬜  Pantalla completa")});
    combo_mode->setFixedWidth(161);
    layout()->addWidget(combo_mode);

    combo_delay = new FlatDropdown();
    combo_delay->addItem(QStringLiteral("Sin retardo"));
    // Added in order after the entry for no delay, so an entry's index equals its seconds: 0 is no
    // delay and 3 is \"3 seg\".
    for (int n = 1; n <= 10; ++n)
        combo_delay->addItem(QStringLiteral("%1 seg").arg(n));
    combo_delay->setFixedWidth(115);
    layout()->addWidget(combo_delay);
}

void ToolbarRow::_add_tool_controls()
{
    // Pairs each tool with the address of the member that is to hold its button, so one loop can
    // build, connect and store all three.
    const struct {
        FlatToolIconButton** member;
        Tool tool;
    } tools[] = {{&btn_pen, Tool::Pen}, {&btn_highlighter, Tool::Highlighter}, {&btn_eraser, Tool::Eraser}};
    for (const auto& t : tools) {
        auto* button = new FlatToolIconButton(tool_glyph(t.tool), tool_label(t.tool));
        // A copy for the lambda, which runs long after this local table is gone.
        const Tool tool = t.tool;
        connect(button, &QPushButton::clicked, this, [this, tool]() { emit tool_chosen(tool); });
        layout()->addWidget(button);
        *t.member = button;
    }

    btn_color = new QPushButton();
    btn_color->setFixedSize(23, 23);
    btn_color->setCursor(Qt::PointingHandCursor);
    btn_color->setToolTip(QStringLiteral("Color del lápiz"));
    layout()->addWidget(btn_color);

    layout()->addWidget(vertical_separator());

    // Undo and clear are not tools, so their glyph names are given directly and their clicks send
    // no tool_chosen.
    btn_undo = new FlatToolIconButton(QStringLiteral("undo"), QStringLiteral("Deshacer (Ctrl+Z)"));
    layout()->addWidget(btn_undo);
    btn_clear =
        new FlatToolIconButton(QStringLiteral("clear"), QStringLiteral("Limpiar anotaciones"));
    layout()->addWidget(btn_clear);
}

void ToolbarRow::_add_mark_controls()
{
    btn_shapes = new FlatToolIconButton(tool_glyph(Tool::Arrow), QStringLiteral("Formas"));
    btn_shapes->opens_menu = true;
    shapes_menu = new QMenu(btn_shapes);
    for (Tool tool : shape_tools())
        add_tool_action(*shapes_menu, tool, [this, tool]() { emit tool_chosen(tool); });
    shapes_menu->addSeparator();
    add_reframe_action(*shapes_menu, [this]() { emit reframe_chosen(); });
    connect(btn_shapes, &QPushButton::clicked, this, [this]() {
        shapes_menu->popup(btn_shapes->mapToGlobal(QPoint(0, btn_shapes->height())));
    });
    layout()->addWidget(btn_shapes);

    btn_cover = new FlatToolIconButton(tool_glyph(Tool::Cover),
                                       QStringLiteral("Tapar: oculta para siempre"));
    connect(btn_cover, &QPushButton::clicked, this, [this]() { emit tool_chosen(Tool::Cover); });
    layout()->addWidget(btn_cover);
}

void ToolbarRow::_add_output_buttons()
{
    const struct {
        FlatIconButton** member;
        QString icon;
        QString tip;
    } outputs[] = {
        {&btn_copy, QStringLiteral("📋"), QStringLiteral("Copiar al portapapeles (Ctrl+C)")},
        {&btn_save, QStringLiteral("💾"), QStringLiteral("Guardar (Ctrl+S)")},
        {&btn_email, QStringLiteral("✉"), QStringLiteral("Enviar por correo")},
        {&btn_print, QStringLiteral("🖨"), QStringLiteral("Imprimir")},
    };
    for (const auto& o : outputs) {
        auto* button = new FlatIconButton(o.icon, QString(), o.tip);
        // Off from the start, until set_outputs_enabled(true) is called.
        button->setEnabled(false);
        layout()->addWidget(button);
        *o.member = button;
    }
}

void ToolbarRow::set_outputs_enabled(bool enabled)
{
    // Relies on the constructor having filled all four pointers; none is checked.
    for (QPushButton* button : {static_cast<QPushButton*>(btn_copy), static_cast<QPushButton*>(btn_save),
                                static_cast<QPushButton*>(btn_email), static_cast<QPushButton*>(btn_print)})
        button->setEnabled(enabled);
}
