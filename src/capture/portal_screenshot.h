#pragma once
#include "capture/capture_failure.h"
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>

// One non-interactive screenshot through org.freedesktop.portal.Screenshot. The
// answer comes through the event loop: exactly one of picture_ready (the portal's
// picture of every output, at its own scale) or failed (refused: the portal said no,
// or the user cancelled; otherwise no portal, or no usable picture).
//
// Only the connection that owns the portal's name is heard, on a request path made
// with an unguessable token. There is no time limit while the portal keeps the
// request open: a desktop may be asking the user for permission. The file of a
// successful answer is removed, also when the answer comes after abandon().
constexpr int ABANDONED_GRACE_MS = 10000;

class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    explicit PortalScreenshot(QObject* parent = nullptr);

    // Asks for the picture; it is decoded into target where it fits (see
    // read_portal_picture).
    void request(QImage target = QImage());
    // Gives the request up: asks the portal to close it, says nothing more, and
    // goes once the portal has answered or is gone (a late answer's file removed),
    // or after ABANDONED_GRACE_MS: a closed request is not answered, and only an
    // answer already on its way can still come.
    void abandon();
    // Whether the request is out and unanswered.
    bool waiting() const { return _waiting; }

signals:
    void picture_ready(const QImage& desktop_picture);
    void failed(CaptureFailure why);

private slots:
    void _on_response(uint response, const QVariantMap& results);

private:
    void _listen_on(const QString& path);
    void _stop_listening();
    void _fail(CaptureFailure why = CaptureFailure::NoPicture);

    QImage _target;
    QString _request_path;
    bool _waiting = false;
    bool _abandoned = false;
};
