#pragma once
// The program on the session bus: one instance per session under a well-known
// name, reachable the freedesktop way (org.freedesktop.Application), so a desktop
// can show it or start a capture from a key binding or a menu action.
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

constexpr const char APPLICATION_ID[] = "org.velquin.Velquin";     // bus name, desktop entry, Wayland app_id
constexpr const char APPLICATION_PATH[] = "/org/velquin/Velquin";  // the name, as a path
constexpr const char ACTION_NEW_CAPTURE[] = "new-capture";
// The last rectangle chosen, snipped again without an overlay.
constexpr const char ACTION_NEW_CAPTURE_LAST_REGION[] = "new-capture-last-region";
// A program's window, picked on the overlay.
constexpr const char ACTION_NEW_CAPTURE_PROGRAM[] = "new-capture-program";


// The capture modes a caller may name, in the order of the mode drop-down (a name's
// position is the drop-down's index): rectangle, freeform, window, fullscreen.
QStringList capture_mode_names();

// What a "new-capture" action's parameter asks for: the mode chosen in the window
// (-1) when there is none, a mode's index, or why it cannot be had.
struct ModeRequest {
    int mode = -1;
    QString error;
};
ModeRequest capture_mode_request(const QVariantList& parameter);

// The xdg-activation token a launcher or dock passes in a call's platform data
// ("activation-token"), empty when there is none or it is not a plausible token.
QString activation_token(const QVariantMap& platform_data);
// Hands that token to the toolkit the standard way (XDG_ACTIVATION_TOKEN), so the
// window the call shows may take the focus on Wayland. Qt builds with xdg-activation
// use it at the next activation; others ignore it.
void adopt_activation_token(const QVariantMap& platform_data);

// A caller's text as an error reply quotes it: at most QUOTED_MAX characters, cut
// with "…" between two characters (never inside one), so a huge argument does not
// come back whole; control characters (a newline) shown as escapes (\n, \u0007).
constexpr int QUOTED_MAX = 64;
QString quoted_for_reply(const QString& text);

// The menu entry's own action for one mode: "new-capture-<mode>".
QString capture_action_for(const QString& mode);

// What callers on the bus ask of the program, as signals for the window to act on.
// It holds the bus's context of a call to its adaptor, for error replies.
class ApplicationService : public QObject, protected QDBusContext {
    Q_OBJECT
    friend class ApplicationAdaptor;

public:
    explicit ApplicationService(QObject* parent = nullptr);

    // Between the two, requests wait, in order: the bus delivers the call that
    // started us as soon as we own the name, and the event loop may run once before
    // anything listens (the splash's first paint).
    void hold_requests();
    void release_requests();

signals:
    void activate_requested();
    // mode: the drop-down's index to capture in, or -1 for the mode chosen there.
    void capture_requested(int mode);
    void last_region_requested();
    void program_capture_requested();

private:
    void _deliver(std::function<void()> request);

    bool _holding = false;
    std::vector<std::function<void()>> _held;
};

// org.freedesktop.Application on ApplicationService's object.
// An unknown action or mode is answered with a D-Bus error that says what exists.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(ApplicationService* service);

public slots:
    void Activate(const QVariantMap& platform_data);
    void Open(const QStringList& uris, const QVariantMap& platform_data);
    void ActivateAction(const QString& action_name, const QVariantList& parameter,
                        const QVariantMap& platform_data);

private:
    ApplicationService* _service;
};

enum class InstanceClaim {
    First,           // we own the name: this process is the program
    AlreadyRunning,  // another process owns it
    NoBus,           // no session bus: run on our own, as without one
};

// Exports the service's object, then claims the well-known name.
InstanceClaim claim_instance(ApplicationService* service);

// Asks the running instance to show its window (as a tray click does); false when it
// did not answer in time.
bool activate_running_instance();
