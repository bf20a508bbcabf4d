/*
 * Works out which X display applies and whether a session can be reached, probing X with a real
 * connection only when Wayland has not already settled the answer.
 */
#include "session/display_check.h"

#include <cstring>
#include <xcb/xcb.h>

QString display_name(int argc, char** argv)
{
    // Stops one short so that a value follows: a lone -display as last argument falls through to
    // $DISPLAY.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("DISPLAY");
}

bool graphical_session_available(const QString& platform, const QString& x_display,
                                 bool wayland_display)
{
    const bool xcb = platform.isEmpty() || platform.startsWith(QLatin1String("xcb"));
    if (!xcb && !platform.startsWith(QLatin1String("wayland")))
        return true;
    if (wayland_display && !platform.startsWith(QLatin1String("xcb")))
        return true;
    if (!xcb || x_display.isEmpty())
        return false;
    xcb_connection_t* c = xcb_connect(x_display.toLocal8Bit().constData(), nullptr);
    // xcb_connect does not return null on failure, so the error is asked for and the object is
    // disconnected either way.
    const bool reachable = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return reachable;
}
