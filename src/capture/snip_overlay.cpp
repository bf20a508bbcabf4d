#include "capture/snip_overlay.h"

#include "common/trace.h"
#include "platform/desktop.h"
#include "platform/program_windows.h"
#include "capture/overlay_geometry.h"
#include "capture/screen_grab.h"
#include "platform/memory.h"
#include "common/qt_versions.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

SnipOverlay::SnipOverlay(SnipMode snip_mode, QScreen* screen)
    : QWidget(nullptr), mode(snip_mode), _screen(screen ? screen : QGuiApplication::primaryScreen())
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Every frame paints all it exposes: Qt need not fill a screen-sized buffer first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

QScreen* SnipOverlay::target_screen() const
{
    return _screen;
}

void SnipOverlay::start()
{
    const auto picture = freeze_screen(Desktop::current(), _screen);
    start_with(picture ? *picture : QPixmap());
}

void SnipOverlay::start_with(const QPixmap& picture)
{
    if (!picture.isNull())
        _screen_pixmap = picture;
    // Some window managers leave a full-screen tool window at its default size, and
    // without one nothing resizes it: ask for the screen's geometry ourselves.
    if (_screen)
        _place_on_screen();
    showFullScreen();
    activateWindow();
    raise();
}

void SnipOverlay::prepare_window()
{
    QScreen* screen = _screen;
    if (!screen || testAttribute(Qt::WA_WState_Created))
        return;  // a window kept from the last capture is ready already
    _place_on_screen();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    // The size the first frame asks for (logical pixels), so that it keeps this buffer.
    store->resize(screen->geometry().size());
}

void SnipOverlay::map_in_buffer()
{
    QBackingStore* store = testAttribute(Qt::WA_WState_Created) ? backingStore() : nullptr;
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        QImage* buffer = static_cast<QImage*>(device);
        populate_memory(buffer->bits(), size_t(buffer->sizeInBytes()));
    }
}

void SnipOverlay::_place_on_screen()
{
    // A full-screen window fills the screen its native window is on, at that
    // screen's scale. The geometry comes first: a native window made after it is
    // made on that screen (on Wayland, moving it later would leave its buffer at the
    // first screen's scale).
    setGeometry(_screen->geometry());
    create();
    windowHandle()->setScreen(_screen);
}

void SnipOverlay::reset(SnipMode snip_mode)
{
    mode = snip_mode;
    _screen_pixmap.reset();
    _selection = Selection();
    _painted_marks = QRegion();
    _painted_undimmed = QRect();
    _notice.clear();
    _pointer.reset();
    _loupe_for_keys = false;
    _loupe_on = remembered_loupe_choice(Desktop::current().settings_file());
}

void SnipOverlay::show_notice(const QString& text)
{
    _notice = text;
    update();
}

void SnipOverlay::set_cached_painting(bool on)
{
    _cached_painting = on;
    update();
}

const SnipOverlay::Mode& SnipOverlay::_mode() const
{
    static const Mode rectangular{
        &SnipOverlay::_rect_press,         &SnipOverlay::_rect_move,
        &SnipOverlay::_rect_release,       nullptr,
        &SnipOverlay::_draw_rect_marks,    &SnipOverlay::_rect_undimmed_area,
        &SnipOverlay::_rect_marks_area};
    static const Mode freeform{
        &SnipOverlay::_freeform_press,     &SnipOverlay::_freeform_move,
        &SnipOverlay::_freeform_release,   &SnipOverlay::_freeform_first_point,
        &SnipOverlay::_draw_outline_preview, nullptr,
        nullptr};
    static const Mode window_grid{
        &SnipOverlay::_capture_window_at,  &SnipOverlay::_highlight_window_at,
        nullptr,                           nullptr,
        &SnipOverlay::_draw_cell_marks,    &SnipOverlay::_cell_undimmed_area,
        &SnipOverlay::_cell_marks_area};
    static const Mode program{
        &SnipOverlay::_capture_program_at, &SnipOverlay::_highlight_program_at,
        nullptr,                           nullptr,
        &SnipOverlay::_draw_cell_marks,    &SnipOverlay::_cell_undimmed_area,
        &SnipOverlay::_cell_marks_area};
    static const Mode nothing{};  // the whole screen is taken without an overlay
    switch (mode) {
    case RECTANGULAR:
        return rectangular;
    case FREEFORM:
        return freeform;
    case WINDOW_SNIP:
        return window_grid;
    case PROGRAM:
        return program;
    case FULLSCREEN:
        break;
    }
    return nothing;
}

// ---- mouse and keys -------------------------------------------------------

// The overlay is its own window: the window position is the pointer's position in
// overlay coordinates as the pointer reported it, where the widget position has
// been rounded to whole logical pixels.
void SnipOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        close();
        return;
    }
    if (event->button() == Qt::LeftButton && _mode().press)
        (this->*_mode().press)(event_window_pos(event));
}

void SnipOverlay::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event_window_pos(event);
    // The pointer's own move to where the arrow keys put it, rounded to whole
    // pixels: the keys' exact place stands.
    if (_loupe_for_keys && _pointer && (pos - *_pointer).manhattanLength() < 1.5)
        return;
    if (_mode().move)
        (this->*_mode().move)(pos);
    _loupe_for_keys = false;
    _pointer_moved(pos);
}

void SnipOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_selection.drawing)
        return;
    if (_mode().release)
        (this->*_mode().release)();
}

