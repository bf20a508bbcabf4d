#include "platform/screen_source.h"

#include "platform/kwin_screenshot.h"
#include "platform/wayland_screencopy.h"

#include <QGuiApplication>
#include <QScreen>

bool needs_portal(const QString& platform, const QString& session_type, bool wayland_display,
                  const QString& screen_name)
{
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    // Platforms other than Wayland and xcb end up with X11Grab.
    if (platform != QLatin1String("xcb"))
        return false;
    // Any one sign is enough: session type "x11" with a screen named "XWAYLAND0" still gives true.
    return wayland_display || session_type == QLatin1String("wayland") ||
           screen_name.startsWith(QLatin1String("XWAYLAND"));
}

ScreenSource choose_screen_source(bool portal_needed, bool native_wayland, bool screencopy, bool kwin,
                                  const QString& source_override)
{
    if (!portal_needed)
        return ScreenSource::X11Grab;
    if (source_override == QLatin1String("portal"))
        return ScreenSource::Portal;
    if (native_wayland && screencopy)
        return ScreenSource::Screencopy;
    if (kwin)
        return ScreenSource::KWinScreenshot;
    return ScreenSource::Portal;
}

ScreenSource detect_screen_source()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool portal = needs_portal(QGuiApplication::platformName(),
                                     qEnvironmentVariable("XDG_SESSION_TYPE"),
                                     qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
                                     screen ? screen->name() : QString());
    const bool native = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QString override_source = qEnvironmentVariable("VELQUIN_SCREEN_SOURCE");
    // The desktop is asked whether it copies its screen only where that can matter.
    const bool asked = portal && override_source != QLatin1String("portal");
    const bool screencopy = asked && native && screencopy_offered();
    const bool kwin = asked && !screencopy && kwin_screenshot_offered();
    return choose_screen_source(portal, native, screencopy, kwin, override_source);
}
