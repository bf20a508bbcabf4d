// The kept layer of finished marks: built whole when the snip or the canvas's size
// changes, and otherwise brought along change by change, repainting only the area a
// change touched. The mark on top, while the user drags it, is lifted off: the layer
// then holds what lies under it, kept for undo and redo of that drag as well.
#include "annotation/annotation_canvas.h"

#include "common/theme.h"

#include <QPainter>
#include <QTimer>

namespace {

// Qt rasterises a wide one-segment line with square ends its own way, and a clip
// that cuts it changes its antialiased edge: such a mark must be drawn uncut.
bool needs_drawing_whole(const Mark& mark)
{
    return mark.tool == Tool::Eraser && mark.points.size() == 2;
}

}  // namespace

bool AnnotationCanvas::_layer_fits() const
{
    const qreal dpr = devicePixelRatioF();
    const auto fit = _snip_fit();
    return !_finished.isNull() && _finished.size() == window()->size() * dpr &&
           _finished.devicePixelRatio() == dpr && _finished_offset == mapTo(window(), QPoint(0, 0)) &&
           _finished_canvas_size == size() && _snip_pixmap &&
           _finished_snip_key == _snip_pixmap->cacheKey() && fit && _finished_picture == fit->rect &&
           _finished_scale == fit->scale;
}

const QImage& AnnotationCanvas::_finished_layer()
{
    const bool fits = _layer_fits();
    if (fits && (_lifted || _finished_serial == _marks_serial))
        return _lifted ? _below : _finished;
    // Painted on a surface shaped like the window's own, at the canvas's place in it:
    // Qt clips lines against the whole surface, and a smaller one would round the
    // antialiased edges of strokes leaving the canvas differently.
    const qreal dpr = devicePixelRatioF();
    _finished = QImage(window()->size() * dpr, QImage::Format_RGB32);
    _finished.setDevicePixelRatio(dpr);
    _finished_offset = mapTo(window(), QPoint(0, 0));
    _finished_canvas_size = size();
    _finished_snip_key = _snip_pixmap->cacheKey();
    _finished_picture = _snip_fit()->rect;
    _finished_scale = _snip_fit()->scale;
    _lifted.reset();
    _above = QImage();
    _below_for.reset();
    _inexact = QRegion();
    _compose(_finished, rect(), _annotations.size());
    _finished_serial = _marks_serial;
    return _finished;
}

void AnnotationCanvas::_marks_changed(const QRectF& image_area, bool at_end)
{
    _forget_split();
    _bring_along(_canvas_area(image_area), at_end);
}

// Canvas pixels.
void AnnotationCanvas::_bring_along(const QRect& area, bool at_end)
{
    const bool layer_was_current = _finished_serial == _marks_serial;
    ++_marks_serial;
    if (_cached_painting && layer_was_current && _layer_fits() && _snip_fit() && !_lifted) {
        // The layer matched the marks before this change: bring just this part along.
        if (at_end)
            _draw_marks(_finished, area, _annotations.size() - 1, _annotations.size());
        else
            _compose(_finished, area, _annotations.size());
        _finished_serial = _marks_serial;
    }
    update(_cached_painting ? area : rect());
}

void AnnotationCanvas::_forget_split()
{
    _below_for.reset();
    if (!_lifted)
        _above = QImage();
}

