// A stand-in for the desktop's screenshot portal (org.freedesktop.portal.Desktop,
// org.freedesktop.portal.Screenshot), for the tests, on the test's private bus.
//
//   fake_screenshot_portal CONTROL
//
// Each Screenshot call reads CONTROL, "key=value" lines, to know how to answer:
//   code=N        the Response code (0 granted, 1 cancelled, 2 failed)
//   picture=PATH  copied to a fresh file in CONTROL's folder, whose file:// URI is
//                 the answer's "uri"
//   uri=URI       answered as it is instead (a pipe, a victim's file, ...)
//   delay_ms=N    the answer comes this much later (a user deciding), also after Close
// It logs "request PATH", "close PATH" and "answer PATH CODE URI" lines to
// CONTROL.log, and writes the last request's path to CONTROL.request, so that a test
// can forge an answer from another connection on that very path.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

QString control_path;

void log_line(const QString& line)
{
    QFile log(control_path + QStringLiteral(".log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((line + QLatin1Char('\n')).toUtf8());
}

QMap<QString, QString> read_control()
{
    QMap<QString, QString> values;
    QFile file(control_path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    return values;
}

// One request object, as the portal exports it while the request is open.
class Request : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    explicit Request(const QString& path, QObject* parent) : QObject(parent), _path(path) {}

public slots:
    void Close() { log_line(QStringLiteral("close ") + _path); }

private:
    QString _path;
};

class ScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    using QObject::QObject;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options)
    {
        const QString sender = message().service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
        log_line(QStringLiteral("request ") + path);
        QFile last(control_path + QStringLiteral(".request"));
        if (last.open(QIODevice::WriteOnly | QIODevice::Truncate))
            last.write(path.toUtf8());
        connection().registerObject(path, new Request(path, this), QDBusConnection::ExportAllSlots);

        const auto control = read_control();
        const uint code = control.value(QStringLiteral("code"), QStringLiteral("0")).toUInt();
        QString uri = control.value(QStringLiteral("uri"));
        if (uri.isEmpty() && control.contains(QStringLiteral("picture"))) {
            static int shots = 0;
            const QString file = QFileInfo(control_path).dir().filePath(
                QStringLiteral("Screenshot-%1.png").arg(++shots));
            QFile::copy(control.value(QStringLiteral("picture")), file);
            uri = QUrl::fromLocalFile(file).toString();
        }
        const QString caller = message().service();
        const int delay = control.value(QStringLiteral("delay_ms"), QStringLiteral("0")).toInt();
        QTimer::singleShot(delay, this, [path, caller, code, uri]() {
            QDBusConnection bus = QDBusConnection::sessionBus();
            QDBusMessage response = QDBusMessage::createTargetedSignal(
                caller, path, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            QVariantMap results;
            if (!uri.isEmpty())
                results.insert(QStringLiteral("uri"), uri);
            response << code << results;
            bus.send(response);
            bus.unregisterObject(path);
            log_line(QStringLiteral("answer %1 %2 %3").arg(path).arg(code).arg(uri));
        });
        return QDBusObjectPath(path);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fake_screenshot_portal CONTROL\n");
        return 2;
    }
    control_path = QFile::decodeName(argv[1]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ScreenshotPortal screenshot;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &screenshot,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_screenshot_portal: cannot take the portal's name\n");
        return 1;
    }
    // Gone with the test's bus, whoever started it.
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, &app, [&]() {
        if (!QDBusConnection::sessionBus().isConnected())
            app.quit();
    });
    alive.start(500);
    return app.exec();
}

#include "fake_screenshot_portal.moc"
