#pragma once
#include <QBrush>
#include <QPainterPath>
#include <QPoint>
#include <QVector>
#include <QRect>
#include <QSize>
#include <optional>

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
