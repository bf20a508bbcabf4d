#pragma once
#include <QPushButton>
#include "common/qt_versions.h"

// A push button drawn by hand that knows whether the pointer is over it: entering
// and leaving set `hovered` and schedule a repaint, then run QPushButton's own
// handlers. The look is each subclass's paintEvent.
class HoverButton : public QPushButton {
    Q_OBJECT
public:
    explicit HoverButton(QWidget* parent = nullptr);

    bool hovered = false;

protected:
    void enterEvent(EnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
