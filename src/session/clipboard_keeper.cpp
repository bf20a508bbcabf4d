#include "session/clipboard_keeper.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {
constexpr int ONE_HOUR_MS = 60 * 60 * 1000;
}

ClipboardKeeper::ClipboardKeeper(const QImage& picture, int lifetime_ms, QObject* parent)
    : QObject(parent)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture);
    connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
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
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QImage picture(path);
    QFile::remove(path);
    if (picture.isNull())
        return 1;
    ClipboardKeeper keeper(picture, ONE_HOUR_MS);
    QObject::connect(&keeper, &ClipboardKeeper::done, &app, &QCoreApplication::quit);
    return app.exec();
}
