#include "capture/capture_workflow.h"

#include "capture/portal_picture.h"
#include "capture/portal_screenshot.h"
#include "capture/screen_grab.h"
#include "capture/snip_overlay.h"
#include "common/trace.h"
#include "platform/desktop.h"
#include "platform/memory.h"
#include "platform/wayland_outputs.h"
#include "platform/window_presence.h"
#include "platform/x11_grab.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

int capture_delay_ms(int delay_index)
{
    return delay_index > 0 ? delay_index * 1000 : 200;
}

namespace {
// How long a capture waits past its delay for the window to leave the screen, and
// how often it looks.
constexpr int WINDOW_GONE_LIMIT_MS = 10000;
constexpr int WINDOW_GONE_POLL_MS = 20;
// How long the window manager has to carry out a minimise before the window hides
// itself instead.
constexpr int MINIMISE_GRACE_MS = 1500;
}  // namespace

SnipMode snip_mode_for_index(int index)
{
    return (index >= 0 && index < 4) ? SnipMode(index) : SnipMode::Rectangular;
}

std::optional<QPixmap> take_full_screen(Desktop& desktop, QScreen* screen)
{
    const auto picture = freeze_screen(desktop, screen);
    if (!picture)
        return std::nullopt;
    return as_snip(*picture);
}

CaptureWorkflow::CaptureWorkflow(QWidget* window, WindowPresence* presence, ScreenSource source,
                                 QObject* parent)
    : QObject(parent), _window(window), _presence(presence), _source(source),
      _portal_patience(new QTimer(this))
{
    _portal_patience->setSingleShot(true);
    _portal_patience->setInterval(PORTAL_PATIENCE_MS);
    connect(_portal_patience, &QTimer::timeout, this, &CaptureWorkflow::_on_portal_patience_over);
    connect(this, &CaptureWorkflow::finished, this, &CaptureWorkflow::_end);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &CaptureWorkflow::_on_screens_changed);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CaptureWorkflow::_on_screens_changed);
    // A screen's mode changed (xrandr, the display settings): its picture no longer fits.
    auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &CaptureWorkflow::_on_screens_changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, follow);
    // A task bar or Alt+Tab may bring the window up over an open capture and take
    // the keyboard from it: the capture takes it back.
    connect(_presence, &WindowPresence::shown_during_capture, this, [this]() {
        if (_stage == CaptureStage::OverlaysOpen)
            _to_front();
    });
}

CaptureWorkflow::~CaptureWorkflow() = default;

CaptureAnswer CaptureWorkflow::request(int delay_ms, SnipMode mode)
{
    if (QApplication::activeModalWidget()) {
        // An overlay under an application-modal dialog would take no input at all.
        _window_to_front();
        return CaptureAnswer::DialogOpen;
    }
    switch (_stage) {
    case CaptureStage::Idle:
        _begin(delay_ms, mode);
        return CaptureAnswer::Started;
    case CaptureStage::PortalPending:
        if (_portal_gave_up) {
            _forget_portal_request();  // the window is back: a new request replaces it
            _begin(delay_ms, mode);
            return CaptureAnswer::Started;
        }
        // Asking again is the way out of the desktop's question.
        _forget_portal_request();
        emit finished();
        return CaptureAnswer::Underway;
    case CaptureStage::Waiting:
    case CaptureStage::OverlaysOpen:
        _to_front();
        return CaptureAnswer::Underway;
    }
    return CaptureAnswer::Underway;
}

void CaptureWorkflow::request_window()
{
    if (_stage == CaptureStage::Idle || _presence->place() != WindowPresence::Place::Aside) {
        _window_to_front();
        return;
    }
    _presence->show_after_capture();
    _to_front();
}

