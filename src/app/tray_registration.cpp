/*
 * Listens on the session bus for items the watcher drops; when one belongs to this process and the
 * icon is visible, a delayed hide and show follows.
 */
#include "app/tray_registration.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
constexpr int MAX_RENEWALS = 3;
constexpr int RENEW_AFTER_MS = 500;
const char WATCHER[] = "org.kde.StatusNotifierWatcher";
}  // namespace

bool is_own_tray_item(const QString& item, qint64 pid)
{
    // The dash after the PID keeps process 12 from matching items of process 123.
    return item.startsWith(QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(pid));
}

TrayRegistration::TrayRegistration(QSystemTrayIcon* tray) : QObject(tray), _tray(tray)
{
    QDBusConnection::sessionBus().connect(QString::fromLatin1(WATCHER), QStringLiteral("/StatusNotifierWatcher"),
                                          QString::fromLatin1(WATCHER),
                                          QStringLiteral("StatusNotifierItemUnregistered"), this,
                                          SLOT(item_dropped(QString)));
}

void TrayRegistration::item_dropped(const QString& item)
{
    if (!is_own_tray_item(item, QCoreApplication::applicationPid()) || !_tray->isVisible() ||
        _renewals >= MAX_RENEWALS)
        return;
    // Counted when scheduled and never reset, so even a burst of drops queues three timers at
    // most.
    ++_renewals;
    // After the host is done with the old item: a new one gets a name of its own.
    QTimer::singleShot(RENEW_AFTER_MS, _tray, [tray = _tray]() {
        // The icon may have been hidden during the wait; show() would bring it back.
        if (!tray->isVisible())
            return;
        tray->hide();
        tray->show();
    });
}
