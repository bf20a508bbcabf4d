// The capture's overlays: one a screen, kept from capture to capture, shown over the
// screens' pictures and closed together.
#include "capture/capture_workflow.h"

#include "capture/screen_grab.h"
#include "capture/snip_overlay.h"
#include "common/trace.h"
#include "platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

void CaptureWorkflow::_show_overlays(SnipMode mode, const ScreenCut& cut, const QString& notice)
{
    _ensure_overlays(mode);
    if (_overlays.empty()) {
        _finish(false);  // no screen at all: nothing to pick from
        return;
    }
    std::vector<QPixmap> pictures;
    for (const auto& overlay : _overlays)
        pictures.push_back(cut(overlay->target_screen(), false));
    trace_step("pictures cut");
    // The windows as the screen was frozen: where they are now, a moment later.
    const QVector<QRect> windows =
        mode == SnipOverlay::PROGRAM ? Desktop::current().program_windows().value_or(QVector<QRect>()) : QVector<QRect>();
    if (mode == SnipOverlay::PROGRAM)
        qCDebug(velquin_trace, "%d windows of programs", int(windows.size()));
    QScreen* focused = full_screen_target(_window, !_pictures->from_desktop());
    size_t focused_index = 0;
    for (size_t i = 0; i < _overlays.size(); ++i) {
        _overlays[i]->reset(mode);
        _overlays[i]->set_program_windows(windows);
        if (_overlays[i]->target_screen() == focused)
            focused_index = i;
    }
    _stage = CaptureStage::OverlaysOpen;
    // The overlay where the user is goes first: sway leaves unseen a full-screen
    // window that the output with the keyboard gets after another one. On X11 it
    // has the keyboard back once all are shown; a Wayland desktop decides that.
    SnipOverlay* focused_overlay = _overlays[focused_index].get();
    if (!notice.isEmpty())
        focused_overlay->show_notice(notice);
    focused_overlay->start_with(pictures[focused_index]);
    for (size_t i = 0; i < _overlays.size(); ++i)
        if (i != focused_index)
            _overlays[i]->start_with(pictures[i]);
    trace_step("overlays shown");
    if (_overlays.size() > 1 && !_pictures->from_desktop()) {
        focused_overlay->activateWindow();
        focused_overlay->raise();
    }
}

QList<QScreen*> CaptureWorkflow::_overlay_screens() const
{
    // An X11 client of a Wayland desktop cannot say where its full-screen windows
    // go: sway puts them all on the output that has the keyboard, one over another.
    // There it keeps to one overlay, on the screen the window was on.
    if (_pictures->from_desktop() && QGuiApplication::platformName() == QLatin1String("xcb"))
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
        connect(overlay.get(), &SnipOverlay::cut_from, this, [this](const QPixmap& picture, const QRect& cut) {
            _snip_place = SnipPlace{as_snip(picture), cut};
        });
        const SnipOverlay* taken_on = overlay.get();
        connect(overlay.get(), &SnipOverlay::rectangle_taken, this, [this, taken_on](const QRect& device) {
            if (QScreen* screen = taken_on->target_screen())
                _keep_region({screen->name(), screen->geometry(), device});
        });
        _overlays.push_back(std::move(overlay));
    }
}

void CaptureWorkflow::_on_overlay_closed()
{
    if (_stage != CaptureStage::OverlaysOpen)
        return;  // one of the others, closed by this, or the one that gave the snip
    _close_overlays();
    _finish(false);
}

void CaptureWorkflow::_close_overlays()
{
    _stage = CaptureStage::Waiting;  // until the capture is finished
    for (const auto& overlay : _overlays)
        overlay->close();
}

void CaptureWorkflow::_on_screens_changed()
{
    // The pictures no longer match the screens: the capture ends without a snip,
    // and the overlays and buffers are made again for the new screens.
    if (_stage == CaptureStage::OverlaysOpen)
        _on_overlay_closed();
    QTimer::singleShot(0, this, [this]() {
        _pictures->release();
        if (_stage != CaptureStage::OverlaysOpen)
            _overlays.clear();
    });
}

void CaptureWorkflow::release_overlay()
{
    _pictures->release();
    if (std::none_of(_overlays.begin(), _overlays.end(),
                     [](const auto& overlay) { return overlay->isVisible(); }))
        _overlays.clear();
}

SnipOverlay* CaptureWorkflow::_focused_overlay() const
{
    QScreen* focused = full_screen_target(_window, !_pictures->from_desktop());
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
