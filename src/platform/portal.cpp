/*
 * Holds the portal's D-Bus names and builds what a request needs: a random token, and the object
 * path that bus name and token lead to.
 */
#include "platform/portal.h"

#include <QDBusConnection>
#include <QRandomGenerator>

const QString PORTAL_SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PORTAL_PATH = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PORTAL_REQUEST_INTERFACE = QStringLiteral("org.freedesktop.portal.Request");

QString portal_request_path(const QDBusConnection& bus, const QString& token)
{
    // Drops the leading colon and turns dots into underscores: ":1.42" becomes "1_42", as a D-Bus
    // path element allows no dots.
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PORTAL_PATH + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString unguessable_token()
{
    // 128 bits from the system's generator, each half zero-padded to 16 hex digits, so the token's
    // length is fixed.
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QStringLiteral("velquin_%1%2")
        .arg(bits[0], 16, 16, QLatin1Char('0'))
        .arg(bits[1], 16, 16, QLatin1Char('0'));
}
