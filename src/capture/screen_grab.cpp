/*
 * Picks the screen to snip, grabs it, and prepares cut pieces for hand-off.
 */
#include "capture/screen_grab.h"

#include "platform/desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>


std::optional<QPixmap> freeze_screen(Desktop& desktop, QScreen* screen)
{
    if (!desktop.has_screen() || !screen)
        return std::nullopt;
    return desktop.grab_screen(screen);
}

QScreen* full_screen_target(const QWidget* window, bool pointer_known)
{
    QScreen* screen = pointer_known ? QGuiApplication::screenAt(QCursor::pos())
                                    : (window ? window->screen() : nullptr);
    // Also covers a pointer on no screen and a null window.
    return screen ? screen : QGuiApplication::primaryScreen();
}

QPixmap as_snip(QPixmap cut)
{
    // Without this, 300 pixels at ratio 1.5 would count as 200 wide.
    cut.setDevicePixelRatio(1.0);
    return cut;
}
