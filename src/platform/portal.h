#pragma once
// The freedesktop portals, as every caller of them here needs them.
#include <QString>

class QDBusConnection;

extern const QString PORTAL_SERVICE;  // org.freedesktop.portal.Desktop
extern const QString PORTAL_PATH;     // /org/freedesktop/portal/desktop
extern const QString PORTAL_REQUEST_INTERFACE;  // org.freedesktop.portal.Request

// The path on which the portal answers a request made with token: the Request
// object named after our unique bus name and the token, where its Response comes.
// Subscribe there before asking, or the answer may come first.
QString portal_request_path(const QDBusConnection& bus, const QString& token);

// A handle_token nobody else on the bus can guess: the request path is made of it,
// and a guessed path would let another client listen in or close the request.
QString unguessable_token();
