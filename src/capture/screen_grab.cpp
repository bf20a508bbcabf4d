#include "capture/screen_grab.h"

#include "platform/desktop.h"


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
