#pragma once
#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QVector>
#include <QRect>
#include <QSize>
#include <optional>

class QPainter;

// Half a handle's side (canvas pixels): the white squares a picked-up mark, or a
// frame being pulled, shows at its corners.
constexpr int HANDLE_HALF = 4;

// Where the snip sits in the canvas: rectangle in canvas pixels, and canvas pixels per image pixel.
struct Fit {
    QRect rect;
    double scale;
};

// Fits a snip of snip_size (image pixels) into a canvas of canvas_size (canvas pixels),
// enlarging as well as shrinking; nothing when either size is empty.
std::optional<Fit> fit_snip(const QSize& snip_size, const QSize& canvas_size);

// Canvas pixels: where the scaled picture lies. Scaled in whole pixels with its
// aspect kept, it can fall a pixel (or, very wide or tall, a few) short of fit.rect.
QRect picture_rect(const Fit& fit, const QSize& snip_size);

// How transparent pixels show on the canvas: a light checkerboard in canvas pixels,
// anchored at the canvas's corner, for a painter whose world transform is world and
// on whose surface the canvas's corner lies at canvas_origin.
QBrush checker_brush(const QTransform& world, const QPoint& canvas_origin);

// Where an image point lands on the canvas (canvas pixels, unrounded).
QPointF image_to_canvas(const Fit& fit, const QPointF& image_point);

// The snip shown at scale (canvas pixels per image pixel) with its top left corner at
// origin (canvas pixels): on an axis where it is larger than the canvas it is kept
// covering it, where it is smaller it is centred.
Fit zoomed_fit(const QSize& snip_size, const QSize& canvas_size, double scale, const QPointF& origin);

// Canvas position to image coordinates under fit, truncated toward zero, not clamped.
QPoint canvas_to_image(const Fit& fit, const QPoint& canvas_pos);

// Canvas position to image coordinates, truncated toward zero and not clamped.
std::optional<QPoint> canvas_to_image(const QPoint& canvas_pos, const QSize& snip_size,
                                      const QSize& canvas_size);

// The parts of a polyline (image coordinates) that come within area: every run of
// segments touching it, each with one more segment on either side, as subpaths.
// Stroked in one operation, it covers the pixels inside area exactly as the whole
// polyline does, provided area was widened by the pen's reach.
QPainterPath near_runs(const QVector<QPoint>& points, const QRectF& area);

// A short note over the canvas (the zoom's figure, what ends re-framing): white
// words on an accent pill filling area (canvas pixels), in canvas_note_font.
QFont canvas_note_font();
void paint_canvas_note(QPainter& p, const QRect& area, const QString& text);

// Re-framing a snip on the picture it was cut from (picture pixels throughout).
// The eight handles of a frame, clockwise from its top left corner; each moves the
// sides it lies on. The sides: 0 left, 1 top, 2 right, 3 bottom.
QVector<QPoint> frame_handles(const QRect& frame);
// frame with handle moved by `by`, kept within `within` and at least a pixel wide
// and high (a side never passes the one across).
QRect frame_dragged(const QRect& frame, int handle, const QPoint& by, const QRect& within);
// frame with one side moved by `by` pixels (outward negative for left and top, as
// the axes run), kept as frame_dragged keeps it.
QRect frame_side_moved(const QRect& frame, int side, int by, const QRect& within);
// The side of frame nearest to p.
int nearest_side(const QRectF& frame, const QPointF& p);
// What the canvas shows round frame while it is re-framed: the frame with room to
// grow (a quarter of its size, at least 64 pixels, each way), within the picture.
QRect reframe_view(const QRect& frame, const QSize& picture_size);
