/*
 * Decides how the screen is read: detect_screen_source() gathers the facts from Qt and the
 * environment, and needs_portal() judges them from its arguments alone.
 */
#include "platform/screen_source.h"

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

ScreenSource detect_screen_source()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool portal = needs_portal(QGuiApplication::platformName(),
                                     qEnvironmentVariable("XDG_SESSION_TYPE"),
                                     qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
                                     screen ? screen->name() : QString());
    return portal ? ScreenSource::Portal : ScreenSource::X11Grab;
}
