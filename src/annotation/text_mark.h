#pragma once
// Words on a snip: set in the program's face at the snip's scale, wrapped at the
// width a drag gave them, on a rounded backing box in the colour that reads against
// the words, so that they read on white, black and a photograph alike. Every point
// and length is in image coordinates (the snip's pixels).
#include "annotation/mark.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>

class QPainter;
class QTextLayout;

// The face a text is set in, size pixels high.
QFont text_font(int size);

// Where a text wraps, in pixels from its left edge; 0: only at its line breaks.
int text_wrap_width(const Mark& mark);

// The lines of a text, at its place on the snip.
void lay_out_text(QTextLayout& layout, const Mark& mark);

// The backing box: the lines with room round them (a little room for an empty
// text, so its caret shows).
QRectF text_box(const Mark& mark);

// The colour of the backing box behind words of colour ink.
QColor text_backing_color(const QColor& ink);

// The caret before character cursor, top to bottom of its line.
QLineF text_caret(const Mark& mark, int cursor);

// The character place nearest to p; the place on the line lines below (above, when
// negative) the cursor's line nearest to it across; its line's start or end.
int text_cursor_at(const Mark& mark, const QPointF& p);
int text_cursor_on_line(const Mark& mark, int cursor, int lines);
int text_line_edge(const Mark& mark, int cursor, bool end);

void paint_text(QPainter& p, const Mark& mark);
QRectF text_bounds(const Mark& mark);
bool text_hits(const Mark& mark, const QPointF& p, double reach);
