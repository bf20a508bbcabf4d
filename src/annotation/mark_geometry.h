#pragma once
// The pure geometry of the shapes a user drags onto a snip. Every point and length
// here is in image coordinates (the snip's own pixels).
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>
#include <Qt>

// The width shapes draw with on a snip of this size: the pen's 3 on a small snip,
// growing with the snip so that a mark reads at its scale (9 on a 4K screen).
int shape_width(const QSize& snip);

// The end of a line dragged from start to now; with Shift, turned to the nearest
// multiple of 15 degrees, keeping its length.
QPoint line_end(const QPoint& start, const QPoint& now, bool shift);

// The far corner of a box dragged from start to now; with Shift, a square on the
// side of the longer drag, in the drag's own directions.
QPoint box_end(const QPoint& start, const QPoint& now, bool shift);

// The box with corners a and b, both included: the pixels a cover hides.
QRect box_pixels(const QPoint& a, const QPoint& b);

// The head of an arrow from tail to tip drawn width wide: a filled triangle with its
// point at tip, never longer than the arrow itself.
QPolygonF arrow_head(const QPointF& tail, const QPointF& tip, double width);

// The distance from p to the segment a-b.
double distance_to_segment(const QPointF& p, const QPointF& a, const QPointF& b);

// Whether p lies within reach of the outline of the box a-b, or of the ellipse
// inscribed in it.
bool near_box_outline(const QPointF& p, const QRectF& box, double reach);
bool near_ellipse_outline(const QPointF& p, const QRectF& box, double reach);

// The four corners of the box spanned by a and b, clockwise from a.
QVector<QPoint> box_corners(const QPoint& a, const QPoint& b);

// The two points of a box after its corner number corner (as box_corners counts
// them) is dragged to p; the opposite corner stays.
QVector<QPoint> box_with_corner(const QPoint& a, const QPoint& b, int corner, const QPoint& p);

// A box's eight handles: its four corners as box_corners counts them, then the
// middles of its edges through a's row, b's column, b's row and a's column.
QVector<QPoint> box_handles(const QPoint& a, const QPoint& b);
// The box's two points after handle number handle is dragged to p: a corner moves
// both of its coordinates, an edge's middle only its own.
QVector<QPoint> box_with_handle(const QPoint& a, const QPoint& b, int handle, const QPoint& p);
