#pragma once
#include <QComboBox>
#include "widgets/hover_button.h"

#include <QPushButton>

class QPainter;

// A flat button showing an icon text (or the magnifier glyph) and an optional label.
class FlatIconButton : public HoverButton {
    Q_OBJECT
public:
    explicit FlatIconButton(const QString& icon_text = QString(), const QString& label = QString(),
                            const QString& tooltip = QString(), QWidget* parent = nullptr,
                            bool accent = false, bool magnifier = false);

    QString icon_text;
    QString _label;
    bool accent;
    bool magnifier;
    bool selected = false;
    bool pressed = false;

protected:
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _draw_magnifier(QPainter& p);
};

// A flat button drawing one of its glyphs, chosen by its tool type.
class FlatToolIconButton : public HoverButton {
    Q_OBJECT
public:
    explicit FlatToolIconButton(const QString& tool_type = QString(),
                                const QString& tooltip = QString(), QWidget* parent = nullptr);

    QString tool_type;
    bool selected = false;
    bool opens_menu = false;  // a small triangle says a click opens a menu

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Glyphs drawn around the centre (cx, cy), in button pixels.
    void _draw_pen(QPainter& p, int cx, int cy);
    void _draw_highlighter(QPainter& p, int cx, int cy);
    void _draw_eraser(QPainter& p, int cx, int cy);
    void _draw_undo(QPainter& p, int cx, int cy);
    void _draw_clear(QPainter& p, int cx, int cy);
    void _draw_arrow(QPainter& p, int cx, int cy);
    void _draw_line(QPainter& p, int cx, int cy);
    void _draw_rectangle(QPainter& p, int cx, int cy);
    void _draw_ellipse(QPainter& p, int cx, int cy);
    void _draw_cover(QPainter& p, int cx, int cy);
    void _draw_number(QPainter& p, int cx, int cy);
    void _draw_text(QPainter& p, int cx, int cy);
};

// The font a text is drawn in to fit width pixels: font itself where the text fits,
// else the largest half-point step down (to 6 pt at the least) where it does.
QFont font_to_fit(const QFont& font, const QString& text, int width);

// A combo box whose closed box is painted flat: current text and a small triangle.
class FlatDropdown : public QComboBox {
    Q_OBJECT
public:
    explicit FlatDropdown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
