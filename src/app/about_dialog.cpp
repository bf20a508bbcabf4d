#include "app/about_dialog.h"

#include "app/logo.h"
#include "app/monogram.h"
#include "common/theme.h"
#include "common/qt_versions.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QString rights_notice(int year)
{
    return QStringLiteral("© %1 Tessaline. Todos los derechos reservados.").arg(year);
}

namespace {

QLabel* text_label(const QString& text, int points, const QString& style)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(UI_FONT, points));
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

QLabel* link_label(const QString& url, const QString& style)
{
    // The address fills both the link target and the visible text. Passing both values to one arg
    // call replaces the markers in a single pass, so a percent sign in the address is left alone.
    auto* label = text_label(
        QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%1</a>")
            .arg(url, LINK_COLOR),
        10, style);
    // Qt opens the link itself, so no linkActivated handler is needed.
    label->setOpenExternalLinks(true);
    return label;
}

// The drawn 92 x 92 logo used when logo.png is missing (logo pixels).
QPixmap fallback_logo()
{
    return monogram_pixmap(92, {QRect(5, 5, 82, 82), QPointF(46, 46), 46, QColor(OLIVE_BRIGHT),
                                QColor(OLIVE_ACCENT), 25});
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Acerca de Velquin"));
    setFixedSize(483, 437);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setStyleSheet(QStringLiteral("QDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 %1, stop:1 %2); border-radius: 14px; "
                                 "border: 1px solid %3; }"
                                 "QLabel { background: transparent; }")
                      .arg(CREAM_BG, CREAM_MID, OLIVE_BORDER));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 23, 28, 23);
    layout->setSpacing(9);

    auto* title_row = new QHBoxLayout();
    auto* title_label = new QLabel(QStringLiteral("Acerca de Velquin"));
    QFont title_font(UI_FONT, 13);
    title_font.setBold(true);
    title_label->setFont(title_font);
    title_label->setStyleSheet(QStringLiteral("color: %1;").arg(CREAM_LIGHT));
    title_row->addWidget(title_label);
    title_row->addStretch();
    auto* btn_close = new QPushButton(QStringLiteral("×"));
    btn_close->setFixedSize(28, 28);
    btn_close->setStyleSheet(QStringLiteral(
        "QPushButton { background: #FF5F57; color: white; border: none; border-radius: 14px; "
        "font-size: 16px; font-weight: bold; }"
        "QPushButton:hover { background: #FF3B30; }"
        "QPushButton:pressed { background: #CC2D22; }"));
    connect(btn_close, &QPushButton::clicked, this, &QDialog::close);
    title_row->addWidget(btn_close);
    layout->addLayout(title_row);

    auto* line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(OLIVE_BORDER));
    layout->addWidget(line);

    auto* logo_row = new QHBoxLayout();
    logo_label = new QLabel();
    const QString logo_path = base_path(QStringLiteral("logo.png"));
    if (QFileInfo::exists(logo_path)) {
        // An unreadable file leaves the row empty; the disc stands only for a missing file.
        const QImage logo = load_logo_image(logo_path);
        if (!logo.isNull())
            logo_label->setPixmap(QPixmap::fromImage(
                logo.scaled(92, 92, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        logo_label->setPixmap(fallback_logo());
    }
    logo_row->addStretch();
    logo_row->addWidget(logo_label);
    logo_row->addStretch();
    layout->addLayout(logo_row);

    const QString sienna = QStringLiteral("color: %1;").arg(OLIVE_SIENNA);
    const QString dark = QStringLiteral("color: %1;").arg(CREAM_LIGHT);
    layout->addWidget(
        text_label(QStringLiteral("Herramienta de recortes de pantalla avanzada"), 10, sienna));
    layout->addSpacing(7);
    layout->addWidget(text_label(QStringLiteral("Programador: <b>Orvasti</b>"), 10, dark));
    layout->addWidget(link_label(PROGRAMMER_URL, QStringLiteral("color: transparent;")));
    layout->addSpacing(5);
    layout->addWidget(text_label(QStringLiteral("Empresa: <b>Tessaline</b>"), 10, dark));
    layout->addWidget(link_label(COMPANY_URL, QString()));
    layout->addSpacing(9);
    copy_label = text_label(rights_notice(QDate::currentDate().year()), 9, sienna);
    layout->addWidget(copy_label);
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _drag_pos = event_global_pos(event) - frameGeometry().topLeft();
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (_drag_pos && event->buttons() == Qt::LeftButton)
        move(event_global_pos(event) - *_drag_pos);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent*)
{
    // Releasing any button ends the drag, and a new left press is needed to start another.
    _drag_pos.reset();
}
