// Re-framing the snip on the frozen picture it was cut from: the picture round the
// snip, dimmed outside the frame the user pulls by its eight handles (or moves a
// side of with the arrow keys), applied as one edit or left as it was.
#include "annotation/annotation_canvas.h"

#include "common/theme.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int HANDLE_REACH = 10;  // canvas pixels round a handle that pick it
constexpr int SIDE_REACH = 6;     // and round a side
constexpr char REFRAME_HINT[] = "Intro: aplicar  ·  Esc: dejarlo como estaba";
}  // namespace

bool AnnotationCanvas::start_reframing()
{
    if (!_snip_pixmap || _reframed())
        return false;
    end_typing();
    if (_drag())
        _drop_selected();
    _select(std::nullopt);
    const Surroundings& around = _document.surroundings();
    _gesture = Reframing{around.frame(), reframe_view(around.frame(), around.size())};
    _reframed()->pointer = mapFromGlobal(QCursor::pos());
    setFocus(Qt::OtherFocusReason);
    update();
    return true;
}

bool AnnotationCanvas::apply_reframing()
{
    const Reframing* r = _reframed();
    if (!r)
        return false;
    const QRect frame = r->frame;
    _idle();
    setCursor(_tool_cursor());
    update();
    if (!_document.reframe(frame))
        return false;
    emit annotation_changed();
    return true;
}

void AnnotationCanvas::cancel_reframing()
{
    if (!_reframed())
        return;
    _idle();
    setCursor(_tool_cursor());
    update();
}

std::optional<QRect> AnnotationCanvas::reframing_frame() const
{
    const Reframing* r = _reframed();
    return r ? std::optional<QRect>(r->frame) : std::nullopt;
}

void AnnotationCanvas::pack_surroundings()
{
    // Only a picture larger than the snip is worth keeping packed; the snip's own
    // shares the snip's pixels.
    if (!_reframed() && _snip_pixmap && _document.surroundings().size() != _snip_pixmap->size())
        _document.surroundings().pack();
}

// The view (picture pixels) fitted into the canvas.
Fit AnnotationCanvas::_reframe_fit(const Reframing& r) const
{
    return fit_snip(r.view.size(), size()).value_or(Fit{rect(), 1.0});
}

// Canvas pixels to picture pixels, and back.
QPointF AnnotationCanvas::_on_picture(const Reframing& r, const QPointF& canvas) const
{
    const Fit fit = _reframe_fit(r);
    return QPointF(r.view.topLeft()) + (canvas - QPointF(fit.rect.topLeft())) / fit.scale;
}

QRectF AnnotationCanvas::_on_canvas(const Reframing& r, const QRect& picture) const
{
    const Fit fit = _reframe_fit(r);
    const QPointF at = QPointF(fit.rect.topLeft()) + QPointF(picture.topLeft() - r.view.topLeft()) * fit.scale;
    return QRectF(at, QSizeF(picture.size()) * fit.scale);
}

// The handle a press at canvas point p pulls: a handle near it, or the side it is on.
int AnnotationCanvas::_reframe_handle_at(const Reframing& r, const QPointF& p) const
{
    const QRectF shown = _on_canvas(r, r.frame);
    const QVector<QPoint> handles = frame_handles(r.frame);
    for (int i = 0; i < handles.size(); ++i) {
        const QPointF at = _on_canvas(r, QRect(handles[i], QSize(0, 0))).topLeft();
        if (std::abs(at.x() - p.x()) <= HANDLE_REACH && std::abs(at.y() - p.y()) <= HANDLE_REACH)
            return i;
    }
    const QRectF reach = shown.adjusted(-SIDE_REACH, -SIDE_REACH, SIDE_REACH, SIDE_REACH);
    if (!reach.contains(p) || shown.adjusted(SIDE_REACH, SIDE_REACH, -SIDE_REACH, -SIDE_REACH).contains(p))
        return -1;
    constexpr int HANDLE_OF_SIDE[4] = {7, 1, 3, 5};
    return HANDLE_OF_SIDE[nearest_side(shown, p)];
}

