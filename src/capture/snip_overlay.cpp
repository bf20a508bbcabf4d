#include "capture/snip_overlay.h"

#include "app/desktop.h"
#include "app/theme.h"
#include "capture/overlay_geometry.h"
#include "capture/populated_image.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

SnipOverlay::SnipOverlay(int snip_mode, QWidget* parent)
    : QWidget(parent), mode(snip_mode)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

void SnipOverlay::start()
{
    Desktop& desktop = Desktop::current();
    if (desktop.has_screen()) {
        const QPixmap picture = desktop.grab_screen();
        if (!picture.isNull())
            _screen_pixmap = picture;
    }
    // Some window managers leave a full-screen tool window at its default size, and
    // without one nothing resizes it: ask for the screen's geometry ourselves.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
    raise();
}

QRect SnipOverlay::_get_selection_rect() const
{
    return selection_rect(_start_point, _end_point);
}

QRect SnipOverlay::_device_cut(const QRect& logical) const
{
    const QRect device = to_device_rect(logical, _screen_pixmap->devicePixelRatio());
    return device.intersected(QRect(QPoint(0, 0), _screen_pixmap->size()));
}

// ---- painting -------------------------------------------------------------

void SnipOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!_screen_pixmap) {
        p.end();
        return;
    }
    // The frozen picture shows dimmed, except just after the press that starts a
    // free-form outline, while it has a single point.
    if (mode == FREEFORM && _drawing && _freeform_path.size() == 1)
        p.drawPixmap(0, 0, *_screen_pixmap);
    else
        _draw_dimmed_picture(p, event->region());

    if (mode == RECTANGULAR && _drawing) {
        const QRect r = _get_selection_rect();
        _draw_undimmed(p, r, Qt::DashLine);
        _draw_dimensions(p, r);
    } else if (mode == FREEFORM && _drawing && _freeform_path.size() > 1) {
        _draw_outline_preview(p);
    } else if (mode == WINDOW_SNIP && _highlighted_window_rect) {
        _draw_undimmed(p, *_highlighted_window_rect, Qt::SolidLine);
    }
    p.end();
    _painted_marks = _marks_area();
    _painted_undimmed = _undimmed_area();
}

void SnipOverlay::_draw_dimmed_picture(QPainter& p, const QRegion& region)
{
    if (cached_painting && !_screen_pixmap->hasAlphaChannel()) {
        // An opaque picture is dimmed once; copy only the parts being repainted.
        const QImage& dimmed = _dimmed_picture();
        const qreal dpr = dimmed.devicePixelRatio();
        for (const QRect& r : region)
            p.drawImage(r, dimmed, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
        return;
    }
    p.drawPixmap(0, 0, *_screen_pixmap);
    QPixmap dim(size());
    dim.fill(QColor(0, 0, 0, 100));
    p.drawPixmap(0, 0, dim);
}

const QImage& SnipOverlay::_dimmed_picture()
{
    const qreal dpr = devicePixelRatioF();
    const QSize device_size = size() * dpr;
    if (_dimmed.size() != device_size || _dimmed.devicePixelRatio() != dpr) {
        // The same steps as a frame painted from scratch: background, picture, dim layer.
        _dimmed = populated_image(device_size, QImage::Format_RGB32);
        _dimmed.setDevicePixelRatio(dpr);
        QPainter p(&_dimmed);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().brush(backgroundRole()));
        p.drawPixmap(0, 0, *_screen_pixmap);
        // Blending a solid colour computes exactly what drawing the filled dim pixmap
        // does, without a second screen-sized buffer.
        p.fillRect(rect(), QColor(0, 0, 0, 100));
        p.end();
    }
    return _dimmed;
}

namespace {
// The band a 2-px border drawn on r's edges covers, antialiasing included.
QRegion border_band(const QRect& r)
{
    constexpr int m = 3;
    return QRegion(r.adjusted(-m, -m, m, m)) - QRegion(r.adjusted(m, m, -m, -m));
}
}  // namespace

QRect SnipOverlay::_undimmed_area() const
{
    if (mode == RECTANGULAR && _drawing)
        return _get_selection_rect();
    if (mode == WINDOW_SNIP && _highlighted_window_rect)
        return *_highlighted_window_rect;
    return QRect();
}

QRegion SnipOverlay::_marks_area() const
{
    if (mode == RECTANGULAR && _drawing) {
        const QRect r = _get_selection_rect();
        QFont font("Segoe UI", 12);
        const QRect text = QFontMetrics(font, const_cast<SnipOverlay*>(this))
                               .boundingRect(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height()));
        const QPoint origin = dimension_label_origin(r, text.size());
        const QRect label(origin.x() - 5, origin.y() - 2, text.width() + 9, text.height() + 5);
        return border_band(r) | QRegion(label.adjusted(-3, -3, 3, 3));
    }
    if (mode == WINDOW_SNIP && _highlighted_window_rect)
        return border_band(*_highlighted_window_rect);
    return QRegion();
}

