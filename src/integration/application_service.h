#pragma once
// The program on the session bus: one instance per session under a well-known
// name, reachable the freedesktop way (org.freedesktop.Application), so a desktop
// can show it or start a capture from a key binding or a menu action.
#include <QDBusAbstractAdaptor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

constexpr const char APPLICATION_ID[] = "org.velquin.Velquin";     // bus name, desktop entry
constexpr const char APPLICATION_PATH[] = "/org/velquin/Velquin";  // the name, as a path
constexpr const char ACTION_NEW_CAPTURE[] = "new-capture";

// What callers on the bus ask of the program, as signals for the window to act on.
class ApplicationService : public QObject {
    Q_OBJECT
public:
    explicit ApplicationService(QObject* parent = nullptr);

signals:
    void activate_requested();
    void capture_requested();
};

// org.freedesktop.Application on ApplicationService's object.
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
