#pragma once
#include "common/identity.h"

#include "widgets/hover_button.h"

#include <QPushButton>
#include <QWidget>
#include <optional>

class QLabel;

// A 16 x 16 coloured disc; its symbol shows only under the pointer.
class MacTitleButton : public HoverButton {
    Q_OBJECT
public:
    MacTitleButton(const QString& color_normal, const QString& color_hover,
                   const QString& symbol, QWidget* parent = nullptr);

    QColor color_normal;
    QColor color_hover;
    QString symbol;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The round navy "?" button.
class AboutButton : public HoverButton {
    Q_OBJECT
public:
    explicit AboutButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The 37-pixel band that replaces the system frame: it moves, maximises and
// restores the window it heads, and its label carries the title flash. What the
// close and minimise buttons do is the window's to connect.
class CustomTitleBar : public QWidget {
    Q_OBJECT
public:
    CustomTitleBar(QWidget* window, const QString& title = program_title());

    QWidget* main_window;
    std::optional<QPoint> _drag_pos;  // pointer minus the window frame's top-left, global pixels
    MacTitleButton* btn_close;
    MacTitleButton* btn_minimize;
    MacTitleButton* btn_maximize;
    AboutButton* btn_about;
    QLabel* title_label;

public slots:
    void _toggle_maximize();
    void _show_about();

signals:
    // "?" was clicked: the window shows its About dialog.
    void about_requested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
