// Free-form snips: the outline preview and the masked hand-off.
#include "app/theme.h"
#include "capture/overlay_geometry.h"
#include "capture/snip_overlay.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

// Outline in overlay coordinates, left open.
void SnipOverlay::_draw_outline_preview(QPainter& p)
{
    QPainterPath path;
    path.moveTo(_freeform_path.first());
    for (int i = 1; i < _freeform_path.size(); ++i)
        path.lineTo(_freeform_path[i]);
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
    if (_freeform_path.size() < 3) {
        close();
        return;
    }
    const QRect bounds = outline_bounds(_freeform_path);  // overlay coordinates
    if (bounds.width() < 3 || bounds.height() < 3 || !_screen_pixmap) {
        close();
        return;
    }

    // The mask is drawn in the picture's device pixels over the whole bounding box,
    // then cut exactly as the copy is, so it always matches the snip's size.
    const qreal dpr = _screen_pixmap->devicePixelRatio();
    const QRect device_box = to_device_rect(bounds, dpr);
    const QRect cut = _device_cut(bounds);
    if (cut.isEmpty()) {
        close();
        return;
    }
    QPixmap mask_source(device_box.size());
    mask_source.fill(Qt::transparent);
    QPainter painter(&mask_source);
    painter.setRenderHint(QPainter::Antialiasing);
    if (dpr != 1.0) {
        painter.translate(bounds.x() * dpr - device_box.x(), bounds.y() * dpr - device_box.y());
        painter.scale(dpr, dpr);
    }
    QPainterPath path;
    path.moveTo(_freeform_path.first() - bounds.topLeft());
    for (int i = 1; i < _freeform_path.size(); ++i)
        path.lineTo(_freeform_path[i] - bounds.topLeft());
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.end();

    QPixmap snip = _screen_pixmap->copy(cut);
    snip.setDevicePixelRatio(1.0);
    const QPixmap cut_mask = mask_source.copy(cut.translated(-device_box.topLeft()));
    snip.setMask(cut_mask.mask());
    emit snip_taken(snip);
    close();
}
