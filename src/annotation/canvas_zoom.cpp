// Seeing the snip at another size than fitted: at its own pixels, larger or smaller
// about the pointer, moved with the middle button or the wheel when it is larger
// than the canvas, with the figure shown for a moment in a corner.
#include "annotation/annotation_canvas.h"

#include "common/theme.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Snip pixels per device pixel the zoom stays between, and the factor of one step.
constexpr double LEAST_ZOOM = 0.25;
constexpr double MOST_ZOOM = 8.0;
constexpr double ZOOM_STEP = 1.25;
constexpr int ZOOM_NOTE_MS = 1200;
// What one notch of the wheel moves a zoomed snip by, canvas pixels.
constexpr int WHEEL_SCROLL = 60;
}  // namespace

std::optional<int> AnnotationCanvas::zoom_percent() const
{
    if (!_zoom)
        return std::nullopt;
    return int(std::lround(*_zoom * devicePixelRatioF() * 100));
}

void AnnotationCanvas::zoom_to_fit()
{
    if (!_snip_pixmap)
        return;
    _zoom.reset();  // the layer, made for another fit, is made again at the next paint
    _zoom_note->start(ZOOM_NOTE_MS);
    update();
}

void AnnotationCanvas::zoom_actual_size()
{
    _set_zoom(1.0 / devicePixelRatioF(), _pointer_on_canvas().value_or(rect().center()));
}

void AnnotationCanvas::zoom_by(int steps, std::optional<QPoint> about)
{
    const auto fit = _snip_fit();
    if (!fit || steps == 0)
        return;
    const double dpr = devicePixelRatioF();
    const double scale =
        std::clamp(fit->scale * std::pow(ZOOM_STEP, steps), LEAST_ZOOM / dpr, MOST_ZOOM / dpr);
    _set_zoom(scale, about ? QPointF(*about) : QPointF(_pointer_on_canvas().value_or(rect().center())));
}

// Canvas pixels: the image point under about stays under it.
void AnnotationCanvas::_set_zoom(double scale, const QPointF& about)
{
    const auto fit = _snip_fit();
    if (!fit)
        return;
    const QPointF image_point = (about - QPointF(fit->rect.topLeft())) / fit->scale;
    _zoom = scale;
    _zoom_origin = about - image_point * scale;
    _place_zoomed(QPointF());
    _zoom_note->start(ZOOM_NOTE_MS);
}

std::optional<QPoint> AnnotationCanvas::_pointer_on_canvas() const
{
    const QPoint at = mapFromGlobal(QCursor::pos());
    return rect().contains(at) ? std::optional<QPoint>(at) : std::nullopt;
}

bool AnnotationCanvas::_pan(QMouseEvent* event)
{
    // Only from rest: a mark being drawn, moved or typed keeps the pointer.
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::MiddleButton && _zoom &&
        std::holds_alternative<Idle>(_gesture)) {
        _gesture = Panning{event->pos()};
        setCursor(Qt::ClosedHandCursor);
        return true;
    }
    Panning* pan = std::get_if<Panning>(&_gesture);
    if (!pan)
        return false;
    if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::MiddleButton) {
        _idle();
        setCursor(_tool_cursor());
    } else if (event->type() == QEvent::MouseMove) {
        _place_zoomed(QPointF(event->pos() - pan->at));
        pan->at = event->pos();
    }
    return true;
}

void AnnotationCanvas::wheelEvent(QWheelEvent* event)
{
    if (!_snip_pixmap || _reframed() || (!_zoom && !(event->modifiers() & Qt::ControlModifier))) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // A touchpad turns in small parts of a notch: a step once they add up to one.
        _wheel_rest += event->angleDelta().y();
        const int notches = _wheel_rest / 120;
        _wheel_rest -= notches * 120;
        zoom_by(notches, event->position().toPoint());
    } else {
        const bool across = event->modifiers() & Qt::ShiftModifier;
        const QPointF turned = QPointF(event->angleDelta()) / 120.0 * WHEEL_SCROLL;
        const QPointF by = across ? QPointF(turned.y(), 0) : turned;
        if (by.isNull())
            return;
        _place_zoomed(by);
    }
}

// Canvas pixels: the zoomed snip moved by, kept covering the canvas where it is
// larger than it and centred where smaller (the fit says where it then lies). The
// layer, made for another fit, is made again at the next paint.
void AnnotationCanvas::_place_zoomed(const QPointF& by)
{
    _zoom_origin += by;
    _zoom_origin = QPointF(_snip_fit()->rect.topLeft());
    update();
}

void AnnotationCanvas::resizeEvent(QResizeEvent* event)
{
    if (_zoom && _snip_pixmap)
        _zoom_origin = QPointF(_snip_fit()->rect.topLeft());  // kept covering the canvas
    QWidget::resizeEvent(event);
}

// Canvas pixels.
QRect AnnotationCanvas::_zoom_note_area() const
{
    return QRect(width() - 84, 8, 76, 26);
}

void AnnotationCanvas::_paint_zoom_note(QPainter& p)
{
    if (!_zoom_note->isActive())
        return;
    const auto percent = zoom_percent();
    const QString figure = percent ? QStringLiteral("%1 %").arg(*percent) : QStringLiteral("Ajustado");
    paint_canvas_note(p, _zoom_note_area(), figure);
}
