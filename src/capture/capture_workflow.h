#pragma once
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <memory>
#include <optional>

class Desktop;
class PortalScreenshot;
class SnipOverlay;

// Window size after the first snip: the snip at most 70 % of the available area
// (desktop pixels), never enlarged, plus the window's chrome; at least 552 x 230.
QSize first_snip_window_size(const QSize& available, const QSize& snip);

// Milliseconds to wait before a capture for the delay drop-down's index.
int capture_delay_ms(int delay_index);

// The snip mode for the mode drop-down's index (rectangle for anything unknown).
int snip_mode_for_index(int index);

// The whole primary screen as a snip, taken at once; nothing without a screen.
std::optional<QPixmap> take_full_screen(Desktop& desktop);

// What the user is told when no picture of the screen could be had.
constexpr const char CAPTURE_FAILED_TITLE[] = "Captura";
constexpr const char CAPTURE_FAILED_TEXT[] = "No se pudo capturar la pantalla.";

// Runs the selecting modes on one overlay, reused capture after capture (closed and
// without a picture in between), whose snip is handed on through snip_taken.
class CaptureWorkflow : public QObject {
    Q_OBJECT
public:
    explicit CaptureWorkflow(QObject* parent = nullptr);
    ~CaptureWorkflow() override;

    // Freezes the screen and shows a new overlay for mode.
    void open_overlay(int mode);
    // The same on a Wayland desktop, for any mode: the screen comes from the
    // screenshot portal, later, through the event loop. The whole-screen mode hands
    // the picture on as the snip; failed when no picture came.
    void capture_through_portal(int mode);
    // A portal request still waiting (for the desktop, or for the user to allow it)
    // is closed and the capture ends without a snip; false when none was waiting.
    bool cancel_portal_request();
    SnipOverlay* overlay() const;
    // Lets the kept overlay window and its pixel buffer go (hidden to the tray).
    void release_overlay();

signals:
    void snip_taken(const QPixmap& snip);
    // The capture is over, with a snip or without.
    void finished();
    // No picture of the screen could be had: nothing was shown.
    void failed();

private:
    void _show_overlay(int mode, const std::optional<QPixmap>& picture);
    void _forget_portal_request();

    std::unique_ptr<SnipOverlay> _overlay;
    PortalScreenshot* _portal = nullptr;
};