void SnipOverlay::keyPressEvent(QKeyEvent* event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Escape: close(); break;
    case Qt::Key_Z: _toggle_loupe(); break;
    case Qt::Key_Left: _move_pointer_by(-step, 0); break;
    case Qt::Key_Right: _move_pointer_by(step, 0); break;
    case Qt::Key_Up: _move_pointer_by(0, -step); break;
    case Qt::Key_Down: _move_pointer_by(0, step); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A window or a cell is taken where the keys put the pointer, as a click would.
        if ((mode == PROGRAM || mode == WINDOW_SNIP) && _pointer && _mode().press)
            (this->*_mode().press)(*_pointer);
        break;
    default: break;
    }
    event->accept();  // every other key is swallowed
}

void SnipOverlay::leaveEvent(QEvent* event)
{
    // The pointer went on to another screen: the cell it left is no longer chosen.
    if (mode == WINDOW_SNIP && _selection.highlighted_window_rect) {
        _selection.highlighted_window_rect.reset();
        _update_marks();
    }
    QWidget::leaveEvent(event);
}

void SnipOverlay::hideEvent(QHideEvent* event)
{
    // A closed overlay holds no picture between captures. Its window and pixel
    // buffer stay for the next one; whoever keeps the overlay lets them go.
    _screen_pixmap.reset();
    QWidget::hideEvent(event);
    emit closed();
}

// ---- rectangle ------------------------------------------------------------

QPointF SnipOverlay::_on_screen(const QPointF& pos) const
{
    return QPointF(qBound(0.0, pos.x(), qreal(width())), qBound(0.0, pos.y(), qreal(height())));
}

QRect SnipOverlay::_get_selection_rect() const
{
    return selection_rect(_selection.start_point, _selection.end_point);
}

void SnipOverlay::_rect_press(const QPointF& pointer)
{
    const QPointF pos = _on_screen(pointer);
    _selection.start_point = pos.toPoint();
    _selection.end_point = pos.toPoint();
    _selection.start_exact = _selection.end_exact = pos;
    _selection.drawing = true;
    _notice.clear();
    update();
}

void SnipOverlay::_rect_move(const QPointF& pointer)
{
    if (!_selection.drawing)
        return;
    const QPointF pos = _on_screen(pointer);
    _selection.end_point = pos.toPoint();
    _selection.end_exact = pos;
    _update_marks();
}

void SnipOverlay::_rect_release()
{
    const QRect r = _get_selection_rect();
    if (r.width() > 5 && r.height() > 5 && _screen_pixmap) {
        const QRect device = device_selection(_selection.start_exact, _selection.end_exact,
                                              _screen_pixmap->devicePixelRatio())
                                 .intersected(QRect(QPoint(0, 0), _screen_pixmap->size()));
        if (!device.isEmpty())
            emit rectangle_taken(device);
        _take_snip_device(device);
    } else
        close();
}

QRect SnipOverlay::_rect_undimmed_area() const
{
    return _selection.drawing ? _get_selection_rect() : QRect();
}

// ---- window grid ----------------------------------------------------------

void SnipOverlay::_highlight_window_at(const QPointF& pos)
{
    if (_selection.drawing || !_screen)
        return;
    _selection.highlighted_window_rect = grid_cell(pos.toPoint(), _screen->geometry().size());
    _update_marks();
}

void SnipOverlay::_capture_window_at(const QPointF& pos)
{
    const QRect region = _selection.highlighted_window_rect ? *_selection.highlighted_window_rect
                                                  : fallback_region(pos.toPoint());
    if (_screen_pixmap)
        _take_snip_device(to_device_rect(region, _screen_pixmap->devicePixelRatio()));
    else
        close();
}

// ---- a program's window ------------------------------------------------

void SnipOverlay::set_program_windows(const QVector<QRect>& windows)
{
    const QPoint origin = _screen ? _screen->geometry().topLeft() : QPoint();
    _program_windows.clear();
    for (const QRect& w : windows)
        _program_windows.append(w.translated(-origin));
}

void SnipOverlay::_highlight_program_at(const QPointF& pos)
{
    const std::optional<int> under = topmost_window_at(_program_windows, pos.toPoint());
    const std::optional<QRect> outline =
        under ? std::optional<QRect>(_program_windows[*under] & rect()) : std::nullopt;
    if (outline == _selection.highlighted_window_rect)
        return;
    _selection.highlighted_window_rect = outline;
    _update_marks();
}

void SnipOverlay::_capture_program_at(const QPointF& pos)
{
    _highlight_program_at(pos);
    // A click beside every window takes nothing: the user may choose again.
    if (_selection.highlighted_window_rect && _screen_pixmap)
        _take_snip_device(_device_cut(*_selection.highlighted_window_rect));
}

QRect SnipOverlay::_cell_undimmed_area() const
{
    return _selection.highlighted_window_rect.value_or(QRect());
}

// ---- hand-off ---------------------------------------------------------------

QRect SnipOverlay::_device_cut(const QRect& logical) const
{
    const QRect device = to_device_rect(logical, _screen_pixmap->devicePixelRatio());
    return device.intersected(QRect(QPoint(0, 0), _screen_pixmap->size()));
}

void SnipOverlay::_take_snip_device(const QRect& device)
{
    const QRect cut = device.intersected(QRect(QPoint(0, 0), _screen_pixmap->size()));
    // An empty cut would make QPixmap::copy return the whole picture.
    if (!cut.isEmpty()) {
        emit cut_from(*_screen_pixmap, cut);
        emit snip_taken(as_snip(_screen_pixmap->copy(cut)));
    }
    close();
}
