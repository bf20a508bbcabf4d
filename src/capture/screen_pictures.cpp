#include "capture/screen_pictures.h"

#include "capture/portal_picture.h"
#include "capture/portal_screenshot.h"
#include "capture/screen_grab.h"
#include "common/trace.h"
#include "platform/desktop.h"
#include "platform/kwin_screenshot.h"
#include "platform/memory.h"
#include "platform/wayland_outputs.h"
#include "platform/wayland_screencopy.h"
#include "platform/x11_grab.h"

#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <utility>

namespace {

// The program reads each screen itself, at once.
class GrabbedScreens : public ScreenPictures {
public:
    bool from_desktop() const override { return false; }
    int patience_ms() const override { return 0; }
    void prepare(const QList<QScreen*>& screens) override
    {
        for (QScreen* screen : screens)
            prepare_grab_buffer(screen);
    }
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)>) override
    {
        ready([](QScreen* screen, bool) {
            return freeze_screen(Desktop::current(), screen).value_or(QPixmap());
        });
    }
    void forget() override {}
    void release() override { release_grab_buffer(); }
};

// Each screen's cut of one picture of the whole desktop (the portal's, KWin's).
ScreenCut desktop_picture_cuts(const QImage& picture)
{
    return [picture, outputs = wayland_outputs()](QScreen* screen, bool whole_screen) {
        const qreal ratio = screen_pixel_ratio(outputs, screen);
        return whole_screen ? portal_screen_snip(picture, screen, ratio) : portal_screen_picture(picture, screen, ratio);
    };
}

// The memory a picture of the whole desktop goes into, made ready during the wait:
// every page mapped in now, since at 4K the page faults would cost more than the
// decoding itself.
void prepare_desktop_picture(QImage* target)
{
    if (!target->isNull())
        return;
    *target = image_on_large_pages(screens_layout_device_size(), QImage::Format_RGB32);
    populate_memory(target->bits(), size_t(target->sizeInBytes()));
}

// The desktop's screenshot portal: one picture of the whole desktop, cut a screen at
// a time. Where the desktop is known to fail now and then without a person having
// said no, a failed request is asked again, retries times.
class PortalScreens : public ScreenPictures {
public:
    explicit PortalScreens(int retries = 0) : _retries(retries) {}
    ~PortalScreens() override { forget(); }
    bool from_desktop() const override { return true; }
    int patience_ms() const override { return PORTAL_PATIENCE_MS; }
    void prepare(const QList<QScreen*>&) override { prepare_desktop_picture(&_target); }
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)> failed) override
    {
        forget();
        _request_with(_retries, std::move(ready), std::move(failed));
    }
    void forget() override
    {
        if (!_request)
            return;
        QObject::disconnect(_request, &PortalScreenshot::picture_ready, nullptr, nullptr);
        QObject::disconnect(_request, &PortalScreenshot::failed, nullptr, nullptr);
        _request->abandon();  // it stays to remove the file of an answer that comes late
        _request = nullptr;
    }
    void release() override { _target = QImage(); }

private:
    void _request_with(int retries, std::function<void(const ScreenCut&)> ready,
                       std::function<void(CaptureFailure)> failed)
    {
        _request = new PortalScreenshot(&_requests);
        QObject::connect(_request, &PortalScreenshot::picture_ready, _request, [this, ready](const QImage& picture) {
            std::exchange(_request, nullptr)->deleteLater();
            ready(desktop_picture_cuts(picture));
        });
        QObject::connect(_request, &PortalScreenshot::failed, _request,
                         [this, retries, ready, failed](CaptureFailure why) {
                             std::exchange(_request, nullptr)->deleteLater();
                             if (retries > 0) {
                                 qCDebug(velquin_trace, "the portal failed: asked once more");
                                 _request_with(retries - 1, ready, failed);
                                 return;
                             }
                             failed(why);
                         });
        _request->request(std::exchange(_target, QImage()));
    }

    const int _retries;
    QObject _requests;  // owns the requests, abandoned ones too, until they go
    PortalScreenshot* _request = nullptr;
    QImage _target;  // made ready during the wait, handed to the next request
};

