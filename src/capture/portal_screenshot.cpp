#include "capture/portal_screenshot.h"

#include "capture/portal_picture.h"
#include "common/trace.h"
#include "common/geometry.h"
#include "platform/portal.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {
// How long the portal may take to take the request (not to answer it: that may
// wait for the user); a bus-activated portal can take some seconds to start.
constexpr int PORTAL_CALL_TIMEOUT_MS = 60000;
}  // namespace

PortalScreenshot::PortalScreenshot(QObject* parent)
    : QObject(parent)
{
}

void PortalScreenshot::request(QImage target)
{
    trace_step("portal asked");
    _waiting = true;
    _target = std::move(target);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, this, [this]() { _fail(); });
        return;
    }
    // A portal that goes away will never answer.
    auto* portal_watch = new QDBusServiceWatcher(PORTAL_SERVICE, bus,
                                                 QDBusServiceWatcher::WatchForUnregistration, this);
    connect(portal_watch, &QDBusServiceWatcher::serviceUnregistered, this, [this]() {
        _stop_listening();
        _fail();
        if (_abandoned)
            deleteLater();
    });
    const QString token = unguessable_token();
    _listen_on(portal_request_path(bus, token));  // before asking, or the answer may come first

    QDBusMessage call = QDBusMessage::createMethodCall(
        PORTAL_SERVICE, PORTAL_PATH, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token},
                                     {QStringLiteral("interactive"), false}};
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, PORTAL_CALL_TIMEOUT_MS), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {  // no portal, or one without the Screenshot interface
            _stop_listening();
            _fail();
            if (_abandoned)
                deleteLater();
            return;
        }
        // A portal older than handle_token answers on a path of its own choosing.
        const QString handle = reply.value().path();
        if (!handle.isEmpty() && handle != _request_path && !_request_path.isEmpty())
            _listen_on(handle);
    });
}

void PortalScreenshot::abandon()
{
    if (!_request_path.isEmpty())
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            PORTAL_SERVICE, _request_path, PORTAL_REQUEST_INTERFACE, QStringLiteral("Close")));
    _waiting = false;
    _abandoned = true;
    if (_request_path.isEmpty()) {
        deleteLater();
        return;
    }
    // Not for the rest of the run: every request given up would keep its listener
    // (a match rule on the bus) however long the desktop stays silent.
    QTimer::singleShot(ABANDONED_GRACE_MS, this, [this]() {
        _stop_listening();
        deleteLater();
    });
}

void PortalScreenshot::_listen_on(const QString& path)
{
    _stop_listening();
    _request_path = path;
    // The portal's name, not its unique one: the bus then delivers only what its
    // owner sends, also when the portal is started by this very request.
    QDBusConnection::sessionBus().connect(PORTAL_SERVICE, _request_path, PORTAL_REQUEST_INTERFACE,
                                          QStringLiteral("Response"), this,
                                          SLOT(_on_response(uint, QVariantMap)));
}

void PortalScreenshot::_stop_listening()
{
    if (_request_path.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(PORTAL_SERVICE, _request_path,
                                             PORTAL_REQUEST_INTERFACE, QStringLiteral("Response"),
                                             this, SLOT(_on_response(uint, QVariantMap)));
    _request_path.clear();
}

void PortalScreenshot::_on_response(uint response, const QVariantMap& results)
{
    trace_step("portal answered");
    _stop_listening();
    // Only a granted request names a file the portal wrote for us; any other answer
    // names nothing we may touch.
    const auto file = response == 0
                          ? portal_file_path(results.value(QStringLiteral("uri")).toString())
                          : std::nullopt;
    QImage image;
    // Where the memory made ready lies, to tell afterwards whether the picture went
    // there (not a shared copy of it: the reader would then decode elsewhere).
    const QSize ready = _target.size();
    const uchar* ready_memory = _target.isNull() ? nullptr : _target.constBits();
    if (file && _waiting)
        image = read_portal_picture(*file, screens_layout_device_size(), std::exchange(_target, QImage()));
    trace_step("picture read");
    if (velquin_trace().isDebugEnabled() && !image.isNull() && image.constBits() != ready_memory)
        trace_step(QStringLiteral("(read into fresh memory: the picture is %1x%2, %3x%4 was made ready)")
                       .arg(image.width()).arg(image.height()).arg(ready.width()).arg(ready.height())
                       .toUtf8().constData());
    if (file)
        remove_portal_file(*file);  // the user asked for a snip, not a file in their folders
    if (_abandoned) {
        deleteLater();
        return;
    }
    if (image.isNull()) {
        // 1: refused or cancelled; 2: the desktop's own error; or an unreadable picture.
        _fail(response == 1   ? CaptureFailure::Refused
              : response == 2 ? CaptureFailure::DesktopError
                              : CaptureFailure::NoPicture);
        return;
    }
    _waiting = false;
    emit picture_ready(image);
}

void PortalScreenshot::_fail(CaptureFailure why)
{
    if (!_waiting)
        return;  // answered already: a late error changes nothing
    _waiting = false;
    emit failed(why);
}