void SnipOverlay::_update_marks()
{
    if (!cached_painting) {
        update();
        return;
    }
    const QRect undimmed = _undimmed_area();
    const QRegion changed =
        _painted_marks | _marks_area() | (QRegion(_painted_undimmed) ^ QRegion(undimmed));
    if (!changed.isEmpty())
        update(changed);
}

void SnipOverlay::hideEvent(QHideEvent* event)
{
    // A closed overlay is never shown again: its screen-sized picture, the dimmed
    // copy and the window's own pixel buffer would only sit in memory until the next
    // capture replaces it.
    _dimmed = QImage();
    _screen_pixmap.reset();
    QTimer::singleShot(0, this, [this]() {
        if (!isVisible())
            destroy();
    });
    QWidget::hideEvent(event);
}

// r in overlay coordinates; the picture's source rectangle is in its device pixels.
void SnipOverlay::_draw_undimmed(QPainter& p, const QRect& r, Qt::PenStyle border)
{
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const qreal dpr = _screen_pixmap->devicePixelRatio();
    p.drawPixmap(QRectF(r), *_screen_pixmap,
                 QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    p.setPen(QPen(QColor(OLIVE_ACCENT), 2, border));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void SnipOverlay::_draw_dimensions(QPainter& p, const QRect& r)
{
    const QString text = QStringLiteral("%1 x %2").arg(r.width()).arg(r.height());
    p.setFont(QFont("Segoe UI", 12));
    const QRect bounds = p.fontMetrics().boundingRect(text);
    const int tw = bounds.width(), th = bounds.height();
    const QPoint origin = dimension_label_origin(r, QSize(tw, th));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(OLIVE_ACCENT));
    p.drawRoundedRect(QRect(origin.x() - 5, origin.y() - 2, tw + 9, th + 5), 5, 5);
    p.setPen(Qt::white);
    p.drawText(QPoint(origin.x(), origin.y() + th - 2), text);
}

// ---- mouse and keys -------------------------------------------------------

void SnipOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        close();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    switch (mode) {
    case RECTANGULAR:
        _start_point = event->pos();
        _end_point = event->pos();
        _drawing = true;
        update();
        break;
    case FREEFORM:
        _freeform_path = {event->pos()};
        _drawing = true;
        update();
        break;
    case WINDOW_SNIP:
        _capture_window_at(event->pos());
        break;
    default:
        break;
    }
}

void SnipOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (mode == RECTANGULAR && _drawing) {
        _end_point = event->pos();
        _update_marks();
    } else if (mode == FREEFORM && _drawing) {
        _freeform_path.append(event->pos());
        // The picture turns dim with the second point; and Qt draws a one-segment
        // path with its own line rasterizer, so the third point redraws the first
        // segment slightly differently.
        if (!cached_painting || _freeform_path.size() <= 3) {
            update();
        } else {
            // Only the newest segment changes what is drawn, with its 3-px band.
            const QPoint a = _freeform_path[_freeform_path.size() - 2], b = event->pos();
            update(QRect(a, b).normalized().adjusted(-4, -4, 4, 4));
        }
    } else if (mode == WINDOW_SNIP && !_drawing) {
        _highlight_window_at(event->pos());
    }
}

void SnipOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_drawing)
        return;
    if (mode == RECTANGULAR) {
        const QRect r = _get_selection_rect();
        if (r.width() > 5 && r.height() > 5)
            _take_snip_rect(r);
        else
            close();
    } else if (mode == FREEFORM) {
        if (_freeform_path.size() > 5)
            _take_snip_freeform();
        else
            close();
    }
}

void SnipOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    event->accept();  // every other key is swallowed
}

// ---- window grid and rectangular hand-off ---------------------------------

void SnipOverlay::_highlight_window_at(const QPoint& pos)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    _highlighted_window_rect = grid_cell(pos, screen->geometry().size());
    _update_marks();
}

void SnipOverlay::_capture_window_at(const QPoint& pos)
{
    const QRect region = _highlighted_window_rect ? *_highlighted_window_rect
                                                  : fallback_region(pos);
    _take_snip_rect(region);
}

void SnipOverlay::_take_snip_rect(const QRect& r)
{
    if (_screen_pixmap) {
        const QRect cut = _device_cut(r);
        // An empty cut would make QPixmap::copy return the whole picture.
        if (!cut.isEmpty()) {
            QPixmap snip = _screen_pixmap->copy(cut);
            snip.setDevicePixelRatio(1.0);
            emit snip_taken(snip);
        }
    }
    close();
}
