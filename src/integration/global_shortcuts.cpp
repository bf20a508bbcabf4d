#include "integration/global_shortcuts.h"

#include "integration/application_service.h"
#include "platform/portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <algorithm>

namespace {
const QString SHORTCUTS_INTERFACE = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The same session token at every start: Plasma 6 names the shortcut's owner after
// it, and a new name each start would lose the key the user chose. (The session's
// path also carries our own connection's name: no other program reaches it.)
const QString SESSION_TOKEN = QStringLiteral("velquin");

QList<PortalShortcut> our_shortcuts()
{
    return {{QLatin1String(ACTION_NEW_CAPTURE),
             {{QStringLiteral("description"), QStringLiteral("Nueva captura")},
              {QStringLiteral("preferred_trigger"), QStringLiteral("Print")}}}};
}

}  // namespace

// The order of the fields is the wire format, so operator>> must read them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

GlobalShortcuts::GlobalShortcuts(QObject* parent)
    : QObject(parent)
{
    // Qt D-Bus can only marshal a custom type once it is registered, and the list is a type of its
    // own beside its element.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

void GlobalShortcuts::bind()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(PORTAL_SERVICE, PORTAL_PATH, SHORTCUTS_INTERFACE, QStringLiteral("Activated"), this,
                SLOT(_on_activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // Plasma 5.27 registers only the shortcuts named when the session is made, and
    // binds nothing asked for later.
    _request(QStringLiteral("CreateSession"), {},
             {{QStringLiteral("session_handle_token"), SESSION_TOKEN},
              {QStringLiteral("shortcuts"), QVariant::fromValue(our_shortcuts())}},
             SLOT(_on_session_created(uint, QVariantMap)));
}

// Sends one portal method and routes its answer to slot. The answer is a Response signal on a
// request object, not the method's return value. The same token goes into the options and into the
// path listened on, which is how the two meet.
void GlobalShortcuts::_request(const QString& method, const QList<QVariant>& arguments,
                               QVariantMap options, const char* slot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = unguessable_token();
    options.insert(QStringLiteral("handle_token"), token);
    // Listening first, on the path the answer will come on, to the portal's owner
    // only (the bus follows the name when the portal is started by this call).
    bus.connect(PORTAL_SERVICE, portal_request_path(bus, token),
                PORTAL_REQUEST_INTERFACE, QStringLiteral("Response"), this, slot);
    QDBusMessage call = QDBusMessage::createMethodCall(PORTAL_SERVICE, PORTAL_PATH,
                                                       SHORTCUTS_INTERFACE, method);
    // The portal expects the options map as the last argument, after the method's own.
    QList<QVariant> all = arguments;
    all << options;
    call.setArguments(all);
    bus.asyncCall(call);  // no such portal: an error nobody waits for, and no shortcut
}

void GlobalShortcuts::_on_session_created(uint response, const QVariantMap& results)
{
    _session = results.value(QStringLiteral("session_handle")).toString();
    if (response != 0 || _session.isEmpty())
        return;
    // Plasma opens its shortcut settings at every BindShortcuts: asked only when the
    // desktop does not have the shortcut yet, not at every start.
    _request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(_session))}, {},
             SLOT(_on_listed(uint, QVariantMap)));
}

void GlobalShortcuts::_on_listed(uint response, const QVariantMap& results)
{
    if (shortcut_bound(response, results))
        return;
    _request(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(_session)), QVariant::fromValue(our_shortcuts()), QString()},
             {}, SLOT(_on_bound(uint, QVariantMap)));
}

bool shortcut_bound(uint response, const QVariantMap& results)
{
    if (response != 0)
        return false;
    // The list arrives as D-Bus data still to be read, or already read.
    const QVariant list = results.value(QStringLiteral("shortcuts"));
    const QList<PortalShortcut> shortcuts =
        list.canConvert<QDBusArgument>() ? qdbus_cast<QList<PortalShortcut>>(list)
                                         : list.value<QList<PortalShortcut>>();
    // A zero response is not enough by itself: the shortcut must also be in the returned list, so
    // an empty or missing list counts as not bound.
    return std::any_of(shortcuts.begin(), shortcuts.end(), [](const PortalShortcut& s) {
        return s.id == QLatin1String(ACTION_NEW_CAPTURE);
    });
}

void GlobalShortcuts::_on_bound(uint response, const QVariantMap& results)
{
    if (!shortcut_bound(response, results))
        emit not_bound();
}

void GlobalShortcuts::_on_activated(const QDBusObjectPath& session, const QString& shortcut_id,
                                    qulonglong, const QVariantMap&)
{
    // The signal names its session and shortcut, so an activation that belongs to another session
    // or id is ignored.
    if (session.path() == _session && shortcut_id == QLatin1String(ACTION_NEW_CAPTURE))
        emit activated();
}
