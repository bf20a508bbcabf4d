#include "capture/portal_screenshot.h"

#include "capture/screen_grab.h"
#include "integration/portal.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

bool needs_portal(const QString& platform, const QString& session_type, bool wayland_display,
                  const QString& screen_name)
{
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform != QLatin1String("xcb"))
        return false;
    return wayland_display || session_type == QLatin1String("wayland") ||
           screen_name.startsWith(QLatin1String("XWAYLAND"));
}

bool screen_needs_portal()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return needs_portal(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"),
                        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
                        screen ? screen->name() : QString());
}

PortalScreenshot::PortalScreenshot(QObject* parent)
    : QObject(parent)
{
    _timeout.setSingleShot(true);
    connect(&_timeout, &QTimer::timeout, this, &PortalScreenshot::_fail);
}

void PortalScreenshot::request(int timeout_ms)
{
    _waiting = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, this, &PortalScreenshot::_fail);
        return;
    }
    // The answer comes as a Response on a path made of our name and a token: listen
    // there before asking, or it may come first.
    static int requests = 0;
    const QString token = QStringLiteral("velquin%1").arg(++requests);
    _request_path = portal_request_path(bus, token);
    // No sender to match: the portal may only be starting up (bus activation) and own
    // no name yet when we subscribe. The path is ours alone.
    bus.connect(QString(), _request_path, PORTAL_REQUEST_INTERFACE,
                QStringLiteral("Response"), this, SLOT(_on_response(uint, QVariantMap)));
    _timeout.start(timeout_ms);

    QDBusMessage call = QDBusMessage::createMethodCall(
        PORTAL_SERVICE, PORTAL_PATH, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token},
                                     {QStringLiteral("interactive"), false}};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeout_ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())  // no portal, or one without the Screenshot interface
            _fail();
    });
}

void PortalScreenshot::_on_response(uint response, const QVariantMap& results)
{
    const QString file = QUrl(results.value(QStringLiteral("uri")).toString()).toLocalFile();
    QImage image;
    if (_waiting && response == 0 && !file.isEmpty())
        image = QImageReader(file).read();
    if (!file.isEmpty())
        QFile::remove(file);  // the user asked for a snip, not a file in their folders
    if (image.isNull()) {
        _fail();  // refused, cancelled, unreadable; or late, and then nothing more
        return;
    }
    _finish();
    // The portal pictures every output; the overlay covers the primary screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    if (screen) {
        const QRect device = screen_device_rect(screen);
        if (image.rect().contains(device) && image.size() != device.size())
            image = image.copy(device);
    }
    QPixmap picture = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    picture.setDevicePixelRatio(dpr);
    emit picture_ready(picture);
}

void PortalScreenshot::_finish()
{
    _waiting = false;
    _timeout.stop();
    if (!_request_path.isEmpty())
        QDBusConnection::sessionBus().disconnect(
            QString(), _request_path, PORTAL_REQUEST_INTERFACE,
            QStringLiteral("Response"), this, SLOT(_on_response(uint, QVariantMap)));
    _request_path.clear();
}

void PortalScreenshot::_fail()
{
    if (!_waiting)
        return;  // answered already: a late error or time-out changes nothing
    _finish();
    emit failed();
}
