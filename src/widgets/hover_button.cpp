#include "widgets/hover_button.h"

HoverButton::HoverButton(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::enterEvent(EnterEvent* event)
{
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
