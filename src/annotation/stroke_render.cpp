// Drawing marks on screen and burning them into the flattened image.
#include "annotation/annotation_canvas.h"
#include "common/geometry.h"
#include "platform/memory.h"

#include <QPainter>
#include <QPainterPath>

void AnnotationCanvas::_draw_stroke(QPainter& painter, const Stroke& stroke)
{
    paint_mark(painter, stroke);
}

void AnnotationCanvas::_draw_stroke_path(QPainter& painter, Tool tool, const QColor& color,
                                         int width, const QPainterPath& path)
{
    paint_stroke_path(painter, tool, color, width, path);
}

void AnnotationCanvas::_draw_annotations(QPainter& painter) const
{
    for (const Stroke& stroke : _annotations)
        _draw_stroke(painter, stroke);
}

QPixmap AnnotationCanvas::get_annotated_image() const
{
    if (!_snip_pixmap)
        return QPixmap();
    // Flattened at every copy and save: fresh memory, on large pages, is cheaper
    // than the painting itself.
    QImage result = image_on_large_pages(_snip_pixmap->size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);  // no antialiasing: hard edges in the passed-on image
    painter.drawPixmap(0, 0, *_snip_pixmap);
    _draw_annotations(painter);
    painter.end();
    return QPixmap::fromImage(std::move(result));
}
