#include "annotation/step_marker.h"

#include "common/theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

int text_size(const QSize& snip, double desktop_text)
{
    const int shorter = std::min(snip.width(), snip.height());
    const int readable = int(std::ceil(desktop_text * 1.5));
    return std::max({18, readable, int(std::lround(shorter / 40.0))});
}

double desktop_text_height(double dpr)
{
    return QFontMetricsF(QGuiApplication::font()).height() * dpr;
}

QColor step_number_color(const QColor& fill)
{
    // The eye's weights of red, green and blue: a dark fill is under half of white.
    const double light = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return light < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

int next_step_number(const QVector<Mark>& marks)
{
    int highest = 0;
    for (const Mark& mark : marks)
        if (mark.tool == Tool::Number)
            highest = std::max(highest, mark.number);
    return highest + 1;
}

QFont step_font(int size)
{
    QFont font(UI_FONT);
    font.setPixelSize(std::max(1, size));
    font.setBold(true);
    return font;
}

double step_ring_width(int size)
{
    return std::max(1.5, size / 10.0);
}

QRectF step_circle(const QPoint& centre, int size, int number)
{
    const double digits = QFontMetricsF(step_font(size)).horizontalAdvance(QString::number(number));
    const double height = size * 1.6;
    const double width = std::max(height, digits + size * 0.8);
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

void paint_step(QPainter& p, const Mark& mark)
{
    const QRectF circle = step_circle(mark.points[0], mark.width, mark.number);
    p.save();
    // Round, and its number smooth: unlike the strokes, it is not a hard-edged line.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Ringed in the number's colour: a dark disc shows on a dark picture too.
    const QColor ink = step_number_color(mark.color);
    const double ring = step_ring_width(mark.width);
    p.setPen(QPen(ink, ring));
    p.setBrush(mark.color);
    const QRectF disc = circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    const double radius = disc.height() / 2;
    p.drawRoundedRect(disc, radius, radius);
    p.setPen(ink);
    p.setFont(step_font(mark.width));
    p.drawText(circle, Qt::AlignCenter, QString::number(mark.number));
    p.restore();
}
