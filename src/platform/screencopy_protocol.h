#pragma once
// The wlroots screen-copy protocol's two interfaces, as wayland-scanner would set
// them out: neither Debian 12 nor Qt ships the protocol's description, so they are
// written here from its documented requests and events.
#include <wayland-client.h>

extern const wl_interface SCREENCOPY_FRAME_INTERFACE;    // zwlr_screencopy_frame_v1, version 3
extern const wl_interface SCREENCOPY_MANAGER_INTERFACE;  // zwlr_screencopy_manager_v1, version 3
