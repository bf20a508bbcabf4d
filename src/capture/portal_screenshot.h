#pragma once
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>

// Whether the screen must come from the desktop's screenshot portal: on a Wayland
// session a program cannot read the screen itself. True for a native Wayland client,
// and for an X11 client of a Wayland session or of an Xwayland server (whose root
// window reads back black). The session is told by WAYLAND_DISPLAY or
// XDG_SESSION_TYPE, the server by its outputs' names ("XWAYLAND0", ...).
bool screen_needs_portal();

// Pure part of the rule above, for tests.
bool needs_portal(const QString& platform, const QString& session_type, bool wayland_display,
                  const QString& screen_name);

// One non-interactive screenshot through org.freedesktop.portal.Screenshot. The
// answer comes through the event loop: exactly one of picture_ready (the primary
// screen in device pixels, with its device pixel ratio) or failed. The file the
// portal wrote for the request is removed.
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    explicit PortalScreenshot(QObject* parent = nullptr);

    void request(int timeout_ms = 10000);

signals:
    void picture_ready(const QPixmap& picture);
    void failed();

private slots:
    void _on_response(uint response, const QVariantMap& results);

private:
    void _finish();
    void _fail();

    QString _request_path;
    QTimer _timeout;
    bool _waiting = false;
};
