// Drawing strokes on screen and burning them into the flattened image.
#include "annotation/annotation_canvas.h"
#include "common/geometry.h"
#include "platform/memory.h"

#include <QPainter>
#include <QPainterPath>

void AnnotationCanvas::_draw_stroke(QPainter& painter, const Stroke& stroke)
{
    if (stroke.points.size() < 2)
        return;
    _draw_stroke_path(painter, stroke.tool, stroke.color, stroke.width,
                      polyline_path(stroke.points));
}

void AnnotationCanvas::_draw_stroke_path(QPainter& painter, Tool tool, const QColor& color,
                                         int width, const QPainterPath& path)
{
    if (path.isEmpty())
        return;
    switch (tool) {
    case TOOL_PEN:
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        break;
    case TOOL_HIGHLIGHTER:
        painter.setPen(QPen(color, width * HIGHLIGHTER_WIDTH_FACTOR, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPath(path);
        break;
    case TOOL_ERASER:
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(QPen(QBrush(Qt::transparent), width));
        painter.drawPath(path);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    default:
        break;
    }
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
