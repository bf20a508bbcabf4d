#include "annotation/mark.h"

#include "annotation/mark_geometry.h"
#include "annotation/step_marker.h"
#include "annotation/text_mark.h"
#include "common/geometry.h"
#include "common/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// One pass widens the box point by point: (10,40) and (30,20) give left 10, top 20, right 30,
// bottom 40.
QRectF points_box(const Mark& mark)
{
    // Without this, reading points[0] below would go out of range.
    if (mark.points.isEmpty())
        return {};
    int left = mark.points[0].x(), right = left, top = mark.points[0].y(), bottom = top;
    for (const QPoint& p : mark.points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Built from corner points, a QRectF is right minus left wide, without the extra pixel that
    // QRect counts.
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// A square cap or a mitred corner reaches half the pen times the square root of two.
QRectF widened(const QRectF& box, double pen)
{
    // Half of the square root of two is about 0.71, so 0.75 leaves a margin. A pen of 4 gives 4,
    // where a mitred corner reaches 2.83.
    const double reach = pen * 0.75 + 1;
    return box.adjusted(-reach, -reach, reach, reach);
}

QRectF two_point_box(const Mark& mark)
{
    // A drag may run up or to the left; normalizing swaps the edges so that width and height are
    // never negative.
    return QRectF(QPointF(mark.points[0]), QPointF(mark.points[1])).normalized();
}

// ---- freehand ----

void paint_freehand(QPainter& p, const Mark& mark, const PaintContext& context)
{
    if (mark.points.size() >= 2)
        paint_stroke_path(p, mark.tool, mark.color, mark.width, polyline_path(mark.points),
                          context.cleared);
}

QRectF freehand_bounds(const Mark& mark)
{
    // Must match the width paint_stroke_path draws with: a highlighter of width 3 paints 12 wide,
    // so the box grows by 10.
    const int factor = mark.tool == Tool::Highlighter ? HIGHLIGHTER_WIDTH_FACTOR : 1;
    return widened(points_box(mark), mark.width * factor);
}

bool freehand_hits(const Mark&, const QPointF&, double)
{
    return false;  // strokes are drawn over, erased or undone, never picked up
}

// ---- shapes ----

QPen shape_pen(const Mark& mark, Qt::PenCapStyle cap)
{
    return QPen(mark.color, mark.width, Qt::SolidLine, cap, Qt::MiterJoin);
}

void paint_line(QPainter& p, const Mark& mark, const PaintContext&)
{
    p.setPen(QPen(mark.color, mark.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(mark.points[0]), QPointF(mark.points[1]));
}

void paint_arrow(QPainter& p, const Mark& mark, const PaintContext&)
{
    const QPointF tail = mark.points[0], tip = mark.points[1];
    const QPolygonF head = arrow_head(tail, tip, mark.width);
    if (head.isEmpty())
        return;
    // The shaft stops inside the head, so the point stays sharp.
    const QPointF base = (head[1] + head[2]) / 2;
    p.setPen(QPen(mark.color, mark.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(tail, (base + tip) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(mark.color);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

QRectF line_bounds(const Mark& mark)
{
    return widened(two_point_box(mark), mark.width);
}

QRectF arrow_bounds(const Mark& mark)
{
    // The head sticks out beside the shaft: a level arrow has a two-point box of no height, yet
    // its head has some.
    const QPolygonF head = arrow_head(mark.points[0], mark.points[1], mark.width);
    return widened(two_point_box(mark) | head.boundingRect(), mark.width);
}

bool line_hits(const Mark& mark, const QPointF& p, double reach)
{
    // The distance is measured from the centre line, hence half the width: width 6 and reach 5
    // accept a press up to 8 pixels away.
    return distance_to_segment(p, mark.points[0], mark.points[1]) <= mark.width / 2.0 + reach;
}

bool arrow_hits(const Mark& mark, const QPointF& p, double reach)
{
    // The head is wider than the shaft, so its inside is tested too; reach applies to the shaft
    // only.
    return line_hits(mark, p, reach) ||
           arrow_head(mark.points[0], mark.points[1], mark.width).containsPoint(p, Qt::OddEvenFill);
}

// The outline and the inside of a box or an ellipse, as its fill has them.
void set_box_paint(QPainter& p, const Mark& mark, Qt::PenCapStyle cap)
{
    QColor inside = mark.color;
    inside.setAlpha(HIGHLIGHT_FILL_ALPHA);
    p.setPen(mark.fill == Fill::Highlight ? QPen(Qt::NoPen) : shape_pen(mark, cap));
    p.setBrush(mark.fill == Fill::Outline ? QBrush(Qt::NoBrush)
                                          : QBrush(mark.fill == Fill::Solid ? mark.color : inside));
}

void paint_rectangle(QPainter& p, const Mark& mark, const PaintContext&)
{
    set_box_paint(p, mark, Qt::SquareCap);
    p.drawRect(two_point_box(mark));
    p.setBrush(Qt::NoBrush);
}

void paint_ellipse(QPainter& p, const Mark& mark, const PaintContext&)
{
    set_box_paint(p, mark, Qt::RoundCap);
    p.drawEllipse(two_point_box(mark));
    p.setBrush(Qt::NoBrush);
}

QRectF box_bounds(const Mark& mark)
{
    return widened(two_point_box(mark), mark.width);
}

// A press inside an outlined box or ellipse picks it up as well as one on its line.
bool rectangle_hits(const Mark& mark, const QPointF& p, double reach)
{
    return two_point_box(mark).contains(p) || near_box_outline(p, two_point_box(mark), mark.width / 2.0 + reach);
}

bool ellipse_hits(const Mark& mark, const QPointF& p, double reach)
{
    const QRectF box = two_point_box(mark);
    const QPointF d = p - box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    const bool inside = rx > 0 && ry > 0 && (d.x() * d.x()) / (rx * rx) + (d.y() * d.y()) / (ry * ry) <= 1;
    return inside || near_ellipse_outline(p, box, mark.width / 2.0 + reach);
}

// ---- the cover ----

// Whole pixels of one opaque colour: nothing of what lies beneath can show through
// or be worked back from the result.
void paint_cover(QPainter& p, const Mark& mark, const PaintContext& context)
{
    QRectF box = box_pixels(mark.points[0], mark.points[1]);
    if (context.on_screen) {
        // A smoothly enlarged picture blends each pixel halfway to the next; a reduced
        // one averages into the surface pixel beside the box.
        const double grow = 0.5 + 2.0 / context.scale;
        box.adjust(-grow, -grow, grow, grow);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(box, COVER_COLOR);
    p.restore();
}

QRectF cover_bounds(const Mark& mark)
{
    // Both corner pixels belong to the cover, so corners (2,2) and (5,4) give 4 by 3. No pen is
    // drawn, so nothing is widened.
    return QRectF(box_pixels(mark.points[0], mark.points[1]));
}

bool cover_hits(const Mark& mark, const QPointF& p, double reach)
{
    // A cover is filled, so its whole inside counts as a hit, unlike the outlined shapes.
    return cover_bounds(mark).adjusted(-reach, -reach, reach, reach).contains(p);
}

// ---- the numbered step ----

QRectF step_bounds(const Mark& mark)
{
    return step_circle(mark.points[0], mark.width, mark.number).adjusted(-1, -1, 1, 1);
}

bool step_hits(const Mark& mark, const QPointF& p, double reach)
{
    return step_bounds(mark).adjusted(-reach, -reach, reach, reach).contains(p);
}

// A step is placed where the press was: a drag does not move it.
QPoint stays(const QPoint& start, const QPoint&, bool) { return start; }

// ---- the text ----

// A drag across sets the width the words wrap at; their first line stays where the
// press was.
QPoint wrap_end(const QPoint& start, const QPoint& now, bool) { return QPoint(now.x(), start.y()); }

void paint_step_mark(QPainter& p, const Mark& mark, const PaintContext&) { paint_step(p, mark); }
void paint_text_mark(QPainter& p, const Mark& mark, const PaintContext&) { paint_text(p, mark); }

// ---- nothing ----

void paint_nothing(QPainter&, const Mark&, const PaintContext&) {}
QRectF no_bounds(const Mark&) { return {}; }
bool hits_nothing(const Mark&, const QPointF&, double) { return false; }

QColor pen_color(const QColor& pen) { return pen; }
QColor highlighter_color(const QColor&) { return HIGHLIGHTER_COLOR; }
QColor no_color(const QColor&) { return QColor(0, 0, 0, 0); }
QColor cover_color(const QColor&) { return COVER_COLOR; }
int pen_width(const MarkWidths& w) { return w.pen; }
int eraser_width(const MarkWidths& w) { return w.eraser; }
int shape_width_of(const MarkWidths& w) { return w.shape; }
int text_width(const MarkWidths& w) { return w.text; }
int no_width(const MarkWidths&) { return 0; }
QPoint as_is(const QPoint&, const QPoint& now, bool) { return now; }

const ToolRow ROWS[] = {
    {Tool::None, Form::Ends, false, false, no_color, no_width, as_is, paint_nothing, no_bounds, hits_nothing},
    {Tool::Pen, Form::Freehand, false, false, pen_color, pen_width, as_is, paint_freehand, freehand_bounds,
     freehand_hits},
    {Tool::Highlighter, Form::Freehand, false, false, highlighter_color, pen_width, as_is, paint_freehand,
     freehand_bounds, freehand_hits},
    {Tool::Eraser, Form::Freehand, false, false, no_color, eraser_width, as_is, paint_freehand,
     freehand_bounds, freehand_hits},
    {Tool::Arrow, Form::Ends, true, true, pen_color, shape_width_of, line_end, paint_arrow, arrow_bounds,
     arrow_hits},
    {Tool::Line, Form::Ends, true, true, pen_color, shape_width_of, line_end, paint_line, line_bounds,
     line_hits},
    {Tool::Rectangle, Form::Box, true, true, pen_color, shape_width_of, box_end, paint_rectangle, box_bounds,
     rectangle_hits},
    {Tool::Ellipse, Form::Box, true, true, pen_color, shape_width_of, box_end, paint_ellipse, box_bounds,
     ellipse_hits},
    {Tool::Cover, Form::Box, true, false, cover_color, no_width, box_end, paint_cover, cover_bounds,
     cover_hits},
    {Tool::Number, Form::Placed, true, true, pen_color, text_width, stays, paint_step_mark, step_bounds,
     step_hits},
    {Tool::Text, Form::Placed, true, true, pen_color, text_width, wrap_end, paint_text_mark, text_bounds,
     text_hits},
};

}  // namespace

void paint_stroke_path(QPainter& painter, Tool tool, const QColor& color, int width,
                       const QPainterPath& path, const QBrush& cleared)
{
    if (path.isEmpty())
        return;
    switch (tool) {
    case Tool::Pen:
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        break;
    case Tool::Highlighter:
        painter.setPen(QPen(color, width * HIGHLIGHTER_WIDTH_FACTOR, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPath(path);
        break;
    case Tool::Eraser:
        // Clears to nothing whatever lies beneath, at its place in the order of marks.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(QPen(cleared, width));
        painter.drawPath(path);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    default:
        break;
    }
}

const ToolRow& tool_row(Tool tool)
{
    for (const ToolRow& row : ROWS)
        if (row.tool == tool)
            return row;
    // A tool without a row behaves like Tool::None, so callers need no null check.
    return ROWS[0];
}

StyleKinds style_kinds(Tool tool)
{
    const ToolRow& row = tool_row(tool);
    if (row.tool == Tool::None)
        return {false, false, false, false};
    const bool box_shape = tool == Tool::Rectangle || tool == Tool::Ellipse;
    return {row.form == Form::Freehand || row.form == Form::Ends || box_shape, row.form == Form::Placed,
            box_shape, row.recolourable || tool == Tool::Pen};
}

bool mark_is_whole(const Mark& mark)
{
    const ToolRow& row = tool_row(mark.tool);
    if (row.tool == Tool::None || mark.points.size() < 2)
        return false;
    const QPoint d = mark.points[1] - mark.points[0];
    switch (row.form) {
    case Form::Freehand:
        return true;
    case Form::Ends:
        return !d.isNull();
    case Form::Box:
        return d.x() != 0 && d.y() != 0;
    case Form::Placed:
        return mark.number > 0 || !mark.text.isEmpty();
    }
    return false;
}

QRectF mark_bounds(const Mark& mark)
{
    return mark.points.size() < 2 ? QRectF() : tool_row(mark.tool).bounds(mark);
}

bool mark_hits(const Mark& mark, const QPointF& p, double reach)
{
    return mark.points.size() >= 2 && tool_row(mark.tool).hits(mark, p, reach);
}

void paint_mark(QPainter& p, const Mark& mark, const PaintContext& context)
{
    if (mark.points.size() >= 2)
        tool_row(mark.tool).paint(p, mark, context);
}

QVector<QPoint> mark_handles(const Mark& mark)
{
    const ToolRow& row = tool_row(mark.tool);
    if (!row.selectable || mark.points.size() < 2 || row.form == Form::Placed)
        return {};
    return row.form == Form::Box ? box_handles(mark.points[0], mark.points[1])
                                 : QVector<QPoint>{mark.points[0], mark.points[1]};
}

Qt::CursorShape handle_cursor(const Mark& mark, int handle)
{
    const QVector<QPoint> handles = mark_handles(mark);
    if (handle < 0 || handle >= handles.size())
        return Qt::ArrowCursor;
    const QPointF d = QPointF(handles[handle]) - QPointF(mark.points[0] + mark.points[1]) / 2;
    const double ax = std::abs(d.x()), ay = std::abs(d.y());
    const double tan_22_5 = 0.4142;  // nearer an axis than a diagonal
    if (ay <= ax * tan_22_5)
        return Qt::SizeHorCursor;
    if (ax <= ay * tan_22_5)
        return Qt::SizeVerCursor;
    return (d.x() > 0) == (d.y() > 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

Mark mark_with_handle(const Mark& mark, int handle, const QPoint& p)
{
    Mark changed = mark;
    if (tool_row(mark.tool).form == Form::Box)
        changed.points = box_with_handle(mark.points[0], mark.points[1], handle, p);
    else if (handle == 0 || handle == 1)
        changed.points[handle] = p;
    return changed;
}

Mark mark_moved(const Mark& mark, const QPoint& by)
{
    Mark moved = mark;
    // Iterating over the copy's own points detaches it from the shared QVector data, so the
    // original mark stays where it was.
    for (QPoint& p : moved.points)
        p += by;
    return moved;
}
