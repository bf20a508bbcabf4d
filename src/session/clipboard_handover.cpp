#include "session/clipboard_handover.h"

#include "platform/temp_folder.h"

#include "platform/spawn.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QX11Info>

#include <cstdlib>
#include <xcb/xcb.h>

bool clipboard_manager_present()
{
    if (!QX11Info::isPlatformX11())
        return false;
    xcb_connection_t* c = QX11Info::connection();
    const char name[] = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;  // never interned: nobody has claimed it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool present = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return present;
}

namespace {

// Restarts a timer on every event of a paste: a program's request, and the property
// changes by which it takes a large picture piece by piece.
class PasteTraffic : public QAbstractNativeEventFilter {
public:
    explicit PasteTraffic(QTimer& quiet) : _quiet(quiet)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PasteTraffic() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const int kind = static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80;
        if (kind == XCB_SELECTION_REQUEST || kind == XCB_PROPERTY_NOTIFY)
            _quiet.start();
        return false;
    }

private:
    QTimer& _quiet;
};

// A paste asked for just before the quit is served to its end before anyone else
// takes the clipboard: its request waits in the queue the event loop left, and a
// large picture goes in pieces, each asked for. Runs until the clipboard has been
// quiet for a moment (a few seconds at most).
void finish_pastes_under_way()
{
    constexpr int QUIET_MS = 300;
    constexpr int LIMIT_MS = 5000;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(QUIET_MS);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer::singleShot(LIMIT_MS, &loop, &QEventLoop::quit);
    const PasteTraffic traffic(quiet);
    quiet.start();
    loop.exec();
}

// The picture goes to the keeper through a private file that it removes once read.
QString write_hand_over_file(const QByteArray& png)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTemporaryFile file(QDir(dir.isEmpty() ? temp_folder() : dir)
                            .filePath(QStringLiteral("velquin-clipboard-XXXXXX.png")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    if (file.write(png) != png.size() || !file.flush()) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

bool start_keeper(const QString& program, const QString& picture, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    return spawn_detached(program, {picture}, environment);
}

}  // namespace

bool hand_over_clipboard(const QString& keeper_program, const QString& display)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!QX11Info::isPlatformX11() || !clipboard->ownsClipboard())
        return false;
    finish_pastes_under_way();
    if (!clipboard->ownsClipboard())
        return false;  // another program took it meanwhile
    // The bytes a paste gets: not encoded again.
    const QMimeData* offered = clipboard->mimeData();
    const QByteArray png = offered ? offered->data(QStringLiteral("image/png")) : QByteArray();
    if (png.isEmpty() || clipboard_manager_present())
        return false;
    const QString picture = write_hand_over_file(png);
    if (picture.isEmpty())
        return false;
    if (!start_keeper(keeper_program, picture, display)) {
        QFile::remove(picture);
        return false;
    }
    // A paste right after we are gone should find the keeper already serving.
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QObject::connect(clipboard, &QClipboard::changed, &loop, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            loop.quit();
    });
    if (clipboard->ownsClipboard())
        loop.exec();
    // A paste asked of us just before the keeper took over is still ours to serve:
    // a large picture goes in pieces, and leaving midway would leave it hanging.
    finish_pastes_under_way();
    return true;
}
