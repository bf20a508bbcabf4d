/*
 * Runs a process that reads a PNG file, claims the clipboard with its bytes and stays in the event
 * loop until done ends it. Losing the clipboard and running out of time both lead to that one
 * signal.
 */
#include "session/clipboard_keeper.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {
constexpr int ONE_HOUR_MS = 60 * 60 * 1000;
}

ClipboardKeeper::ClipboardKeeper(const QByteArray& png, int lifetime_ms, QObject* parent)
    : QObject(parent)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The bytes as they are: every paste gets them at once, none encodes them again.
    auto* offered = new QMimeData();
    offered->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(offered);
    connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
        // The signal also fires for other clipboard modes and for our own changes, so mode and
        // ownership are both tested.
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            emit done();
    });
    _lifetime.setSingleShot(true);
    connect(&_lifetime, &QTimer::timeout, this, &ClipboardKeeper::done);
    _lifetime.start(lifetime_ms);
}

int run_clipboard_keeper(int& argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");  // no OpenGL probing for a window-less program
    // Qt takes its own options out of argc and argv here, so the count is tested afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    const QByteArray png = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFile::remove(path);
    // An unreadable file ends here too: empty bytes decode to a null image.
    if (QImage::fromData(png, "PNG").isNull())
        return 1;  // not a picture: nothing worth keeping
    ClipboardKeeper keeper(png, ONE_HOUR_MS);
    QObject::connect(&keeper, &ClipboardKeeper::done, &app, &QCoreApplication::quit);
    return app.exec();
}