// Canvas pixels until the transform; image pixels after it. The area of target
// made anew from the snip and the first count marks that reach into it, in their
// order: the eraser's tracks clear what lies under them there as they do everywhere.
void AnnotationCanvas::_compose(QImage& target, const QRect& area, int count)
{
    const QRect part = area & rect();
    bool cut = false;  // a mark that must be drawn uncut crosses the area's edge
    for (int i = 0; i < count && !cut; ++i) {
        if (!needs_drawing_whole(_annotations[i]))
            continue;
        const QRect reach = _canvas_area(_document.bounds(i));
        cut = reach.intersects(part) && !part.contains(reach);
    }
    if (cut && part != rect()) {
        // Drawn whole on a scratch surface shaped like the layer; only the area is taken.
        if (_scratch.size() != target.size() || _scratch.devicePixelRatio() != target.devicePixelRatio()) {
            _scratch = QImage(target.size(), target.format());
            _scratch.setDevicePixelRatio(target.devicePixelRatio());
        }
        _compose(_scratch, rect(), count);
        _copy_area(target, _scratch, part);
        return;
    }
    const auto fit = _snip_fit();
    QPainter p(&target);
    p.translate(_finished_offset);
    p.setClipRect(part);
    p.fillRect(part, QColor(CREAM_CANVAS));
    p.setClipRect(part & _picture_rect(*fit));
    if (_snip_pixmap->hasAlphaChannel())  // its see-through outside on the checkerboard
        p.fillRect(part, checker_brush(p.worldTransform(), _finished_offset));
    _draw_picture(p, *fit, false);
    p.end();
    _draw_marks(target, part, 0, count);
}

void AnnotationCanvas::_draw_marks(QImage& target, const QRect& area, int from, int to)
{
    const auto fit = _snip_fit();
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(_finished_offset);
    p.setClipRect(area & rect() & _picture_rect(*fit));
    p.translate(fit->rect.topLeft());
    p.scale(fit->scale, fit->scale);
    PaintContext context = _screen_context(p, _finished_offset, *fit);
    context.below = &target;
    // In image pixels, one cheap test a mark: only those that reach the area are drawn.
    const QRectF reach = _image_area(area);
    const QVector<QRectF>& bounds = _document.all_bounds();
    for (int i = from; i < to; ++i)
        if (bounds[i].intersects(reach))
            paint_mark(p, _annotations[i], context);
    p.end();
}

// Canvas pixels.
void AnnotationCanvas::_copy_area(QImage& target, const QImage& source, const QRect& area)
{
    QPainter copy(&target);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.translate(_finished_offset);
    const qreal dpr = source.devicePixelRatio();
    const QRect at = area.translated(_finished_offset);
    copy.drawImage(QRectF(area), source, QRectF(QPointF(at.topLeft()) * dpr, QSizeF(at.size()) * dpr));
    copy.end();
}

void AnnotationCanvas::_lift(int index)
{
    // Over a layer that holds every mark as it is now.
    if (!_cached_painting || !_layer_fits() || _finished_serial != _marks_serial || !_snip_fit())
        return;
    if (index != _annotations.size() - 1) {
        _lift_from_under(index);
        return;
    }
    if (_below_for != index) {
        _below = _finished.copy();
        _below.setDevicePixelRatio(_finished.devicePixelRatio());
        _compose(_below, _canvas_area(_document.bounds(index)), index);
        _below_for = index;
    }
    _lifted = index;
    _lifted_from = _annotations[index];
}

// A mark under others is dragged over what lies below it and under what lies above
// it, each made as the drag first reaches a part of the canvas: a frame then costs
// the same however many marks there are. (Laid over one another, translucent edges
// may round a level apart from a fresh frame; the release draws the area afresh.)
void AnnotationCanvas::_lift_from_under(int index)
{
    if (_below_for == index && !_above.isNull()) {  // kept since its last drag
        _lifted = index;
        _lifted_from = _annotations[index];
        return;
    }
    _below = QImage(_finished.size(), _finished.format());
    _below.setDevicePixelRatio(_finished.devicePixelRatio());
    _above = QImage(_finished.size(), QImage::Format_ARGB32_Premultiplied);
    _above.setDevicePixelRatio(_finished.devicePixelRatio());
    _lifted_ready = QRegion();
    _below_for.reset();
    _lifted = index;
    _lifted_from = _annotations[index];
}

