#include "capture/screen_grab.h"

#include "app/desktop.h"

#include <QScreen>

std::optional<QPixmap> freeze_screen(Desktop& desktop)
{
    if (!desktop.has_screen())
        return std::nullopt;
    return desktop.grab_screen();
}

QPixmap as_snip(QPixmap cut)
{
    cut.setDevicePixelRatio(1.0);
    return cut;
}

QRect screen_device_rect(const QScreen* screen)
{
    const qreal dpr = screen->devicePixelRatio();
    const QRect logical = screen->geometry();
    return QRect(qRound(logical.x() * dpr), qRound(logical.y() * dpr),
                 qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}
