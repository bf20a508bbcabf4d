#pragma once
// Pure geometry of the snip overlay. Unless a name says "device", positions and
// rectangles are overlay widget coordinates (logical pixels).
#include <QBitmap>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <optional>

class QFontMetrics;

// Rectangle spanned by the press and the latest pointer position; plain differences,
// so the far corner's column and row lie just outside. Empty while either is unset.
QRect selection_rect(const std::optional<QPoint>& start, const std::optional<QPoint>& end);

// Top-left of the size label's text (x) and its baseline box top (y) for a selection r
// whose label text measures text_size: above the selection, or below when r.top <= 35.
QPoint dimension_label_origin(const QRect& r, const QSize& text_size);

// The size label of a selection r: its text, the rounded box behind it and the
// origin of the text's baseline, for text measured with metrics.
struct DimensionLabel {
    QString text;
    QRect box;
    QPoint baseline;
};
QFont dimension_label_font();
DimensionLabel dimension_label(const QRect& r, const QFontMetrics& metrics);

// The 3 x 3 window-grid cell under pos on a screen of screen_size.
QRect grid_cell(const QPoint& pos, const QSize& screen_size);

// The 400 x 300 region centred on a click when no cell is highlighted.
QRect fallback_region(const QPoint& pos);

// Bounding box of a free-form outline, plain differences.
QRect outline_bounds(const QVector<QPoint>& points);

// The device pixels dragged over between two exact pointer positions (overlay
// coordinates, as the pointer reported them) on a picture of ratio dpr: the device
// pixels the two positions fall on, as plain differences like selection_rect.
QRect device_selection(const QPointF& start, const QPointF& end, qreal dpr);

// Logical rectangle to the device pixels of a picture with ratio dpr: every
// physical pixel touched by the logical rectangle is included.
QRect to_device_rect(const QRect& logical, qreal dpr);

// The mask that leaves a closed outline's inside opaque and its outside transparent,
// over cut: the device pixels (ratio dpr) of the picture the outline's snip is cut
// from. The outline is closed from its last point to its first, filled odd-even.
QBitmap outline_mask(const QVector<QPoint>& outline, qreal dpr, const QRect& cut);

// Whether the loupe shows (Z), as kept between runs in the settings file at path;
// false (and a line in the trace) where it cannot be kept.
bool load_loupe_choice(const QString& path);
bool save_loupe_choice(bool on, const QString& path);
// The same, read from the file once and kept: what each capture asks.
bool remembered_loupe_choice(const QString& path);

// The loupe: the frozen picture round the pointer, LOUPE_SPAN device pixels a side,
// each shown LOUPE_ZOOM overlay pixels wide, with the pointer's place below.
constexpr int LOUPE_SPAN = 15;
constexpr int LOUPE_ZOOM = 8;
// Overlay coordinates: where the loupe's picture goes for a pointer at p on an
// overlay of overlay_size: below and right of it, or on the other side of it near
// an edge, never over the point itself.
QRect loupe_box(const QPointF& p, const QSize& overlay_size);
// The device pixels it shows: LOUPE_SPAN a side, centred on the one under p.
QRect loupe_source(const QPointF& p, qreal dpr);
