#pragma once
// Numbered steps: a filled circle in the pen colour with its number in a colour that
// reads on it. Every point and length is in image coordinates (the snip's pixels).
#include "annotation/mark.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QVector>

class QPainter;

// The type height of words and numbers on a snip of this size: about 1/40 of its
// shorter side, so that they read at its scale; at least half as tall again as the
// desktop's own text (desktop_text: its height in the snip's pixels), and never
// under 18 pixels.
int text_size(const QSize& snip, double desktop_text = 0);

// The height of the desktop's own text, in device pixels of a screen at dpr.
double desktop_text_height(double dpr);

// The colour a number is written in on fill: white on a dark colour, black on a
// light one.
QColor step_number_color(const QColor& fill);

// The number the next step gets: one more than the highest on the snip (1 on none).
int next_step_number(const QVector<Mark>& marks);

// The font a step's number is set in, size pixels high.
QFont step_font(int size);

// The circle of step number at centre (its ring included), its number size pixels
// high: round for one digit, wide enough for two or three.
QRectF step_circle(const QPoint& centre, int size, int number);

// The ring round a step's disc, in its number's colour, for a size pixels high.
double step_ring_width(int size);

void paint_step(QPainter& p, const Mark& mark);
