#include "capture/capture_workflow.h"

#include "capture/portal_screenshot.h"
#include "capture/screen_grab.h"
#include "capture/snip_overlay.h"

#include <algorithm>
#include <cmath>

QSize first_snip_window_size(const QSize& available, const QSize& snip)
{
    const double mw = std::trunc(available.width() * 0.7);
    const double mh = std::trunc(available.height() * 0.7);
    const double pw = snip.width(), ph = snip.height();
    const double s = std::min({mw / std::max(pw, 1.0), mh / std::max(ph, 1.0), 1.0});
    const int w = int(std::trunc(pw * s)) + 4;
    const int h = int(std::trunc(ph * s)) + 78 + 4;
    return QSize(std::max(w, 552), std::max(h, 230));
}

int capture_delay_ms(int delay_index)
{
    return delay_index > 0 ? delay_index * 1000 : 200;
}

int snip_mode_for_index(int index)
{
    static const int modes[] = {SnipOverlay::RECTANGULAR, SnipOverlay::FREEFORM,
                                SnipOverlay::WINDOW_SNIP, SnipOverlay::FULLSCREEN};
    return (index >= 0 && index < 4) ? modes[index] : SnipOverlay::RECTANGULAR;
}

std::optional<QPixmap> take_full_screen(Desktop& desktop)
{
    const auto picture = freeze_screen(desktop);
    if (!picture)
        return std::nullopt;
    return as_snip(*picture);
}

CaptureWorkflow::CaptureWorkflow(QObject* parent)
    : QObject(parent)
{
}

CaptureWorkflow::~CaptureWorkflow() = default;

void CaptureWorkflow::open_overlay(int mode)
{
    _show_overlay(mode, std::nullopt);
}

void CaptureWorkflow::capture_through_portal(int mode)
{
    _forget_portal_request();  // a request still out is closed: the newest capture counts
    _portal = new PortalScreenshot(this);
    connect(_portal, &PortalScreenshot::picture_ready, this, [this, mode](const QPixmap& picture) {
        if (mode != SnipOverlay::FULLSCREEN) {
            _show_overlay(mode, picture);
            return;
        }
        emit snip_taken(as_snip(picture));
        emit finished();
    });
    connect(_portal, &PortalScreenshot::failed, this, [this]() {
        emit failed();
        emit finished();
    });
    _portal->request();
}

bool CaptureWorkflow::cancel_portal_request()
{
    if (!_portal || !_portal->waiting())
        return false;
    _forget_portal_request();
    emit finished();
    return true;
}

void CaptureWorkflow::_forget_portal_request()
{
    if (!_portal)
        return;
    _portal->disconnect(this);
    _portal->abandon();  // it stays to remove the file of an answer that comes late
    _portal = nullptr;
}

void CaptureWorkflow::_show_overlay(int mode, const std::optional<QPixmap>& picture)
{
    if (_overlay) {
        _overlay->reset(mode);
    } else {
        _overlay = std::make_unique<SnipOverlay>(mode);
        connect(_overlay.get(), &SnipOverlay::snip_taken, this, &CaptureWorkflow::snip_taken);
        connect(_overlay.get(), &SnipOverlay::closed, this, &CaptureWorkflow::finished);
    }
    if (picture)
        _overlay->start_with(*picture);
    else
        _overlay->start();
}

void CaptureWorkflow::release_overlay()
{
    if (_overlay && !_overlay->isVisible())
        _overlay.reset();
}

SnipOverlay* CaptureWorkflow::overlay() const
{
    return _overlay.get();
}
