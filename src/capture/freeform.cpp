// Free-form snips: the outline as it is drawn, and the masked hand-off.
#include "common/theme.h"
#include "capture/overlay_geometry.h"
#include "capture/screen_grab.h"
#include "capture/snip_overlay.h"
#include "common/geometry.h"

#include <QPainter>

void SnipOverlay::_freeform_press(const QPointF& exact)
{
    _selection.freeform_path = {_on_screen(exact).toPoint()};
    _selection.drawing = true;
    update();
}

void SnipOverlay::_freeform_move(const QPointF& exact)
{
    if (!_selection.drawing)
        return;
    const QPoint pos = _on_screen(exact).toPoint();
    _selection.freeform_path.append(pos);
    // The picture turns dim with the second point; and Qt draws a one-segment
    // path with its own line rasterizer, so the third point redraws the first
    // segment slightly differently.
    if (!_cached_painting || _selection.freeform_path.size() <= 3) {
        update();
        return;
    }
    // Only the newest segment changes what is drawn, with its 3-px band.
    const QPoint a = _selection.freeform_path[_selection.freeform_path.size() - 2];
    update(QRect(a, pos).normalized().adjusted(-4, -4, 4, 4));
}

void SnipOverlay::_freeform_release()
{
    if (_selection.freeform_path.size() > 5)
        _take_snip_freeform();
    else
        close();
}

// Just after the press that starts an outline the picture still shows undimmed.
bool SnipOverlay::_freeform_first_point() const
{
    return _selection.drawing && _selection.freeform_path.size() == 1;
}

// Outline in overlay coordinates, left open.
void SnipOverlay::_draw_outline_preview(QPainter& p)
{
    if (!_selection.drawing || _selection.freeform_path.size() <= 1)
        return;
    const QPainterPath path = polyline_path(_selection.freeform_path);
    p.setBrush(Qt::NoBrush);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor(Qt::transparent), 3));
    p.drawPath(path);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(OLIVE_ACCENT), 2, Qt::SolidLine));
    p.drawPath(path);
}

void SnipOverlay::_take_snip_freeform()
{
    const QRect bounds = outline_bounds(_selection.freeform_path);  // overlay coordinates
    const QRect cut = _screen_pixmap ? _device_cut(bounds) : QRect();
    if (bounds.width() < 3 || bounds.height() < 3 || cut.isEmpty()) {
        close();
        return;
    }
    QPixmap snip = as_snip(_screen_pixmap->copy(cut));
    snip.setMask(outline_mask(_selection.freeform_path, _screen_pixmap->devicePixelRatio(), cut));
    emit snip_taken(snip);
    close();
}
