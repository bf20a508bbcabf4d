#include "widgets/flat_controls.h"
#include "widgets/output_glyphs.h"

#include "common/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The common rounded background: widget rect inset by 1 px, radii 5 (widget pixels).
void rounded_background(QPainter& p, const QRect& widget_rect, const QColor& color)
{
    // With no pen the fill alone decides the shape. A 37 x 32 button gets a 35 x 30 background
    // starting at (1, 1), which keeps the smoothed edge inside the widget.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(widget_rect.adjusted(1, 1, -1, -1), 5, 5);
}

void underline_bar(QPainter& p, const QRect& bar)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(FLAT_ACCENT_BG));
    p.drawRect(bar);
}

QPen round_pen(const QColor& color, qreal width, bool round_join = false)
{
    // Without round_join the pen keeps QPen's default bevel join.
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
    if (round_join)
        pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

FlatIconButton::FlatIconButton(const QString& icon, const QString& label, const QString& tooltip,
                               QWidget* parent, bool accent_look, bool magnifier_glyph)
    : HoverButton(parent), icon_text(icon), _label(label), accent(accent_look),
      magnifier(magnifier_glyph)
{
    setToolTip(tooltip);
    // The size is settled here once from the label, so changing _label later does not resize the
    // button. With a label only the height is fixed and a layout may widen the button from 41
    // pixels; without one it is held at 37 x 32.
    if (!_label.isEmpty()) {
        setFixedHeight(32);
        setMinimumWidth(41);
    } else {
        setFixedSize(37, 32);
    }
}

void FlatIconButton::leaveEvent(QEvent* event)
{
    pressed = false;  // a press that leaves the button no longer shows
    // This also schedules the repaint that shows both flags cleared, so no update() is needed
    // here.
    HoverButton::leaveEvent(event);
}

void FlatIconButton::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    update();
    // The base handler must still run: it arms the button, and without it no click would follow.
    QPushButton::mousePressEvent(event);
}

void FlatIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler because that one emits clicked() directly: a slot that opens
    // a dialog then runs with the button already marked as released.
    pressed = false;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void FlatIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    if (accent) {
        const QColor color = pressed   ? QColor(FLAT_ACCENT_HOVER)
                             : hovered ? QColor(FLAT_ACCENT_BG).lighter(110)
                                       : QColor(FLAT_ACCENT_BG);
        rounded_background(p, rect(), color);
    } else if (selected) {
        rounded_background(p, rect(), QColor(FLAT_BTN_HOVER));
        underline_bar(p, QRect(2, height() - 3, width() - 4, 2));
    } else if (hovered) {
        rounded_background(p, rect(), QColor(FLAT_BTN_HOVER));
    } else if (pressed) {
        rounded_background(p, rect(), QColor(FLAT_BTN_PRESS));
    }

    if (magnifier) {
        _draw_magnifier(p);
    } else {
        p.setPen(accent ? QColor(Qt::white) : QColor(FLAT_TEXT));
        p.setFont(QFont(UI_FONT, 14));
        if (!_label.isEmpty()) {
            const QString text = icon_text.isEmpty() ? _label : icon_text + ' ' + _label;
            p.setFont(QFont(UI_FONT, 10));
            p.drawText(rect(), Qt::AlignCenter, text);
        } else if (fonts_draw(icon_text, p.font()) ||
                   !draw_output_glyph(p, icon_text, QPoint(width() / 2, height() / 2))) {
            p.drawText(rect(), Qt::AlignCenter, icon_text);
        }
    }
    p.end();
}

// Lens, glint and handle around the button's centre, in button pixels.
void FlatIconButton::_draw_magnifier(QPainter& p)
{
    const int cx = width() / 2;
    const int cy = height() / 2 - 1;

    // Centre and focus sit 2 pixels up and left of the lens's own centre, which shifts the colour
    // rings that way. The far rim lies almost 11 pixels off, past the radius of 10, and there the
    // last colour simply carries on.
    QRadialGradient lens(QPointF(cx - 2, cy - 2), 10, QPointF(cx - 2, cy - 2));
    lens.setColorAt(0.0, QColor(255, 100, 100, 180));
    lens.setColorAt(0.33, QColor(255, 200, 60, 180));
    lens.setColorAt(0.66, QColor(80, 200, 80, 180));
    lens.setColorAt(1.0, QColor(60, 140, 255, 180));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5, Qt::SolidLine));
    p.setBrush(lens);
    p.drawEllipse(QRect(cx - 8, cy - 8, 16, 16));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawEllipse(QRect(cx - 5, cy - 6, 6, 3));

    QLinearGradient handle(QPointF(cx + 6, cy + 6), QPointF(cx + 14, cy + 14));
    handle.setColorAt(0, QColor(200, 180, 100));
    handle.setColorAt(1, QColor(160, 130, 60));
    p.setPen(QPen(QColor(120, 100, 50), 1, Qt::SolidLine));
    p.setBrush(handle);
    // The origin moves to the lens's lower right and the axes turn by 45 degrees, so a level 12 x
    // 5 bar comes out pointing down and right. On a 41 x 32 button it starts at (26, 21) and ends
    // near (34, 29). restore() puts the axes back for later drawing.
    p.save();
    p.translate(cx + 6, cy + 6);
    p.rotate(45);
    p.drawRoundedRect(QRectF(0, -2, 12, 5), 1, 1);
    p.restore();
}

