#include "capture/screen_pictures.h"

#include "capture/portal_picture.h"
#include "capture/portal_screenshot.h"
#include "capture/screen_grab.h"
#include "common/trace.h"
#include "platform/desktop.h"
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

// The desktop's screenshot portal: one picture of the whole desktop, cut a screen at
// a time.
class PortalScreens : public ScreenPictures {
public:
    ~PortalScreens() override { forget(); }
    bool from_desktop() const override { return true; }
    int patience_ms() const override { return PORTAL_PATIENCE_MS; }
    void prepare(const QList<QScreen*>&) override
    {
        // Every page mapped in now: at 4K the page faults would cost more than the
        // decoding itself.
        if (!_target.isNull())
            return;
        _target = image_on_large_pages(screens_layout_device_size(), QImage::Format_RGB32);
        populate_memory(_target.bits(), size_t(_target.sizeInBytes()));
    }
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)> failed) override
    {
        forget();
        _request = new PortalScreenshot(&_requests);
        QObject::connect(_request, &PortalScreenshot::picture_ready, _request,
                         [this, ready](const QImage& picture) {
                             std::exchange(_request, nullptr)->deleteLater();
                             const QVector<WaylandOutput> outputs = wayland_outputs();
                             ready([&picture, &outputs](QScreen* screen, bool whole_screen) {
                                 const qreal ratio = screen_pixel_ratio(outputs, screen);
                                 return whole_screen ? portal_screen_snip(picture, screen, ratio)
                                                     : portal_screen_picture(picture, screen, ratio);
                             });
                         });
        QObject::connect(_request, &PortalScreenshot::failed, _request, [this, failed](CaptureFailure why) {
            std::exchange(_request, nullptr)->deleteLater();
            failed(why);
        });
        _request->request(std::exchange(_target, QImage()));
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
    QObject _requests;  // owns the requests, abandoned ones too, until they go
    PortalScreenshot* _request = nullptr;
    QImage _target;  // made ready during the wait, handed to the next request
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

std::unique_ptr<ScreenPictures> make_screen_pictures(ScreenSource source)
{
    if (source == ScreenSource::Screencopy) {
        // A copy takes the compositor a frame or two; one that takes longer is not coming.
        constexpr int copy_patience_ms = 2000;
        return make_copied_screens(
            [](const QList<QScreen*>& screens, QString* failure) {
                return copy_screens(screens, copy_patience_ms, failure);
            },
            std::make_unique<PortalScreens>());
    }
    if (source == ScreenSource::Portal)
        return std::make_unique<PortalScreens>();
    return std::make_unique<GrabbedScreens>();
}
