#pragma once
#include <QString>

// The X display the program runs on: Qt's own -display option when given (read
// before the application object takes it out of argv), else $DISPLAY.
QString display_name(int argc, char** argv);

// Whether Qt will find a graphical session to show windows on. Without one Qt
// aborts with a core dump and a hint to reinstall; the caller says it plainly
// instead. Platforms other than X11 and Wayland (offscreen, VNC, ...) are Qt's to judge.
bool graphical_session_available(const QString& platform, const QString& x_display,
                                 bool wayland_display);

// The sentence said when there is none, in the program's language.
constexpr const char NO_GRAPHICAL_SESSION[] =
    "Velquin necesita una sesión gráfica: no hay ninguna pantalla a la que conectarse "
    "(DISPLAY o WAYLAND_DISPLAY).";
