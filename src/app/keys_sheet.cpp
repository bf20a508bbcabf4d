#include "app/keys_sheet.h"

#include "common/theme.h"
#include "widgets/tool_presentation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVector<KeyLine> key_lines()
{
    QVector<KeyLine> lines = {
        {QStringLiteral("Ctrl+N"), QStringLiteral("Nueva captura")},
        {QStringLiteral("Ctrl+Mayús+N"), QStringLiteral("Repetir última región")},
        {QStringLiteral("Ctrl+Mayús+P"), QStringLiteral("Capturar la ventana de un programa")},
        {QStringLiteral("Ctrl+C"), QStringLiteral("Copiar al portapapeles")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("Guardar")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Deshacer")},
        {QStringLiteral("Ctrl+Y, Ctrl+Mayús+Z"), QStringLiteral("Rehacer")},
        {QKeySequence(REFRAME_KEY).toString(QKeySequence::NativeText), QString::fromUtf8(REFRAME_LABEL)},
    };
    for (const ToolPresentation& row : tool_presentations())
        if (row.key)
            lines.append({tool_key_text(row.tool), tool_label(row.tool)});
    lines += {
        {QStringLiteral("Esc"), QStringLiteral("Soltar la herramienta")},
        {QStringLiteral("Mayús al arrastrar"), QStringLiteral("Líneas cada 15°, cuadrados, círculos")},
        {QStringLiteral("Supr"), QStringLiteral("Eliminar la marca elegida")},
        {QStringLiteral("[  ]"), QStringLiteral("Texto más pequeño o más grande")},
        {QStringLiteral("Ctrl+1"), QStringLiteral("Ver el recorte a su tamaño real")},
        {QStringLiteral("Ctrl+0"), QStringLiteral("Ajustar el recorte a la ventana")},
        {QStringLiteral("Ctrl++, Ctrl+−, Ctrl+rueda"), QStringLiteral("Acercar o alejar")},
        {QStringLiteral("Botón central al arrastrar"), QStringLiteral("Desplazar el recorte ampliado")},
        {QStringLiteral("F1"), QStringLiteral("Esta lista de atajos")},
    };
    return lines;
}

KeysSheet::KeysSheet(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Atajos de teclado"));
    setStyleSheet(QStringLiteral("QDialog { background: %1; } QLabel { color: %2; }").arg(FLAT_BG, FLAT_TEXT));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    QString rows;
    for (const KeyLine& line : key_lines())
        rows += QStringLiteral("<tr><td style=\"padding: 3px 18px 3px 0; color: %1;\"><b>%2</b></td>"
                               "<td style=\"padding: 3px 0;\">%3</td></tr>")
                    .arg(QLatin1String(FLAT_ACCENT_BG), line.keys.toHtmlEscaped(), line.does.toHtmlEscaped());
    auto* table = new QLabel(QStringLiteral("<table>%1</table>").arg(rows));
    table->setFont(QFont(UI_FONT, 10));
    layout->addWidget(table);
    auto* close = new QPushButton(QStringLiteral("Cerrar"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                        "border-radius: 4px; padding: 6px 18px; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(FLAT_ACCENT_BG, FLAT_ACCENT_HOVER));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}
