#pragma once
#include "common/ids.h"

#include <QObject>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

class Desktop;
class PortalScreenshot;
class SnipOverlay;
class QScreen;
class QWidget;

// Window size after the first snip: the snip at most 70 % of the available area
// (desktop pixels), never enlarged, plus the window's chrome; at least 552 x 230.
QSize first_snip_window_size(const QSize& available, const QSize& snip);

// Milliseconds to wait before a capture for the delay drop-down's index.
int capture_delay_ms(int delay_index);

// The snip mode for the mode drop-down's index (rectangle for anything unknown).
SnipMode snip_mode_for_index(int index);

// The whole of a screen as a snip, taken at once; nothing without a screen.
std::optional<QPixmap> take_full_screen(Desktop& desktop, QScreen* screen);

// What the user is told when no picture of the screen could be had.
constexpr const char CAPTURE_FAILED_TITLE[] = "Captura";
constexpr const char CAPTURE_FAILED_TEXT[] = "No se pudo capturar la pantalla.";

// One capture from the request to the snip, in every mode, on X11 and through the
// screenshot portal: puts the window out of the picture, waits, takes the screens
// (the selecting modes on one overlay a screen, each with its own screen's picture
// at its own scale, reused capture after capture, closed and without a picture in
// between), hands the snip on through snip_taken and brings the window back. Owns
// whether a capture is under way.
class CaptureWorkflow : public QObject {
    Q_OBJECT
public:
    // window: what goes out of the picture during a capture and comes back after.
    explicit CaptureWorkflow(QWidget* window, QObject* parent = nullptr);
    ~CaptureWorkflow() override;

    // A capture asked for, expected in mode: the window goes (hidden where the
    // screen comes from the portal, since a Wayland desktop may not honour a
    // minimise; minimised otherwise, unless it is hidden in the tray already), the
    // grab's buffer and the overlay's window are made ready, and due comes after
    // delay_ms.
    void begin(int delay_ms, SnipMode mode);
    // Makes the buffers that a capture in mode fills ready (the grab's, the
    // overlay's window): begin() does it during its wait, and a caller that knows a
    // capture is coming may start sooner.
    void prepare(SnipMode mode);
    // Takes the screen now, in mode: the overlay, the portal's picture, or at once
    // the whole screen as the snip.
    void take(SnipMode mode);
    // From begin() until the capture is over, with a snip or without.
    bool capturing() const { return _capturing; }
    // Whether the window was hidden, not minimised: it comes back only once the
    // capture is over (mapped under a Wayland overlay it could end up covering it).
    bool hides_window() const { return _hides_window; }
    // A portal request still waiting (for the desktop, or for the user to allow it)
    // is closed and the capture ends without a snip; false when none was waiting.
    bool cancel_portal_request();
    // The overlay over the primary screen (null until one is made).
    SnipOverlay* overlay() const;
    // Lets the kept overlay windows and their pixel buffers go, and the grab's
    // buffers (hidden to the tray, or the screens changed).
    void release_overlay();

signals:
    // The wait is over: time to take the screen (the window's _do_capture).
    void due();
    void snip_taken(const QPixmap& snip);
    // The capture is over, with a snip or without.
    void finished();
    // No picture of the screen could be had: nothing was shown.
    void failed();

private:
    void _capture_through_portal(SnipMode mode);
    void _take_full_screen();
    // Emits due once the window is off the screen (or after a limit).
    void _when_window_gone(int waited_ms);
    // One overlay a screen, made with their connections when first needed and again
    // when the screens have changed.
    void _ensure_overlays(SnipMode mode);
    // The screens that get an overlay: every one, but under Xwayland.
    QList<QScreen*> _overlay_screens() const;
    // Shows every overlay: over its screen's picture, grabbed now, or cut from the
    // portal's picture of the whole desktop.
    void _show_overlays(SnipMode mode, const std::optional<QImage>& desktop_picture);
    // Each overlay's picture, in the overlays' order: every screen is grabbed before
    // any overlay shows (one frozen moment, and no overlay in another's picture).
    std::vector<QPixmap> _overlay_pictures(const std::optional<QImage>& desktop_picture) const;
    // Any overlay that closes (a snip, Esc, a right click) closes them all.
    void _on_overlay_closed();
    void _on_screens_changed();
    void _forget_portal_request();
    void _end();

    QWidget* _window;
    std::vector<std::unique_ptr<SnipOverlay>> _overlays;
    bool _overlays_open = false;
    PortalScreenshot* _portal = nullptr;
    bool _capturing = false;
    bool _hides_window = false;
};
