#pragma once
// Qt's own connection to the X server (the one the program's windows are on), as
// Qt 5 hands it over in its X11 extras and Qt 6 through its native interface.
#include <xcb/xcb.h>

// Whether the program runs on X11 (Qt's xcb platform).
bool on_x11();

// The connection; null off X11.
xcb_connection_t* x11_connection();

// The number of the screen the program's windows are on, and its root window.
int x11_screen_number();
xcb_window_t x11_root_window();
