#include "session/clipboard_handover.h"

#include "platform/spawn.h"
#include "platform/temp_folder.h"
#include "session/paste_transfers.h"
#include "platform/x11_connection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdlib>
#include <xcb/xcb.h>

bool clipboard_manager_present()
{
    if (!on_x11())
        return false;
    xcb_connection_t* c = x11_connection();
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

// A paste asked for just before the quit is served to its end before anyone else
// takes the clipboard: its request waits in the queue the event loop left, and a
// large picture goes in pieces, each asked for, however slowly. Runs until the
// clipboard has been quiet for a moment and no picture is on its way, or, past a
// few seconds, only while one is.
void finish_pastes_under_way(PasteTransfers& transfers)
{
    constexpr int QUIET_MS = 300;
    constexpr int QUIET_LIMIT_MS = 5000;  // a program that keeps asking has had its chance
    constexpr int LOOK_MS = 50;
    QElapsedTimer running;
    running.start();
    transfers.restart_quiet();
    QEventLoop loop;
    QTimer look;
    look.setInterval(LOOK_MS);
    QObject::connect(&look, &QTimer::timeout, &loop, [&]() {
        if (transfers.under_way())
            return;
        if (transfers.quiet_ms() >= QUIET_MS || running.elapsed() >= QUIET_LIMIT_MS)
            loop.quit();
    });
    look.start();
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

bool hand_over_clipboard(const QString& keeper_program, const QString& display,
                         PasteTransfers& pastes)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!on_x11() || !clipboard->ownsClipboard())
        return false;
    finish_pastes_under_way(pastes);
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
    finish_pastes_under_way(pastes);
    return true;
}