// Canvas pixels.
void AnnotationCanvas::_ready_under(int i, const QRect& area)
{
    const QRegion missing = QRegion(area & rect()) - _lifted_ready;
    for (const QRect& part : missing) {
        _compose(_below, part, i);
        QPainter clear(&_above);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.translate(_finished_offset);
        clear.fillRect(part, Qt::transparent);
        clear.end();
        _draw_marks(_above, part, i + 1, _annotations.size());
    }
    _lifted_ready |= missing;
}

bool AnnotationCanvas::_lifted_from_under() const
{
    return _lifted && !_above.isNull();
}

void AnnotationCanvas::_land()
{
    if (!_lifted)
        return;
    const int i = *_lifted;
    if (_lifted_from_under()) {
        _lifted.reset();
        update(_lifted_ready);  // every place the drag showed it, from the exact layer
        // The layer still holds the marks as the press found them: drawn afresh where
        // the mark was and is, unless it stayed where it was.
        if (_annotations[i] != _lifted_from)
            _bring_along(_canvas_area(mark_bounds(_lifted_from) | mark_bounds(_annotations[i])));
        else
            update(_canvas_area(mark_bounds(_lifted_from)));
        _below_for = i;  // what lies under and over it still holds, for undo and redo
        return;
    }
    _lifted.reset();
    if (!_layer_fits() || _finished_serial != _marks_serial) {
        _below_for.reset();
        ++_marks_serial;
        return;  // the next paint builds the layer whole
    }
    _put_back(i, mark_bounds(_lifted_from) | mark_bounds(_annotations[i]));
}

// The layer's area made of what lies under mark i (kept since it was lifted) and
// the mark as it is now.
void AnnotationCanvas::_put_back(int i, const QRectF& image_area)
{
    const QRect area = _canvas_area(image_area) & rect();
    _copy_area(_finished, _below, area);
    _draw_marks(_finished, rect(), i, i + 1);
    _finished_serial = ++_marks_serial;
    update(area);
}

void AnnotationCanvas::hideEvent(QHideEvent* event)
{
    // Nothing kept for a quick undo stays while the window is away.
    if (!_lifted) {
        _forget_split();
        _below = QImage();
    }
    QWidget::hideEvent(event);
}

bool AnnotationCanvas::_walked_over_below(const MarkChange& edit)
{
    // A change to the mark that was last lifted (an undo or redo of its drag): what
    // lies under it, and over it, is kept, so only the mark is drawn again.
    const int i = edit.index;
    if (!_cached_painting || !_below_for || *_below_for != i || !edit.before || !edit.after ||
        !_layer_fits() || _finished_serial != _marks_serial)
        return false;
    const QRectF area = mark_bounds(*edit.before) | mark_bounds(*edit.after);
    if (i == _annotations.size() - 1)
        _put_back(i, area);
    else if (_walking && !_above.isNull())  // a pause makes it exact; other edits are at once
        _put_between(i, area);
    else
        return false;
    return true;
}

// The layer's area made of what lies under mark i, the mark as it is now, and what
// lies over it: within a level of a fresh frame where translucent edges overlap,
// and drawn afresh once the user pauses.
void AnnotationCanvas::_put_between(int i, const QRectF& image_area)
{
    const QRect area = _canvas_area(image_area) & rect();
    _ready_under(i, area);
    _copy_area(_finished, _below, area);
    _draw_marks(_finished, area, i, i + 1);
    QPainter over(&_finished);
    over.translate(_finished_offset);
    over.setClipRect(area);
    const qreal dpr = _above.devicePixelRatio();
    over.drawImage(QRectF(rect()), _above, QRectF(_finished_offset * dpr, size() * dpr));
    over.end();
    _finished_serial = ++_marks_serial;
    update(area);
    _inexact |= area;
    _exact_later->start();
}

void AnnotationCanvas::_make_exact()
{
    if (_lifted) {
        _exact_later->start();  // after the drag under way
        return;
    }
    if (_cached_painting && _finished_serial == _marks_serial && _layer_fits() && _snip_fit())
        for (const QRect& part : _inexact) {
            _compose(_finished, part, _annotations.size());
            update(part);
        }
    _inexact = QRegion();
}
