// Painting the overlay: the dimmed frozen picture, then what the mode marks on it.
#include "common/theme.h"
#include "capture/overlay_geometry.h"
#include "capture/snip_overlay.h"
#include "common/geometry.h"
#include "common/trace.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

void SnipOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!_screen_pixmap) {
        p.fillRect(event->rect(), palette().window());
        p.end();
        return;
    }
    const Mode& m = _mode();
    if (m.picture_undimmed && (this->*m.picture_undimmed)())
        p.drawPixmap(0, 0, *_screen_pixmap);
    else
        _draw_dimmed_picture(p, event->region());
    if (m.draw_marks)
        (this->*m.draw_marks)(p);
    if (!_notice.isEmpty())
        _draw_notice(p);
    if (loupe_shown())
        _draw_loupe(p);
    p.end();
    trace_step("overlay painted");
    _painted_marks = _marks_area();
    _painted_undimmed = _undimmed_area();
}

void SnipOverlay::_draw_dimmed_picture(QPainter& p, const QRegion& region)
{
    if (_cached_painting && !_screen_pixmap->hasAlphaChannel()) {
        // Only the parts being repainted, each dimmed as it is drawn: no screen-sized
        // copy to build before the first frame. Blending a solid colour computes
        // exactly what drawing the filled dim pixmap does.
        p.save();
        p.setClipRegion(region);
        p.drawPixmap(0, 0, *_screen_pixmap);
        for (const QRect& r : region)
            p.fillRect(r, QColor(0, 0, 0, 100));
        p.restore();
        return;
    }
    p.drawPixmap(0, 0, *_screen_pixmap);
    QPixmap dim(size());
    dim.fill(QColor(0, 0, 0, 100));
    p.drawPixmap(0, 0, dim);
}

void SnipOverlay::_draw_rect_marks(QPainter& p)
{
    if (!_selection.drawing)
        return;
    const QRect r = _get_selection_rect();
    _draw_undimmed(p, r, Qt::DashLine);
    _draw_dimensions(p, r);
}

void SnipOverlay::_draw_cell_marks(QPainter& p)
{
    if (_selection.highlighted_window_rect)
        _draw_undimmed(p, *_selection.highlighted_window_rect, Qt::SolidLine);
}

// r in overlay coordinates; the picture's source rectangle is in its device pixels.
void SnipOverlay::_draw_undimmed(QPainter& p, const QRect& r, Qt::PenStyle border)
{
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawPixmap(QRectF(r), *_screen_pixmap, scaled_rect(r, _screen_pixmap->devicePixelRatio()));
    p.setPen(QPen(QColor(OLIVE_ACCENT), 2, border));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void SnipOverlay::_draw_dimensions(QPainter& p, const QRect& r)
{
    const DimensionLabel label =
        dimension_label(r, QFontMetrics(dimension_label_font(), this));
    p.setFont(dimension_label_font());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(OLIVE_ACCENT));
    p.drawRoundedRect(label.box, 5, 5);
    p.setPen(Qt::white);
    p.drawText(label.baseline, label.text);
}

// Overlay coordinates: a box centred at the top, in the size label's colours.
void SnipOverlay::_draw_notice(QPainter& p)
{
    const QFontMetrics metrics(dimension_label_font(), this);
    const QSize box(metrics.horizontalAdvance(_notice) + 28, metrics.height() + 16);
    const QRect at(QPoint((width() - box.width()) / 2, 24), box);
    p.setFont(dimension_label_font());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(OLIVE_ACCENT));
    p.drawRoundedRect(at, 6, 6);
    p.setPen(Qt::white);
    p.drawText(at, Qt::AlignCenter, _notice);
}

// ---- what a pointer move repaints -------------------------------------------

namespace {
// The band a 2-px border drawn on r's edges covers, antialiasing included.
QRegion border_band(const QRect& r)
{
    constexpr int m = 3;
    return QRegion(r.adjusted(-m, -m, m, m)) - QRegion(r.adjusted(m, m, -m, -m));
}
}  // namespace

QRegion SnipOverlay::_rect_marks_area() const
{
    if (!_selection.drawing)
        return QRegion();
    const QRect r = _get_selection_rect();
    const DimensionLabel label = dimension_label(r, QFontMetrics(dimension_label_font(), this));
    return border_band(r) | QRegion(label.box.adjusted(-3, -3, 3, 3));
}

QRegion SnipOverlay::_cell_marks_area() const
{
    return _selection.highlighted_window_rect ? border_band(*_selection.highlighted_window_rect) : QRegion();
}

QRect SnipOverlay::_undimmed_area() const
{
    return _mode().undimmed_area ? (this->*_mode().undimmed_area)() : QRect();
}

QRegion SnipOverlay::_marks_area() const
{
    return (_mode().marks_area ? (this->*_mode().marks_area)() : QRegion()) | _loupe_area();
}

void SnipOverlay::_update_marks()
{
    if (!_cached_painting) {
        update();
        return;
    }
    const QRect undimmed = _undimmed_area();
    const QRegion changed =
        _painted_marks | _marks_area() | (QRegion(_painted_undimmed) ^ QRegion(undimmed));
    if (!changed.isEmpty())
        update(changed);
}
