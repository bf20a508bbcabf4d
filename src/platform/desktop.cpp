#include "platform/desktop.h"
#include "platform/program_windows.h"

#include "platform/x11_grab.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
Desktop real_desktop;
// Not owned: whoever installs a replacement keeps it alive until another install() call.
Desktop* installed = nullptr;
}

bool Desktop::has_screen() const
{
    return QGuiApplication::primaryScreen() != nullptr;
}

bool Desktop::still_shown(const QWidget* window) const
{
    const QWindow* handle = window->windowHandle();
    // Without a native window there is nothing on screen to ask about.
    if (!handle)
        return false;
    // On X11 the window manager's frame may outlive what Qt knows of the window.
    return handle->isExposed() || x11_frame_on_screen(handle->winId());
}

QPixmap Desktop::grab_screen(QScreen* screen)
{
    if (!screen)
        return QPixmap();
    // A null result from the shared-memory grab falls back to Qt's own, where window 0 means the
    // whole screen.
    const QPixmap fast = grab_screen_shm(screen);
    return fast.isNull() ? screen->grabWindow(0) : fast;
}

QString Desktop::save_file_name(QWidget* parent, const QString& caption, const QString& path,
                                const QString& filter, QString* selected_filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter, selected_filter);
}

QString Desktop::clipboard_text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

QString Desktop::settings_file() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velquin/velquin.conf");
}

QColor Desktop::pick_color(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

void Desktop::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

void Desktop::warning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

void Desktop::notice(QWidget* parent, const QString& title, const QString& text)
{
    // A first use of the key inserts a null pointer, which is filled in below.
    QPointer<QMessageBox>& open = _notices[title + QLatin1Char('\n') + text];
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    // Closing deletes the box, and the QPointer in the table then turns null, so the same message
    // later builds a new one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    open = box;
}

void Desktop::withdraw_notices(const QString& title)
{
    for (auto it = _notices.begin(); it != _notices.end();) {
        // The title is the key up to its first newline. Entries whose box is already gone are
        // swept out whatever their title.
        if (it.key().section(QLatin1Char('\n'), 0, 0) == title || !it.value()) {
            if (it.value())
                it.value()->close();
            // erase() returns the next entry, so the iterator advances only in the other branch.
            it = _notices.erase(it);
        } else {
            ++it;
        }
    }
}

bool Desktop::offers_program_windows() const
{
    return ::program_windows_offered();
}

std::optional<QVector<QRect>> Desktop::program_windows() const
{
    return ::program_windows();
}

bool Desktop::start_detached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

Desktop& Desktop::current()
{
    return installed ? *installed : real_desktop;
}

void Desktop::install(Desktop* desktop)
{
    installed = desktop;
}
