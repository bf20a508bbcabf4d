#include "integration/global_shortcuts.h"

#include "integration/application_service.h"
#include "integration/portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace {
const QString SHORTCUTS_INTERFACE = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QString fresh_token()
{
    static int tokens = 0;
    return QStringLiteral("velquin_shortcuts%1").arg(++tokens);
}
}  // namespace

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
    _request(QStringLiteral("CreateSession"), {},
             {{QStringLiteral("session_handle_token"), fresh_token()}},
             SLOT(_on_session_created(uint, QVariantMap)));
}

void GlobalShortcuts::_request(const QString& method, const QList<QVariant>& arguments,
                               QVariantMap options, const char* slot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = fresh_token();
    options.insert(QStringLiteral("handle_token"), token);
    // Listening first, on the path the answer will come on; no sender to match, as
    // the portal may only be starting.
    bus.connect(QString(), portal_request_path(bus, token),
                PORTAL_REQUEST_INTERFACE, QStringLiteral("Response"), this, slot);
    QDBusMessage call = QDBusMessage::createMethodCall(PORTAL_SERVICE, PORTAL_PATH,
                                                       SHORTCUTS_INTERFACE, method);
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
    const QList<PortalShortcut> shortcuts{
        {QLatin1String(ACTION_NEW_CAPTURE),
         {{QStringLiteral("description"), QStringLiteral("Nueva captura")},
          {QStringLiteral("preferred_trigger"), QStringLiteral("Print")}}}};
    _request(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(_session)), QVariant::fromValue(shortcuts),
              QString()},
             {}, SLOT(_on_bound(uint, QVariantMap)));
}

void GlobalShortcuts::_on_bound(uint response, const QVariantMap&)
{
    if (response == 0)
        emit bound();
}

void GlobalShortcuts::_on_activated(const QDBusObjectPath& session, const QString& shortcut_id,
                                    qulonglong, const QVariantMap&)
{
    if (session.path() == _session && shortcut_id == QLatin1String(ACTION_NEW_CAPTURE))
        emit activated();
}
