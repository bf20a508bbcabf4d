#include "widgets/title_bar.h"

#include "common/theme.h"
#include "common/qt_versions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

MacTitleButton::MacTitleButton(const QString& normal, const QString& hover,
                               const QString& symbol_text, QWidget* parent)
    : HoverButton(parent), color_normal(normal), color_hover(hover), symbol(symbol_text)
{
    setFixedSize(16, 16);
}

// Button pixels, 16 x 16.
void MacTitleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred up and left of the disc's own centre at (8, 8), so the lighter spot sits off centre
    // like a highlight.
    QRadialGradient gradient(QPointF(6, 6), 8);
    const QColor base = hovered ? color_hover : color_normal;
    gradient.setColorAt(0, base.lighter(hovered ? 130 : 120));
    gradient.setColorAt(1, base);
    p.setBrush(gradient);
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    p.drawEllipse(QRect(1, 1, 14, 14));
    if (hovered) {
        p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
        QFont font("Arial", 9);
        font.setBold(true);
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, symbol);
    }
    p.end();
}

AboutButton::AboutButton(QWidget* parent)
    : HoverButton(parent)
{
    setFixedSize(16, 16);
}

void AboutButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovering changes only the base colour here; the question mark is drawn in either state.
    const QColor base(hovered ? OLIVE_BRIGHT : OLIVE_ACCENT);
    QRadialGradient gradient(QPointF(6, 6), 8);
    gradient.setColorAt(0, base.lighter(140));
    gradient.setColorAt(1, base);
    p.setBrush(gradient);
    p.setPen(QPen(QColor(0, 0, 0, 50), 0.5));
    p.drawEllipse(QRect(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.5));
    QFont font("Arial", 10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
}

CustomTitleBar::CustomTitleBar(QWidget* window, const QString& title)
    : QWidget(window), main_window(window)
{
    setFixedHeight(37);
    setAutoFillBackground(true);

    btn_close = new MacTitleButton(QStringLiteral("#FF5F57"), QStringLiteral("#FF3B30"),
                                   QStringLiteral("×"), this);
    btn_minimize = new MacTitleButton(QStringLiteral("#FFBD2E"), QStringLiteral("#FFB800"),
                                      QStringLiteral("−"), this);
    btn_maximize = new MacTitleButton(QStringLiteral("#28C840"), QStringLiteral("#00CC44"),
                                      QStringLiteral("+"), this);
    btn_about = new AboutButton(this);
    // Never in the keyboard's way: a focused close button would quit on one Space.
    for (QPushButton* button : {static_cast<QPushButton*>(btn_close), static_cast<QPushButton*>(btn_minimize),
                                static_cast<QPushButton*>(btn_maximize), static_cast<QPushButton*>(btn_about)})
        button->setFocusPolicy(Qt::NoFocus);
    connect(btn_maximize, &QPushButton::clicked, this, &CustomTitleBar::_toggle_maximize);
    connect(btn_about, &QPushButton::clicked, this, &CustomTitleBar::_show_about);

    title_label = new QLabel(title, this);
    title_label->setAlignment(Qt::AlignCenter);
    QFont font(UI_FONT, 9);
    font.setBold(true);
    title_label->setFont(font);
    title_label->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    // Presses on the label and the spacer must reach the bar so they start a drag.
    title_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* balance = new QWidget(this);
    balance->setFixedWidth(81);
    balance->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(7);
    layout->addWidget(btn_close);
    layout->addWidget(btn_minimize);
    layout->addWidget(btn_maximize);
    layout->addSpacing(9);
    layout->addWidget(btn_about);
    layout->addStretch();
    layout->addWidget(title_label);
    layout->addStretch();
    layout->addWidget(balance);
}

void CustomTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(OLIVE_SADDLE));
    gradient.setColorAt(1, QColor(OLIVE_TITLE));
    p.fillRect(rect(), gradient);
    p.end();
}

void CustomTitleBar::_toggle_maximize()
{
    // The window is asked each time rather than a flag kept here, so the toggle goes the right way
    // even if something else maximised the window.
    if (main_window->isMaximized()) {
        main_window->showNormal();
        btn_maximize->symbol = QStringLiteral("+");
    } else {
        main_window->showMaximized();
        btn_maximize->symbol = QStringLiteral("⤢");
    }
}

void CustomTitleBar::_show_about()
{
    emit about_requested();  // the window knows its About dialog
}

void CustomTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _drag_pos = event_global_pos(event) - main_window->frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void CustomTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!_drag_pos || event->buttons() != Qt::LeftButton)
        return;
    if (main_window->isMaximized()) {
        main_window->showNormal();
        _drag_pos = event_global_pos(event) - main_window->frameGeometry().topLeft();
    }
    main_window->move(event_global_pos(event) - *_drag_pos);
    QWidget::mouseMoveEvent(event);
}

void CustomTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    _drag_pos.reset();
    QWidget::mouseReleaseEvent(event);
}

void CustomTitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    // QWidget's own handler is left out on purpose: it would pass the event to mousePressEvent and
    // start a drag on the second press.
    _toggle_maximize();
}
