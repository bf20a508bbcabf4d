#pragma once
// A capture workflow whose desktop hands the pictures over only when the test says
// so, over a plain window.
#include "capture/capture_workflow.h"
#include "capture/screen_pictures.h"
#include "capture/snip_overlay.h"
#include "platform/window_presence.h"
#include "support/fake_desktop.h"

#include <QScreen>
#include <QWidget>
#include <functional>
#include <utility>

// A desktop that hands the pictures over when the test says so, with a short patience.
class HeldPictures : public ScreenPictures {
public:
    explicit HeldPictures(int& asked, int& forgotten) : _asked(asked), _forgotten(forgotten) {}
    bool from_desktop() const override { return true; }
    int patience_ms() const override { return 200; }
    void prepare(const QList<QScreen*>&) override {}
    void ask(std::function<void(const ScreenCut&)> ready, std::function<void(CaptureFailure)>) override
    {
        ++_asked;
        _ready = std::move(ready);
    }
    void forget() override
    {
        if (_ready)
            ++_forgotten;
        _ready = nullptr;
    }
    void release() override {}
    // The desktop's answer: a grey picture of each screen.
    void answer()
    {
        std::exchange(_ready, nullptr)([](QScreen* screen, bool) {
            QPixmap picture(screen->geometry().size());
            picture.fill(Qt::gray);
            return picture;
        });
    }

private:
    int& _asked;
    int& _forgotten;
    std::function<void(const ScreenCut&)> _ready;
};

// A window, where it is, and a capture workflow over held pictures.
struct HeldCapture {
    FakeDesktopScope fake;
    QWidget window;
    WindowPresence presence{&window};
    int asked = 0;
    int forgotten = 0;
    HeldPictures* pictures = new HeldPictures(asked, forgotten);
    CaptureWorkflow workflow{&window, &presence, std::unique_ptr<ScreenPictures>(pictures)};
    HeldCapture()
    {
        QObject::connect(&workflow, &CaptureWorkflow::due, &workflow,
                         [this]() { workflow.take(SnipOverlay::RECTANGULAR); });
        window.resize(300, 200);
        window.show();
    }
};

