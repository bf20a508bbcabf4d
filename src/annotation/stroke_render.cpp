// Drawing marks on screen and burning them into the flattened image.
#include "annotation/annotation_canvas.h"
#include "common/geometry.h"
#include "platform/memory.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void AnnotationCanvas::_draw_stroke(QPainter& painter, const Stroke& stroke, const PaintContext& context)
{
    paint_mark(painter, stroke, context);
}

void AnnotationCanvas::_draw_annotations(QPainter& painter, const PaintContext& context) const
{
    for (const Stroke& stroke : _annotations)
        _draw_stroke(painter, stroke, context);
}

QPixmap AnnotationCanvas::get_annotated_image() const
{
    if (!_snip_pixmap)
        return QPixmap();
    // A picture with nothing see-through in it (no transparent outside, no eraser
    // track) is flattened opaque: Qt hands an opaque one on as it is, where it would
    // copy a see-through one whose pixels all turn out opaque into fresh memory. Then
    // the memory is kept from one copy or save to the next.
    const bool see_through = _snip_pixmap->hasAlphaChannel() ||
                             std::any_of(_annotations.begin(), _annotations.end(),
                                         [](const Stroke& s) { return s.tool == Tool::Eraser; });
    QImage& result = _flattened.free_image(
        _snip_pixmap->size(), see_through ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (see_through)
        result.fill(Qt::transparent);
    QPainter painter(&result);  // no antialiasing: hard edges in the passed-on image
    painter.drawPixmap(0, 0, *_snip_pixmap);
    PaintContext context;
    context.below = &result;
    _draw_annotations(painter, context);
    painter.end();
    return QPixmap::fromImage(result);  // shares the kept memory
}
