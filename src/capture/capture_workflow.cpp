#include "capture/capture_workflow.h"

#include "capture/screen_grab.h"
#include "capture/snip_overlay.h"
#include "common/trace.h"
#include "platform/desktop.h"
#include "platform/window_presence.h"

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

CaptureWorkflow::CaptureWorkflow(QWidget* window, WindowPresence* presence, ScreenSource source,
                                 QObject* parent)
    : CaptureWorkflow(window, presence, make_screen_pictures(source), parent)
{
}

CaptureWorkflow::CaptureWorkflow(QWidget* window, WindowPresence* presence,
                                 std::unique_ptr<ScreenPictures> pictures, QObject* parent)
    : QObject(parent), _window(window), _presence(presence), _pictures(std::move(pictures)),
      _patience(new QTimer(this))
{
    _patience->setSingleShot(true);
    _patience->setInterval(_pictures->patience_ms());
    connect(_patience, &QTimer::timeout, this, &CaptureWorkflow::_on_patience_over);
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
    case CaptureStage::PortalOverdue:
        _forget_request();  // the window is back: a new request replaces it
        _begin(delay_ms, mode);
        return CaptureAnswer::Started;
    case CaptureStage::PortalPending:
        // Asking again is the way out of the desktop's question.
        _forget_request();
        _finish(false);
        return CaptureAnswer::Underway;
    case CaptureStage::Waiting:
    case CaptureStage::OverlaysOpen:
        _to_front();
        return CaptureAnswer::Underway;
    }
    return CaptureAnswer::Underway;
}

CaptureAnswer CaptureWorkflow::request_last_region(int delay_ms)
{
    const CaptureAnswer answer = request(delay_ms, SnipMode::Rectangular);
    if (answer == CaptureAnswer::Started)  // a capture of its own began
        _repeating = true;
    return answer;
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
    const int generation = ++_generation;
    _presence->step_aside(_pictures->from_desktop());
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
    if (_pictures->from_desktop() || _repeating) {  // no overlay to make ready
        _pictures->prepare(QGuiApplication::screens());
        return;
    }
    // The windows first: making them takes answers from the X server, which would
    // wait behind its writing into fresh grab buffers. While it writes, we map in
    // the windows' buffers on our side.
    if (mode != SnipOverlay::FULLSCREEN) {
        _ensure_overlays(mode);
        for (const auto& overlay : _overlays)
            overlay->prepare_window();
        _pictures->prepare(QGuiApplication::screens());
        for (const auto& overlay : _overlays)
            overlay->map_in_buffer();
    } else {
        _pictures->prepare({full_screen_target(_window, true)});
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
    _finish(false);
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
    _forget_request();  // a request still out is closed: the newest capture counts
    if (_pictures->patience_ms() > 0) {
        _stage = CaptureStage::PortalPending;
        _patience->start();
    }
    const int generation = _generation;
    _pictures->ask(
        [this, mode, generation](const ScreenCut& cut) {
            if (generation == _generation)
                _on_pictures(mode, cut);
        },
        [this, generation](CaptureFailure why) {
            if (generation == _generation)
                _on_pictures_failed(why);
        });
}

void CaptureWorkflow::_on_pictures(SnipMode mode, const ScreenCut& cut)
{
    _patience->stop();
    if (_stage == CaptureStage::PortalPending || _stage == CaptureStage::PortalOverdue) {
        if (_dialog_in_the_way())
            return;
        // The window came back while the desktop kept us waiting: out of the
        // picture again, under the overlay.
        if (std::exchange(_stage, CaptureStage::Waiting) == CaptureStage::PortalOverdue)
            _presence->step_aside(true);
    }
    QString why;
    if (std::exchange(_repeating, false)) {
        if (!_snip_last_region(cut, &why))
            _show_overlays(SnipMode::Rectangular, cut, why);
    } else if (mode != SnipOverlay::FULLSCREEN) {
        _show_overlays(mode, cut);
    } else {
        _take_full_screen(cut);
    }
}

bool CaptureWorkflow::has_last_region()
{
    if (!std::exchange(_last_region_loaded, true))
        _last_region = load_last_region(Desktop::current().settings_file());
    return _last_region.has_value();
}

bool CaptureWorkflow::_snip_last_region(const ScreenCut& cut, QString* why)
{
    if (!has_last_region()) {
        *why = QString::fromUtf8(NO_LAST_REGION_TEXT);
        return false;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVector<ScreenPlace> places;
    for (QScreen* screen : screens)
        places.append({screen->name(), screen->geometry()});
    const std::optional<int> at = screen_of_region(*_last_region, places);
    const QPixmap picture = at ? cut(screens[*at], false) : QPixmap();
    if (picture.isNull() || !region_on_picture(*_last_region, picture.size())) {
        *why = QString::fromUtf8(LAST_REGION_GONE_TEXT);
        return false;
    }
    _snip_place = SnipPlace{as_snip(picture), _last_region->device};
    _on_snip(as_snip(picture.copy(_last_region->device)));
    return true;
}

void CaptureWorkflow::_keep_region(const ScreenRegion& region)
{
    _last_region = region;
    _last_region_loaded = true;
    save_last_region(region, Desktop::current().settings_file());
    emit last_region_kept();
}

void CaptureWorkflow::_on_pictures_failed(CaptureFailure why)
{
    // The window is back before the message, which waits for the user.
    _presence->show_after_capture();
    _finish(false);
    emit failed(capture_failure_text(why, desktop_is_gnome(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))));
}

void CaptureWorkflow::_take_full_screen(const ScreenCut& cut)
{
    // A Wayland client does not know the pointer away from its own windows.
    QScreen* screen = full_screen_target(_window, !_pictures->from_desktop());
    const QPixmap picture = screen ? cut(screen, true) : QPixmap();
    if (!picture.isNull()) {
        _on_snip(as_snip(picture));
        return;
    }
    if (_presence->place() == WindowPresence::Place::Aside)
        _presence->show_after_capture();  // nothing to show it with: back as it was
    else
        _presence->show();
    _finish(false);
}

void CaptureWorkflow::_on_snip(const QPixmap& snip)
{
    emit snip_taken(snip);
    _snip_place.reset();  // told with the snip, to whoever took it
    _close_overlays();
    _finish(true);
}

void CaptureWorkflow::_finish(bool with_snip)
{
    _stage = CaptureStage::Idle;
    _repeating = false;
    _patience->stop();
    _presence->capture_over(with_snip);
    // Back in the tray (a capture from there, cancelled), the program keeps no
    // screen-sized buffer, as when it was hidden there; the next capture makes them
    // again during its wait. Not from inside the overlay's own signal: after it.
    QTimer::singleShot(0, this, [this]() {
        if (!capturing() && !_window->isVisible())
            release_overlay();
    });
    emit finished();
}

void CaptureWorkflow::_on_patience_over()
{
    if (_stage != CaptureStage::PortalPending)
        return;
    // Still listening: an answer that comes later goes on to the overlay.
    _stage = CaptureStage::PortalOverdue;
    _presence->capture_over(false);
    if (_presence->place() != WindowPresence::Place::Shown)
        _presence->show();
    emit unanswered();
}

void CaptureWorkflow::_forget_request()
{
    _patience->stop();
    _pictures->forget();
}