FlatToolIconButton::FlatToolIconButton(const QString& type, const QString& tooltip,
                                       QWidget* parent)
    : HoverButton(parent), tool_type(type)
{
    setToolTip(tooltip);
    setFixedSize(35, 32);
}

void FlatToolIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        rounded_background(p, rect(), QColor(FLAT_BTN_HOVER));
        underline_bar(p, QRect(3, height() - 3, width() - 6, 2));
    } else if (hovered) {
        rounded_background(p, rect(), QColor(FLAT_BTN_HOVER));
    }

    const int cx = width() / 2;
    const int cy = height() / 2 - 1;
    const struct {
        const char* type;
        void (FlatToolIconButton::*draw)(QPainter&, int, int);
    } glyphs[] = {
        {"pen", &FlatToolIconButton::_draw_pen},
        {"highlighter", &FlatToolIconButton::_draw_highlighter},
        {"eraser", &FlatToolIconButton::_draw_eraser},
        {"undo", &FlatToolIconButton::_draw_undo},
        {"clear", &FlatToolIconButton::_draw_clear},
        {"arrow", &FlatToolIconButton::_draw_arrow},
        {"line", &FlatToolIconButton::_draw_line},
        {"rectangle", &FlatToolIconButton::_draw_rectangle},
        {"ellipse", &FlatToolIconButton::_draw_ellipse},
        {"cover", &FlatToolIconButton::_draw_cover},
        {"number", &FlatToolIconButton::_draw_number},
        {"text", &FlatToolIconButton::_draw_text},
    };
    for (const auto& glyph : glyphs)
        if (tool_type == QLatin1String(glyph.type))
            (this->*glyph.draw)(p, cx, cy);
    if (opens_menu) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(FLAT_TEXT));
        const int x = width() - 8, y = height() - 9;
        p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 5, y), QPoint(x + 2, y + 3)}));
    }
    p.end();
}

void FlatToolIconButton::_draw_pen(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_ICON_PEN), 2, true));
    p.drawLine(cx - 6, cy + 6, cx + 4, cy - 4);
    // The dark tip starts where the shaft ends and is drawn second, so it covers the shaft's round
    // cap.
    p.setPen(round_pen(QColor("#222222"), 2));
    p.drawLine(cx + 4, cy - 4, cx + 7, cy - 7);
}

void FlatToolIconButton::_draw_highlighter(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_ICON_HI), 3, true));
    p.drawLine(cx - 7, cy + 5, cx + 5, cy - 5);
    p.setPen(round_pen(QColor("#B8A030"), 2));
    p.drawLine(cx + 5, cy - 5, cx + 8, cy - 8);
}

void FlatToolIconButton::_draw_eraser(QPainter& p, int cx, int cy)
{
    p.setPen(QPen(QColor("#888888"), 1, Qt::SolidLine));
    p.setBrush(QColor(FLAT_ICON_ERASE));
    p.drawRoundedRect(QRect(cx - 7, cy - 4, 14, 9), 2, 2);
    p.setPen(QPen(QColor("#999999"), 1, Qt::SolidLine));
    p.drawLine(cx - 5, cy + 3, cx + 5, cy + 3);
}

void FlatToolIconButton::_draw_undo(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_TEXT), 2, true));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: 480 is 30
    // degrees and 4800 is 300, so the ring runs from 30 to 330 and leaves a 60 degree gap on the
    // right.
    p.drawArc(QRect(cx - 7, cy - 6, 12, 12), 480, 4800);
    p.drawLine(cx - 6, cy - 5, cx - 6, cy + 1);
    p.drawLine(cx - 6, cy - 5, cx - 1, cy - 4);
}

