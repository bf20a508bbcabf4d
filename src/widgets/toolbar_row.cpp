// The main window's toolbar row, built in one pass from left to right.
#include "annotation/annotation_canvas.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "widgets/flat_controls.h"

#include <QFrame>
#include <QHBoxLayout>

namespace {

QFrame* vertical_separator()
{
    auto* line = new QFrame();
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(FLAT_SEP));
    line->setFixedWidth(1);
    return line;
}

}  // namespace

QWidget* MainWindow::_build_toolbar_row()
{
    auto* row = new QWidget();
    row->setFixedHeight(39);
    row->setStyleSheet(QStringLiteral("background: %1;").arg(FLAT_TOOLBAR));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(7, 2, 7, 2);
    layout->setSpacing(2);

    btn_new = new FlatIconButton(QStringLiteral("🔍"), QString(),
                                 QStringLiteral("Nueva captura (Ctrl+N)"), nullptr, true, true);
    connect(btn_new, &QPushButton::clicked, this, &MainWindow::_start_capture);
    btn_new->setFixedSize(41, 32);
    layout->addWidget(btn_new);

    layout->addWidget(vertical_separator());

    combo_mode = new FlatDropdown();
    combo_mode->addItems({QStringLiteral("▭  Rectangular"), QStringLiteral("✎  Forma libre"),
                          QStringLiteral("◫  Ventana"), QStringLiteral("⬜  Pantalla completa")});
    combo_mode->setFixedWidth(161);
    connect(combo_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::_on_mode_changed);
    layout->addWidget(combo_mode);

    combo_delay = new FlatDropdown();
    combo_delay->addItem(QStringLiteral("Sin retardo"));
    for (int n = 1; n <= 10; ++n)
        combo_delay->addItem(QStringLiteral("%1 seg").arg(n));
    combo_delay->setFixedWidth(115);
    layout->addWidget(combo_delay);

    layout->addWidget(vertical_separator());

    const struct {
        FlatToolIconButton** member;
        const char* type;
        QString tip;
        int tool;
    } tools[] = {
        {&btn_pen, "pen", QStringLiteral("Lápiz"), AnnotationCanvas::TOOL_PEN},
        {&btn_highlighter, "highlighter", QStringLiteral("Marcador"),
         AnnotationCanvas::TOOL_HIGHLIGHTER},
        {&btn_eraser, "eraser", QStringLiteral("Borrador"), AnnotationCanvas::TOOL_ERASER},
    };
    for (const auto& t : tools) {
        auto* button = new FlatToolIconButton(QLatin1String(t.type), t.tip);
        const int tool = t.tool;
        connect(button, &QPushButton::clicked, this, [this, tool]() { _set_tool(tool); });
        layout->addWidget(button);
        *t.member = button;
    }

    btn_color = new QPushButton();
    btn_color->setFixedSize(23, 23);
    btn_color->setCursor(Qt::PointingHandCursor);
    btn_color->setToolTip(QStringLiteral("Color del lápiz"));
    _update_color_button();
    connect(btn_color, &QPushButton::clicked, this, &MainWindow::_pick_color);
    _update_color_button();
    layout->addWidget(btn_color);

    layout->addWidget(vertical_separator());

    btn_undo = new FlatToolIconButton(QStringLiteral("undo"), QStringLiteral("Deshacer (Ctrl+Z)"));
    connect(btn_undo, &QPushButton::clicked, this, &MainWindow::_undo);
    layout->addWidget(btn_undo);
    btn_clear =
        new FlatToolIconButton(QStringLiteral("clear"), QStringLiteral("Limpiar anotaciones"));
    connect(btn_clear, &QPushButton::clicked, this, &MainWindow::_clear_annotations);
    layout->addWidget(btn_clear);

    layout->addStretch();

    const struct {
        FlatIconButton** member;
        QString icon;
        QString tip;
        void (MainWindow::*action)();
    } outputs[] = {
        {&btn_copy, QStringLiteral("📋"), QStringLiteral("Copiar al portapapeles (Ctrl+C)"),
         &MainWindow::_copy_to_clipboard},
        {&btn_save, QStringLiteral("💾"), QStringLiteral("Guardar (Ctrl+S)"),
         &MainWindow::_save_snip},
        {&btn_email, QStringLiteral("✉"), QStringLiteral("Enviar por correo"),
         &MainWindow::_email_snip},
        {&btn_print, QStringLiteral("🖨"), QStringLiteral("Imprimir"), &MainWindow::_print_snip},
    };
    for (const auto& o : outputs) {
        auto* button = new FlatIconButton(o.icon, QString(), o.tip);
        connect(button, &QPushButton::clicked, this, o.action);
        button->setEnabled(false);
        layout->addWidget(button);
        *o.member = button;
    }
    return row;
}
