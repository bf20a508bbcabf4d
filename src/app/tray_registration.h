#pragma once
// Keeps the tray icon registered with a StatusNotifierItem host. GNOME's AppIndicator
// extension (Debian 12) sometimes drops an item just after taking it: a race in its
// own start-up, after which the icon never shows. The icon is then shown again, which
// registers it anew, a few times at most.
#include <QObject>
#include <QString>

class QSystemTrayIcon;

// Whether a watcher's dropped item is one of this process's icons (Qt names them
// "org.kde.StatusNotifierItem-PID-N").
bool is_own_tray_item(const QString& item, qint64 pid);

class TrayRegistration : public QObject {
    Q_OBJECT
public:
    explicit TrayRegistration(QSystemTrayIcon* tray);

    int renewals() const { return _renewals; }

public slots:
    void item_dropped(const QString& item);

private:
    QSystemTrayIcon* _tray;
    int _renewals = 0;
};