void FlatToolIconButton::_draw_clear(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor("#CC4444"), 2));
    p.drawLine(cx - 5, cy - 5, cx + 5, cy + 5);
    p.drawLine(cx + 5, cy - 5, cx - 5, cy + 5);
}

void FlatToolIconButton::_draw_arrow(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_ICON_PEN), 2));
    // The shaft stops just inside the head, which is painted over its round cap.
    p.drawLine(cx - 7, cy + 6, cx + 3, cy - 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(FLAT_ICON_PEN));
    p.drawPolygon(QPolygonF({QPointF(cx + 8, cy - 7), QPointF(cx + 6, cy + 1), QPointF(cx, cy - 5)}));
}

void FlatToolIconButton::_draw_line(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_ICON_PEN), 2));
    p.drawLine(cx - 7, cy + 6, cx + 7, cy - 6);
}

void FlatToolIconButton::_draw_rectangle(QPainter& p, int cx, int cy)
{
    p.setPen(QPen(QColor(FLAT_ICON_HI), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Needed because the background helpers leave their fill on the painter: on a hovered or
    // selected button the shape would otherwise be filled with it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(cx - 7, cy - 5, 14, 10));
}

void FlatToolIconButton::_draw_ellipse(QPainter& p, int cx, int cy)
{
    p.setPen(QPen(QColor(FLAT_ICON_HI), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(cx - 7, cy - 5, 14, 10));
}

// A step marker: the figure one on a filled disc.
void FlatToolIconButton::_draw_number(QPainter& p, int cx, int cy)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(FLAT_ICON_PEN));
    p.drawEllipse(QRect(cx - 7, cy - 7, 15, 15));
    p.setPen(round_pen(QColor("#FFFFFF"), 2));
    p.drawLine(cx, cy - 4, cx, cy + 4);
    p.drawLine(cx - 2, cy - 2, cx, cy - 4);
}

// A capital T with a caret beside it.
void FlatToolIconButton::_draw_text(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(FLAT_ICON_PEN), 2));
    p.drawLine(cx - 7, cy - 6, cx + 3, cy - 6);
    p.drawLine(cx - 2, cy - 6, cx - 2, cy + 7);
    p.setPen(round_pen(QColor(OLIVE_SIENNA), 1.5));
    p.drawLine(cx + 7, cy - 1, cx + 7, cy + 7);
}

// Two lines of text with a solid bar over the one between them.
void FlatToolIconButton::_draw_cover(QPainter& p, int cx, int cy)
{
    p.setPen(round_pen(QColor(OLIVE_SIENNA), 1.5));
    p.drawLine(cx - 7, cy - 6, cx + 7, cy - 6);
    p.drawLine(cx - 7, cy + 6, cx + 3, cy + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#000000"));
    p.drawRoundedRect(QRect(cx - 8, cy - 3, 16, 6), 1, 1);
}

FlatDropdown::FlatDropdown(QWidget* parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(28);
    // A click must not leave the keyboard focus here: a focused combo box eats
    // Ctrl+C, Ctrl+Z and the other shortcuts as a search text.
    setFocusPolicy(Qt::TabFocus);
}

QFont font_to_fit(const QFont& font, const QString& text, int width)
{
    QFont fitted = font;
    // Steps such as 10, 9.5, 9 stop at 6 points even if the text is still too wide, so the result
    // may overflow. A font sized in pixels reports a point size of -1 and comes back unchanged.
    while (QFontMetrics(fitted).horizontalAdvance(text) > width && fitted.pointSizeF() > 6.0)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

void FlatDropdown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor background(underMouse() ? FLAT_BTN_HOVER : FLAT_TOOLBAR);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(rect(), 5, 5);

    p.setPen(QColor(FLAT_TEXT));
    // The box's width is fixed; a long entry ("Pantalla completa") gets a smaller
    // font rather than losing its end.
    const QRect text_area = rect().adjusted(7, 0, -23, 0);
    p.setFont(font_to_fit(QFont(UI_FONT, 10), currentText(), text_area.width()));
    p.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, currentText());

    const int ax = width() - 16;
    const int ay = height() / 2;
    QPainterPath arrow;
    arrow.moveTo(ax, ay - 4);
    arrow.lineTo(ax + 6, ay - 4);
    arrow.lineTo(ax + 3, ay + 2);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(FLAT_TEXT), 1, Qt::SolidLine));
    p.drawPath(arrow);
    p.end();
}
