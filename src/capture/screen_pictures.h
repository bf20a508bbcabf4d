#pragma once
#include "capture/capture_failure.h"
#include "platform/screen_source.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <functional>
#include <memory>

class QScreen;

// How long a portal request may go unanswered before the window comes back: GNOME's
// portal gives up on its own question after 25 s without saying so.
constexpr int PORTAL_PATIENCE_MS = 25000;

// Cuts one screen's picture out of what a source answered: device pixels, at the
// screen's own scale; whole_screen: for a snip of its own memory. A null pixmap
// where the screen could not be had.
using ScreenCut = std::function<QPixmap(QScreen* screen, bool whole_screen)>;

// Where a capture's pictures of the screens come from, chosen once at start: the
// program's own grab, answered at once, or the desktop's screenshot portal, answered
// through the event loop, later or never. One question at a time: the newest
// replaces one still out. Answered once, with ready or with failed, unless the
// question is forgotten first.
class ScreenPictures {
public:
    virtual ~ScreenPictures() = default;

    // Whether the desktop hands the pictures over (a Wayland session): the pointer
    // is not known away from the program's windows, the window leaves the picture
    // hidden (a minimise may not be honoured), and the overlays' windows are made
    // when the answer comes, not ahead.
    virtual bool from_desktop() const = 0;
    // How long the user may be kept waiting for an answer before the window comes
    // back; 0 for one that comes at once.
    virtual int patience_ms() const = 0;
    // Makes the memory the next pictures go into ready before they are asked for.
    virtual void prepare(const QList<QScreen*>& screens) = 0;
    virtual void ask(std::function<void(const ScreenCut&)> ready,
                     std::function<void(CaptureFailure why)> failed) = 0;
    // Gives the question out up: nothing more comes of it.
    virtual void forget() = 0;
    // Lets the memory kept for the next pictures go.
    virtual void release() = 0;
};

std::unique_ptr<ScreenPictures> make_screen_pictures(ScreenSource source);

// Each screen's picture copied by the desktop, all at once; none (and why) when
// any could not be.
using ScreenCopier =
    std::function<QHash<const QScreen*, QImage>(const QList<QScreen*>& screens, QString* failure)>;

// The screen copy: the pictures copier gives, and where it gives none, fallback's
// answer to that capture.
std::unique_ptr<ScreenPictures> make_copied_screens(ScreenCopier copier,
                                                   std::unique_ptr<ScreenPictures> fallback);

// One picture of the whole desktop, painted by the desktop into target's memory
// where it fits; a null image (and why) when it could not be had, final set when the
// desktop said no and will say so again.
using DesktopShooter = std::function<QImage(QImage target, QString* failure, bool* final)>;

// KWin's screenshots: each screen cut from the picture shooter gives, and where it
// gives none, fallback's answer to that capture; once it has said no for good, the
// fallback's answer to every capture, its memory made ready in the wait.
std::unique_ptr<ScreenPictures> make_shot_screens(DesktopShooter shooter, std::unique_ptr<ScreenPictures> fallback);