void CaptureWorkflow::_window_to_front()
{
    _presence->show();
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void CaptureWorkflow::_to_front()
{
    if (_stage != CaptureStage::OverlaysOpen)
        return;  // nothing of the capture is on the screen yet
    if (SnipOverlay* overlay = _focused_overlay()) {
        overlay->activateWindow();
        overlay->raise();
    }
}

void CaptureWorkflow::_begin(int delay_ms, SnipMode mode)
{
    trace_start();
    _stage = CaptureStage::Waiting;
    _snip_arrived = false;
    _portal_gave_up = false;
    const int generation = ++_generation;
    _presence->step_aside(_source == ScreenSource::Portal);
    // What the grab (or the portal's picture) and the overlay fill is made ready
    // during the wait, not after.
    QTimer::singleShot(0, this, [this, mode, generation]() {
        if (generation == _generation && _stage == CaptureStage::Waiting)
            prepare(mode);
    });
    QTimer::singleShot(delay_ms, this, [this, generation]() {
        if (generation == _generation && _stage == CaptureStage::Waiting)
            _when_window_gone(0);
    });
}

void CaptureWorkflow::prepare(SnipMode mode)
{
    if (_source == ScreenSource::Portal) {
        // The memory the portal's picture is decoded into, every page of it mapped in
        // now: at 4K the page faults would cost more than the decoding itself.
        if (_portal_target.isNull()) {
            _portal_target = image_on_large_pages(screens_layout_device_size(), QImage::Format_RGB32);
            populate_memory(_portal_target.bits(), size_t(_portal_target.sizeInBytes()));
        }
        return;
    }
    // The windows first: making them takes answers from the X server, which would
    // wait behind its writing into fresh grab buffers. While it writes, we map in
    // the windows' buffers on our side.
    if (mode != SnipOverlay::FULLSCREEN) {
        _ensure_overlays(mode);
        for (const auto& overlay : _overlays)
            overlay->prepare_window();
        for (QScreen* screen : QGuiApplication::screens())
            prepare_grab_buffer(screen);
        for (const auto& overlay : _overlays)
            overlay->map_in_buffer();
    } else {
        prepare_grab_buffer(full_screen_target(_window, true));
    }
}

void CaptureWorkflow::_when_window_gone(int waited_ms)
{
    if (_stage != CaptureStage::Waiting)
        return;
    // The delay is the least wait: on a busy machine the window manager may not
    // have taken the window off the screen yet, and the picture would hold it.
    const bool shown = Desktop::current().still_shown(_window);
    if (shown && waited_ms >= MINIMISE_GRACE_MS && !_presence->hidden_for_capture() &&
        _window->isVisible()) {
        // A window manager that ignored the minimise (or has not got to it): the
        // window leaves the screen by itself, and comes back when the capture ends.
        _presence->hide_instead();
    }
    if (shown && waited_ms < WINDOW_GONE_LIMIT_MS) {
        const int generation = _generation;
        QTimer::singleShot(WINDOW_GONE_POLL_MS, this, [this, waited_ms, generation]() {
            if (generation == _generation)
                _when_window_gone(waited_ms + WINDOW_GONE_POLL_MS);
        });
        return;
    }
    emit due();
}

bool CaptureWorkflow::_dialog_in_the_way()
{
    if (!QApplication::activeModalWidget())
        return false;
    // An overlay over an application-modal dialog would take no input, and the
    // dialog it hides would wait for an answer nobody can give.
    _presence->show_after_capture();
    emit finished();
    _window_to_front();
    emit refused_for_dialog();
    return true;
}

void CaptureWorkflow::take(SnipMode mode)
{
    if (_dialog_in_the_way())
        return;
    if (_stage == CaptureStage::Idle)
        _stage = CaptureStage::Waiting;  // taken at once, without a request's wait
    if (_source == ScreenSource::Portal)
        _capture_through_portal(mode);
    else if (mode != SnipOverlay::FULLSCREEN)
        _show_overlays(mode, std::nullopt);
    else
        _take_full_screen();
}

void CaptureWorkflow::_take_full_screen()
{
    if (const auto snip = take_full_screen(Desktop::current(), full_screen_target(_window, true)))
        _on_snip(*snip);
    else if (_presence->place() == WindowPresence::Place::Aside)
        _presence->show_after_capture();  // nothing to show it with: back as it was
    else
        _presence->show();
    emit finished();
}

void CaptureWorkflow::_on_snip(const QPixmap& snip)
{
    _snip_arrived = true;
    emit snip_taken(snip);
}

void CaptureWorkflow::_end()
{
    _stage = CaptureStage::Idle;
    _portal_patience->stop();
    _portal_gave_up = false;
    _presence->capture_over(_snip_arrived);
    _snip_arrived = false;
    // Back in the tray (a capture from there, cancelled), the program keeps no
    // screen-sized buffer, as when it was hidden there; the next capture makes them
    // again during its wait. Not from inside the overlay's own signal: after it.
    QTimer::singleShot(0, this, [this]() {
        if (!capturing() && !_window->isVisible())
            release_overlay();
    });
}

void CaptureWorkflow::_capture_through_portal(SnipMode mode)
{
    _forget_portal_request();  // a request still out is closed: the newest capture counts
    _stage = CaptureStage::PortalPending;
    _portal = new PortalScreenshot(this);
    connect(_portal, &PortalScreenshot::picture_ready, this,
            [this, mode](const QImage& picture) { _on_portal_picture(mode, picture); });
    connect(_portal, &PortalScreenshot::failed, this, [this](bool refused) {
        std::exchange(_portal, nullptr)->deleteLater();
        // The window is back before the message, which waits for the user.
        _presence->show_after_capture();
        emit finished();
        emit failed(QString::fromUtf8(refused ? CAPTURE_REFUSED_TEXT : CAPTURE_FAILED_TEXT));
    });
    _portal_patience->start();
    _portal->request(std::exchange(_portal_target, QImage()));
}

void CaptureWorkflow::_on_portal_picture(SnipMode mode, const QImage& picture)
{
    std::exchange(_portal, nullptr)->deleteLater();
    _portal_patience->stop();
    if (_dialog_in_the_way())
        return;
    if (_portal_gave_up) {
        // The window came back while the desktop kept us waiting: out of the
        // picture again, under the overlay.
        _portal_gave_up = false;
        _presence->step_aside(true);
    }
    if (mode != SnipOverlay::FULLSCREEN) {
        _show_overlays(mode, picture);
        return;
    }
    // The pointer is not known to a Wayland client away from its own windows.
    QScreen* screen = full_screen_target(_window, false);
    _on_snip(as_snip(portal_screen_snip(picture, screen, screen_pixel_ratio(wayland_outputs(), screen))));
    emit finished();
}

void CaptureWorkflow::_on_portal_patience_over()
{
    if (_stage != CaptureStage::PortalPending)
        return;
    // Still listening: an answer that comes later goes on to the overlay.
    _portal_gave_up = true;
    _presence->capture_over(false);
    if (_presence->place() != WindowPresence::Place::Shown)
        _presence->show();
    emit unanswered();
}

void CaptureWorkflow::_forget_portal_request()
{
    _portal_patience->stop();
    if (!_portal)
        return;
    _portal->disconnect(this);
    _portal->abandon();  // it stays to remove the file of an answer that comes late
    _portal = nullptr;
}

void CaptureWorkflow::_show_overlays(SnipMode mode, const std::optional<QImage>& desktop_picture)
{
    _ensure_overlays(mode);
    if (_overlays.empty()) {
        emit finished();  // no screen at all: nothing to pick from
        return;
    }
    const std::vector<QPixmap> pictures = _overlay_pictures(desktop_picture);
    trace_step("pictures cut");
    QScreen* focused = full_screen_target(_window, !desktop_picture);
    size_t focused_index = 0;
    for (size_t i = 0; i < _overlays.size(); ++i) {
        _overlays[i]->reset(mode);
        if (_overlays[i]->target_screen() == focused)
            focused_index = i;
    }
    _stage = CaptureStage::OverlaysOpen;
    // The overlay where the user is goes first: sway leaves unseen a full-screen
    // window that the output with the keyboard gets after another one. On X11 it
    // has the keyboard back once all are shown; a Wayland desktop decides that.
    SnipOverlay* focused_overlay = _overlays[focused_index].get();
    focused_overlay->start_with(pictures[focused_index]);
    for (size_t i = 0; i < _overlays.size(); ++i)
        if (i != focused_index)
            _overlays[i]->start_with(pictures[i]);
    trace_step("overlays shown");
    if (_overlays.size() > 1 && !desktop_picture) {
        focused_overlay->activateWindow();
        focused_overlay->raise();
    }
}

std::vector<QPixmap> CaptureWorkflow::_overlay_pictures(const std::optional<QImage>& desktop_picture) const
{
    std::vector<QPixmap> pictures;
    const QVector<WaylandOutput> outputs = desktop_picture ? wayland_outputs() : QVector<WaylandOutput>();
    for (const auto& overlay : _overlays) {
        QScreen* screen = overlay->target_screen();
        if (desktop_picture)
            pictures.push_back(portal_screen_picture(*desktop_picture, screen,
                                                     screen_pixel_ratio(outputs, screen)));
        else
            pictures.push_back(freeze_screen(Desktop::current(), screen).value_or(QPixmap()));
    }
    return pictures;
}

QList<QScreen*> CaptureWorkflow::_overlay_screens() const
{
    // An X11 client of a Wayland desktop cannot say where its full-screen windows
    // go: sway puts them all on the output that has the keyboard, one over another.
    // There it keeps to one overlay, on the screen the window was on.
    if (_source == ScreenSource::Portal && QGuiApplication::platformName() == QLatin1String("xcb"))
        return {full_screen_target(_window, false)};
    return QGuiApplication::screens();
}

void CaptureWorkflow::_ensure_overlays(SnipMode mode)
{
    const QList<QScreen*> screens = _overlay_screens();
    bool same = int(_overlays.size()) == screens.size();
    for (size_t i = 0; same && i < _overlays.size(); ++i)
        same = _overlays[i]->target_screen() == screens[int(i)];
    if (same)
        return;
    _overlays.clear();
    for (QScreen* screen : screens) {
        auto overlay = std::make_unique<SnipOverlay>(mode, screen);
        connect(overlay.get(), &SnipOverlay::snip_taken, this, &CaptureWorkflow::_on_snip);
        connect(overlay.get(), &SnipOverlay::closed, this, &CaptureWorkflow::_on_overlay_closed);
        _overlays.push_back(std::move(overlay));
    }
}

void CaptureWorkflow::_on_overlay_closed()
{
    if (_stage != CaptureStage::OverlaysOpen)
        return;  // one of the others, closed by this
    _stage = CaptureStage::Waiting;  // until finished ends it
    for (const auto& overlay : _overlays)
        overlay->close();
    emit finished();
}

void CaptureWorkflow::_on_screens_changed()
{
    // The pictures no longer match the screens: the capture ends without a snip,
    // and the overlays and buffers are made again for the new screens.
    if (_stage == CaptureStage::OverlaysOpen)
        _on_overlay_closed();
    QTimer::singleShot(0, this, [this]() {
        release_grab_buffer();
        if (_stage != CaptureStage::OverlaysOpen)
            _overlays.clear();
    });
}

void CaptureWorkflow::release_overlay()
{
    release_grab_buffer();
    _portal_target = QImage();
    if (std::none_of(_overlays.begin(), _overlays.end(),
                     [](const auto& overlay) { return overlay->isVisible(); }))
        _overlays.clear();
}

SnipOverlay* CaptureWorkflow::_focused_overlay() const
{
    QScreen* focused = full_screen_target(_window, _source == ScreenSource::X11Grab);
    for (const auto& overlay : _overlays)
        if (overlay->target_screen() == focused)
            return overlay.get();
    return _overlays.empty() ? nullptr : _overlays.front().get();
}

SnipOverlay* CaptureWorkflow::overlay() const
{
    QScreen* primary = QGuiApplication::primaryScreen();
    for (const auto& overlay : _overlays)
        if (overlay->target_screen() == primary)
            return overlay.get();
    return _overlays.empty() ? nullptr : _overlays.front().get();
}
