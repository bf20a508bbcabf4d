#pragma once
#include <QString>

// Where a capture's picture of the screen comes from. Chosen once, at start
// (detect_screen_source), and handed to whoever needs to know.
enum class ScreenSource {
    X11Grab,  // the program reads the X server's screen itself
    Portal,   // the desktop's screenshot portal hands it a picture
    // A wlroots desktop copies each output into memory of ours (the portal still
    // answers when a copy fails)
    Screencopy,
    // KWin paints the whole desktop into a pipe of ours (the portal still answers
    // when KWin refuses)
    KWinScreenshot,
};

// Whether the screen must come from the desktop's screenshot portal: on a Wayland
// session a program cannot read the screen itself. True for a native Wayland client,
// and for an X11 client of a Wayland session or of an Xwayland server (whose root
// window reads back black). The session is told by WAYLAND_DISPLAY or
// XDG_SESSION_TYPE, the server by its outputs' names ("XWAYLAND0", ...).
bool needs_portal(const QString& platform, const QString& session_type, bool wayland_display,
                  const QString& screen_name);

// Where the portal would be needed, a native Wayland client of a desktop that offers
// the screen copy copies the outputs itself, and a client of KWin that offers its
// own screenshots (native or through Xwayland) asks KWin, which leaves the pointer
// out where KDE's portal puts it in; unless told to use the portal (source_override
// "portal").
ScreenSource choose_screen_source(bool portal_needed, bool native_wayland, bool screencopy, bool kwin,
                                  const QString& source_override);

// The rules above, applied to this process (once a QGuiApplication exists); the
// override is VELQUIN_SCREEN_SOURCE.
ScreenSource detect_screen_source();
