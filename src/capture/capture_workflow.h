#pragma once
#include "capture/capture_failure.h"
#include "capture/last_region.h"
#include "capture/screen_pictures.h"
#include "common/ids.h"
#include "platform/screen_source.h"

#include <QObject>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

class Desktop;
class SnipOverlay;
class QScreen;
class QTimer;
class QWidget;
class WindowPresence;

// Milliseconds to wait before a capture for the delay drop-down's index.
int capture_delay_ms(int delay_index);

// The snip mode for the mode drop-down's index (rectangle for anything unknown).
SnipMode snip_mode_for_index(int index);

// What the user is told when no picture of the screen could be had.
constexpr const char CAPTURE_FAILED_TITLE[] = "Captura";
// Said in the title when a capture was asked for while a dialog waits for the user.
constexpr const char CAPTURE_DIALOG_OPEN_TEXT[] = "Cierre primero el cuadro de diálogo abierto";

// A capture's stages, from the request to the snip.
enum class CaptureStage {
    Idle,           // none under way
    Waiting,        // the delay, and the window leaving the screen
    PortalPending,  // the desktop's screenshot portal has not answered yet
    PortalOverdue,  // nor past its patience: the window is back; an answer still goes on
    OverlaysOpen,   // the user picks on the frozen screens
};

// What a request for a capture got: the same answer for every entry point.
enum class CaptureAnswer {
    Started,     // a capture begins
    Underway,    // one is under way already: it was brought to the front
    DialogOpen,  // a dialog of the program waits for the user: it was brought to the front
};

// What the user is told when the desktop kept the request unanswered past its own
// limit.
constexpr const char CAPTURE_UNANSWERED_TEXT[] =
    "El escritorio no respondió a la petición de captura. Puede pedir otra captura; "
    "si el escritorio aún responde, la captura sigue.";

// One capture from the request to the snip, in every mode, with the screen source
// chosen at start: puts the window out of the picture (through its WindowPresence),
// waits, takes the screens (the selecting modes on one overlay a screen, each with
// its own screen's picture at its own scale, reused capture after capture, closed
// and without a picture in between), hands the snip on through snip_taken and
// brings the window back. The one owner of a capture's stage: every request for a
// capture or for the window comes through request() or request_window().
class CaptureWorkflow : public QObject {
    Q_OBJECT
public:
    // window: what goes out of the picture during a capture and comes back after,
    // moved only through presence.
    CaptureWorkflow(QWidget* window, WindowPresence* presence, ScreenSource source,
                    QObject* parent = nullptr);
    CaptureWorkflow(QWidget* window, WindowPresence* presence,
                    std::unique_ptr<ScreenPictures> pictures, QObject* parent = nullptr);
    ~CaptureWorkflow() override;

    // A capture asked for, from any entry point. With a dialog of the program open,
    // the window and the dialog come to the front and nothing starts; during a
    // capture, that capture comes to the front (a portal request the desktop still
    // holds is closed instead: asking again is the way out of its question, unless
    // the window came back without an answer, when a new request replaces it).
    CaptureAnswer request(int delay_ms, SnipMode mode);
    // The last rectangle chosen (this run or an earlier one) snipped again, after the
    // delay and without an overlay; where there is none, or its screen is gone or
    // changed, the overlay opens for a rectangle, saying why.
    CaptureAnswer request_last_region(int delay_ms);
    // Whether a rectangle was chosen, this run or an earlier one.
    bool has_last_region();
    // While snip_taken is told: the frozen picture the snip was cut from (as a snip:
    // its device pixels) and where; none for a free-form or whole-screen snip, which
    // are their own.
    struct SnipPlace {
        QPixmap picture;
        QRect cut;
    };
    const std::optional<SnipPlace>& snip_place() const { return _snip_place; }
    // The window asked for (a tray click, "Mostrar Velquin", the bus): at once, or,
    // during a capture, once it ends; the capture keeps the keyboard meanwhile.
    void request_window();
    // Makes the buffers that a capture in mode fills ready (the grab's, the
    // overlay's window): a capture does it during its wait, and a caller that knows
    // a capture is coming may start sooner.
    void prepare(SnipMode mode);
    // Takes the screen now, in mode: the overlay, the portal's picture, or at once
    // the whole screen as the snip.
    void take(SnipMode mode);
    CaptureStage stage() const { return _stage; }
    bool capturing() const { return _stage != CaptureStage::Idle; }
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
    // No picture of the screen could be had: nothing was shown. text says why.
    void failed(const QString& text);
    // The source kept the request past its patience: the window is back.
    void unanswered();
    // A dialog of the program opened while the capture waited: nothing was shown
    // under it, the window and the dialog are in front (the answer to a request
    // made with a dialog open).
    void refused_for_dialog();
    // A rectangle was chosen on the overlay: it is the last region from now on.
    void last_region_kept();

private:
    void _begin(int delay_ms, SnipMode mode);
    // The capture's own windows to the front (the overlay, with the keyboard).
    void _to_front();
    // The main window to the front, and a dialog of the program's over it.
    void _window_to_front();
    // Where a capture is about to show itself: ends it, refused, when a modal
    // dialog has opened since the request.
    bool _dialog_in_the_way();
    void _on_pictures(SnipMode mode, const ScreenCut& cut);
    void _on_pictures_failed(CaptureFailure why);
    void _on_patience_over();
    void _take_full_screen(const ScreenCut& cut);
    // Emits due once the window is off the screen (or after a limit).
    void _when_window_gone(int waited_ms);
    // One overlay a screen, made with their connections when first needed and again
    // when the screens have changed.
    void _ensure_overlays(SnipMode mode);
    // The screens that get an overlay: every one, but under Xwayland.
    QList<QScreen*> _overlay_screens() const;
    // Shows every overlay over its screen's picture. Every picture is cut before
    // any overlay shows (one frozen moment, and no overlay in another's picture).
    void _show_overlays(SnipMode mode, const ScreenCut& cut, const QString& notice = QString());
    // The last region cut from the pictures as the overlay would have cut it; false
    // (the overlay opens instead, saying why) where it cannot be.
    bool _snip_last_region(const ScreenCut& cut, QString* why);
    void _keep_region(const ScreenRegion& region);
    SnipOverlay* _focused_overlay() const;
    // Any overlay that closes (a snip, Esc, a right click) closes them all.
    void _on_overlay_closed();
    void _close_overlays();
    void _on_snip(const QPixmap& snip);
    void _on_screens_changed();
    void _forget_request();
    // The capture ends, with a snip or without: the window comes back as it should.
    void _finish(bool with_snip);

    QWidget* _window;
    WindowPresence* _presence;
    const std::unique_ptr<ScreenPictures> _pictures;
    CaptureStage _stage = CaptureStage::Idle;
    int _generation = 0;  // which capture a deferred step belongs to
    std::vector<std::unique_ptr<SnipOverlay>> _overlays;
    QTimer* _patience = nullptr;
    bool _repeating = false;  // the capture under way snips the last region again
    std::optional<ScreenRegion> _last_region;
    bool _last_region_loaded = false;
    std::optional<SnipPlace> _snip_place;
};
