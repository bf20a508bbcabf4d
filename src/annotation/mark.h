#pragma once
// What a mark on a snip is and what each tool makes of the pointer: one row a tool.
// All geometry is in image coordinates; a painter passed in is already transformed
// into them.
#include "common/ids.h"

#include <QBrush>
#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

class QImage;
class QPainter;
class QPainterPath;

// One mark on the snip. The freehand tools (pen, highlighter, eraser) keep every
// pointer position in the order it came; a shape keeps its two ends (a line's or an
// arrow's, or two opposite corners of a box), a cover the two corners of its box,
// a numbered step its centre twice, its type height as its width, and its number;
// a text its first line's top left corner and the right end of its wrapping width
// on the same height (the corner again: no wrapping), its type height and its words.
struct Stroke {
    Tool tool;
    QColor color;
    int width;
    QVector<QPoint> points;
    int number = 0;  // a numbered step's
    QString text{};  // a text's; '\n' between its lines
    Fill fill = Fill::Outline;  // a box's or an ellipse's

    bool operator==(const Stroke& o) const
    {
        return tool == o.tool && color == o.color && width == o.width && points == o.points &&
               number == o.number && text == o.text && fill == o.fill;
    }
    bool operator!=(const Stroke& o) const { return !(*this == o); }
};
using Mark = Stroke;

// The pen's colour until the user picks another.
inline const QColor PEN_COLOR(13, 43, 82);
// The highlighter's translucent colour, and how many pen widths wide it draws.
inline const QColor HIGHLIGHTER_COLOR(26, 74, 138, 80);
constexpr int HIGHLIGHTER_WIDTH_FACTOR = 4;
// What a cover is filled with, whatever it hides and whatever the pen colour is.
inline const QColor COVER_COLOR(0, 0, 0, 255);

// The widths a mark can start with, in image pixels.
struct MarkWidths {
    int pen;     // pen and highlighter
    int eraser;
    int shape;   // shapes, after the snip's size (shape_width)
    int text;    // steps' and texts' type height, after the snip's size (text_size)
};

// What painting a mark may need beyond the mark itself. In the passed-on image a
// cleared pixel is transparent; on screen it shows as the checkerboard, and a cover
// reaches a little past its box so that the smoothly scaled picture cannot blend
// what it hides into the pixels beside it.
struct PaintContext {
    QBrush cleared{Qt::transparent};
    bool on_screen = false;
    double scale = 1.0;            // surface pixels an image pixel spans
    const QImage* below = nullptr;  // the surface painted so far, where it is an image
};

// What a mark keeps of the pointer: every position (a stroke), the two ends of the
// drag (a line, an arrow), two opposite corners (a box), or where it was placed (a
// step, a text: moved whole, never stretched by a handle).
enum class Form { Freehand, Ends, Box, Placed };

// How one tool behaves, from the press that starts a mark to its painting.
struct ToolRow {
    Tool tool;
    Form form;
    bool selectable;    // a press with no tool picks it up to move, resize or delete
    bool recolourable;  // a colour chosen while it is selected goes to it
    QColor (*color)(const QColor& pen);
    int (*width)(const MarkWidths& widths);
    // The second point of a drag from start to now; Shift held or not.
    QPoint (*drag_end)(const QPoint& start, const QPoint& now, bool shift);
    void (*paint)(QPainter& p, const Mark& mark, const PaintContext& context);
    // Every pixel the mark can touch, antialiasing aside.
    QRectF (*bounds)(const Mark& mark);
    // Whether a press at p, with reach to spare, lands on the mark.
    bool (*hits)(const Mark& mark, const QPointF& p, double reach);
};

// The row of a tool; Tool::None's makes nothing and paints nothing.
const ToolRow& tool_row(Tool tool);

// What of a tool's marks the user can choose: its line's width, its type's size, its
// fill, its colour.
struct StyleKinds {
    bool width;
    bool size;
    bool fill;
    bool colour;
};
StyleKinds style_kinds(Tool tool);

// A mark worth keeping: a stroke that moved, a shape whose ends differ, a box with
// an area, a placed mark that says something (a number, words).
bool mark_is_whole(const Mark& mark);

QRectF mark_bounds(const Mark& mark);
bool mark_hits(const Mark& mark, const QPointF& p, double reach);
void paint_mark(QPainter& p, const Mark& mark, const PaintContext& context = PaintContext());

// A freehand stroke's path (or part of it) drawn with its tool's pen: round for the
// pen and the highlighter, square and clearing to transparent for the eraser.
void paint_stroke_path(QPainter& painter, Tool tool, const QColor& color, int width,
                       const QPainterPath& path, const QBrush& cleared = QBrush(Qt::transparent));

// Where a selected mark shows its handles (a line's ends, a box's corners), and the
// mark after handle number handle is dragged to p.
QVector<QPoint> mark_handles(const Mark& mark);
// The pointer over handle number handle of mark: resize arrows along its pull.
Qt::CursorShape handle_cursor(const Mark& mark, int handle);
Mark mark_with_handle(const Mark& mark, int handle, const QPoint& p);
Mark mark_moved(const Mark& mark, const QPoint& by);