void AnnotationCanvas::_reframe_mouse(QMouseEvent* event)
{
    Reframing& r = *_reframed();
    const QPointF at = _on_picture(r, event->pos());
    r.pointer = event->pos();
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        r.handle = _reframe_handle_at(r, event->pos());
        r.pressed_at = at.toPoint();
        r.frame_at_press = r.frame;
    } else if (event->type() == QEvent::MouseMove && r.handle >= 0) {
        const QRect within = r.view & QRect(QPoint(0, 0), _document.surroundings().size());
        r.frame = frame_dragged(r.frame_at_press, r.handle, at.toPoint() - r.pressed_at, within);
        update();
    } else if (event->type() == QEvent::MouseButtonRelease && r.handle >= 0) {
        r.handle = -1;
        r.view = r.view | reframe_view(r.frame, _document.surroundings().size());  // room to go on
        update();
    }
    static const Qt::CursorShape SHAPES[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                              Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int over = r.handle >= 0 ? r.handle : _reframe_handle_at(r, event->pos());
    setCursor(over >= 0 ? SHAPES[over] : Qt::ArrowCursor);
}

bool AnnotationCanvas::_reframe_key(QKeyEvent* event)
{
    Reframing& r = *_reframed();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        apply_reframing();
        return true;
    }
    if (key == Qt::Key_Escape) {
        cancel_reframing();
        return true;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    int by = 0;
    bool across = false;  // the key moves a left or right side
    switch (key) {
    case Qt::Key_Left: by = -step; across = true; break;
    case Qt::Key_Right: by = step; across = true; break;
    case Qt::Key_Up: by = -step; break;
    case Qt::Key_Down: by = step; break;
    default: return false;
    }
    // The side under the pointer, if the key moves its way.
    const int side = nearest_side(_on_canvas(r, r.frame), r.pointer);
    if ((side == 0 || side == 2) == across) {
        r.frame = frame_side_moved(r.frame, side, by, QRect(QPoint(0, 0), _document.surroundings().size()));
        r.view = r.view | reframe_view(r.frame, _document.surroundings().size());
        update();
    }
    return true;
}

// Canvas pixels until the transform; the picture's pixels, then the snip's, after it.
void AnnotationCanvas::_paint_reframing(QPainter& p, const Reframing& r)
{
    const Fit fit = _reframe_fit(r);
    p.fillRect(rect(), QColor(CREAM_CANVAS));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(fit.rect);
    p.drawPixmap(QRectF(fit.rect), _document.surroundings().picture(), QRectF(r.view));
    // The marks where they lie on the picture: the snip's corner is the frame's.
    p.translate(fit.rect.topLeft());
    p.scale(fit.scale, fit.scale);
    p.translate(_document.surroundings().frame().topLeft() - r.view.topLeft());
    const PaintContext context = _screen_context(p, QPoint(), fit);
    for (const Mark& mark : _annotations)
        paint_mark(p, mark, context);
    p.restore();

    const QRectF shown = _on_canvas(r, r.frame);
    const QRegion outside = QRegion(fit.rect) - QRegion(shown.toAlignedRect());
    for (const QRect& part : outside)
        p.fillRect(part, QColor(0, 0, 0, 100));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(FLAT_ACCENT_BG), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(shown.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(FLAT_ACCENT_BG), 1));
    p.setBrush(QColor(FLAT_BG));
    for (const QPoint& handle : frame_handles(r.frame)) {
        const QPoint centre = _on_canvas(r, QRect(handle, QSize(0, 0))).topLeft().toPoint();
        p.drawRect(QRect(centre.x() - HANDLE_HALF, centre.y() - HANDLE_HALF, 2 * HANDLE_HALF, 2 * HANDLE_HALF));
    }
    p.restore();
    _paint_reframe_hint(p);
}

// Canvas pixels: what ends the mode, in a pill at the top left corner.
void AnnotationCanvas::_paint_reframe_hint(QPainter& p)
{
    const QString hint = QString::fromUtf8(REFRAME_HINT);
    paint_canvas_note(p, QRect(8, 8, QFontMetrics(canvas_note_font()).horizontalAdvance(hint) + 20, 26), hint);
}