// KWin's own picture of the whole desktop, cut a screen at a time as the portal's
// is. Where KWin gives none (it refuses a program that was not started from its
// installed menu entry), the fallback (the portal) answers that capture.
class ShotScreens : public ScreenPictures {
public:
    ShotScreens(DesktopShooter shooter, std::unique_ptr<ScreenPictures> fallback)
        : _shooter(std::move(shooter))
        , _fallback(std::move(fallback))
    {
    }
    bool from_desktop() const override { return true; }
    int patience_ms() const override { return _fallback->patience_ms(); }
    void prepare(const QList<QScreen*>& screens) override
    {
        if (_refused)
            _fallback->prepare(screens);
        else
            prepare_desktop_picture(&_target);
    }
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)> failed) override
    {
        forget();
        if (_refused) {
            _fallback->ask(std::move(ready), std::move(failed));
            return;
        }
        QString why;
        const QImage picture = _shooter(std::exchange(_target, QImage()), &why, &_refused);
        if (picture.isNull()) {
            qCDebug(velquin_trace, "KWin gave no picture (%s%s): the portal answers", qPrintable(why),
                    _refused ? ", for the rest of the run" : "");
            _fallback->ask(std::move(ready), std::move(failed));
            return;
        }
        trace_step("KWin's picture");
        ready(desktop_picture_cuts(picture));
    }
    void forget() override { _fallback->forget(); }
    void release() override
    {
        _target = QImage();
        _fallback->release();
    }

private:
    DesktopShooter _shooter;
    std::unique_ptr<ScreenPictures> _fallback;
    QImage _target;
    bool _refused = false;  // KWin said no: it will again
};

// A wlroots desktop's screen copy: every output at its own pixels, at once. Where
// a copy fails, the fallback (the portal) answers that capture.
class CopiedScreens : public ScreenPictures {
public:
    CopiedScreens(ScreenCopier copier, std::unique_ptr<ScreenPictures> fallback)
        : _copier(std::move(copier))
        , _fallback(std::move(fallback))
    {
    }
    bool from_desktop() const override { return true; }
    int patience_ms() const override { return _fallback->patience_ms(); }
    void prepare(const QList<QScreen*>& screens) override { prepare_screencopy_buffers(screens); }
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)> failed) override
    {
        forget();
        QString why;
        const QHash<const QScreen*, QImage> pictures = _copier(QGuiApplication::screens(), &why);
        if (pictures.isEmpty()) {
            qCDebug(velquin_trace, "screen copy failed (%s): the portal answers", qPrintable(why));
            _fallback->ask(std::move(ready), std::move(failed));
            return;
        }
        trace_step("screen copied");
        ready([&pictures](QScreen* screen, bool) { return QPixmap::fromImage(pictures.value(screen)); });
    }
    void forget() override { _fallback->forget(); }
    void release() override
    {
        release_screencopy_buffers();
        _fallback->release();
    }

private:
    ScreenCopier _copier;
    std::unique_ptr<ScreenPictures> _fallback;
};

}  // namespace

std::unique_ptr<ScreenPictures> make_copied_screens(ScreenCopier copier,
                                                   std::unique_ptr<ScreenPictures> fallback)
{
    return std::make_unique<CopiedScreens>(std::move(copier), std::move(fallback));
}

std::unique_ptr<ScreenPictures> make_shot_screens(DesktopShooter shooter, std::unique_ptr<ScreenPictures> fallback)
{
    return std::make_unique<ShotScreens>(std::move(shooter), std::move(fallback));
}

std::unique_ptr<ScreenPictures> make_screen_pictures(ScreenSource source)
{
    // KDE's portal fails at times with nobody having said no (a large picture cut
    // short on its way from KWin), and never asks the user: one more try is free.
    const int portal_retries = desktop_is_kde(qEnvironmentVariable("XDG_CURRENT_DESKTOP")) ? 1 : 0;
    if (source == ScreenSource::KWinScreenshot) {
        // KWin paints a picture in a frame or two; one that takes longer is not coming.
        constexpr int shot_patience_ms = 3000;
        return make_shot_screens(
            [](QImage target, QString* failure, bool* final) {
                return kwin_workspace_picture(shot_patience_ms, failure, final, std::move(target));
            },
            std::make_unique<PortalScreens>(portal_retries));
    }
    if (source == ScreenSource::Screencopy) {
        // A copy takes the compositor a frame or two; one that takes longer is not coming.
        constexpr int copy_patience_ms = 2000;
        return make_copied_screens(
            [](const QList<QScreen*>& screens, QString* failure) {
                return copy_screens(screens, copy_patience_ms, failure);
            },
            std::make_unique<PortalScreens>(portal_retries));
    }
    if (source == ScreenSource::Portal)
        return std::make_unique<PortalScreens>(portal_retries);
    return std::make_unique<GrabbedScreens>();
}
