#pragma once
#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One shortcut as the GlobalShortcuts portal takes it: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Whether a BindShortcuts or ListShortcuts answer has "new-capture": code 0 and the
// shortcut in the answer's list (an empty list binds nothing).
bool shortcut_bound(uint response, const QVariantMap& results);

// Where a Wayland desktop offers org.freedesktop.portal.GlobalShortcuts (KDE Plasma
// today), binds "new-capture" with Print as the preferred key, unless the desktop
// already has it (from an earlier start, in a session of the same token), and says
// `activated` when the desktop reports it pressed. Where it is absent, nothing
// happens.
class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    explicit GlobalShortcuts(QObject* parent = nullptr);

    // Opens a portal session and binds the shortcut; all through the event loop.
    void bind();

signals:
    void activated();
    // The desktop answered but bound nothing (KDE answers 0 with an empty list
    // when its shortcut daemon takes nothing): no key starts a capture.
    void not_bound();

private slots:
    void _on_session_created(uint response, const QVariantMap& results);
    void _on_listed(uint response, const QVariantMap& results);
    void _on_bound(uint response, const QVariantMap& results);
    void _on_activated(const QDBusObjectPath& session, const QString& shortcut_id,
                       qulonglong timestamp, const QVariantMap& options);

private:
    // Calls a portal method whose answer comes as a Response on a request path made
    // of our name and a fresh token; slot receives it.
    void _request(const QString& method, const QList<QVariant>& arguments, QVariantMap options,
                  const char* slot);

    QString _session;
};
