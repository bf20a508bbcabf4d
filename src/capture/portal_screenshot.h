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
// answer comes through the event loop: exactly one of picture_ready (the portal's
// picture of every output, at its own scale) or failed.
//
// Only the connection that owns the portal's name is heard, on a request path made
// with an unguessable token. There is no time limit while the portal keeps the
// request open: a desktop may be asking the user for permission. The file of a
// successful answer is removed, also when the answer comes after abandon().
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    explicit PortalScreenshot(QObject* parent = nullptr);

    void request();
    // Gives the request up: asks the portal to close it, says nothing more, and
    // goes once the portal has answered or is gone (a late answer's file removed).
    void abandon();
    // Whether the request is out and unanswered.
    bool waiting() const { return _waiting; }

signals:
    void picture_ready(const QImage& desktop_picture);
    void failed();

private slots:
    void _on_response(uint response, const QVariantMap& results);

private:
    void _listen_on(const QString& path);
    void _stop_listening();
    void _fail();

    QString _request_path;
    bool _waiting = false;
    bool _abandoned = false;
};
