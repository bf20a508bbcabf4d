#include "platform/screencopy_protocol.h"

namespace {

const wl_interface* const NO_TYPES[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* COPY_TYPES[] = {&wl_buffer_interface};

const wl_message FRAME_REQUESTS[] = {
    {"copy", "o", COPY_TYPES},
    {"destroy", "", nullptr},
    {"copy_with_damage", "2o", COPY_TYPES},
};
const wl_message FRAME_EVENTS[] = {
    {"buffer", "uuuu", const_cast<const wl_interface**>(NO_TYPES)},
    {"flags", "u", const_cast<const wl_interface**>(NO_TYPES)},
    {"ready", "uuu", const_cast<const wl_interface**>(NO_TYPES)},
    {"failed", "", nullptr},
    {"damage", "2uuuu", const_cast<const wl_interface**>(NO_TYPES)},
    {"linux_dmabuf", "3uuu", const_cast<const wl_interface**>(NO_TYPES)},
    {"buffer_done", "3", nullptr},
};

}  // namespace

const wl_interface SCREENCOPY_FRAME_INTERFACE = {"zwlr_screencopy_frame_v1", 3, 3, FRAME_REQUESTS, 7, FRAME_EVENTS};

namespace {

// capture_output's frame, overlay_cursor and output; capture_output_region's too,
// then its box.
const wl_interface* CAPTURE_TYPES[] = {&SCREENCOPY_FRAME_INTERFACE, nullptr, &wl_output_interface,
                                       nullptr, nullptr, nullptr, nullptr};
const wl_message MANAGER_REQUESTS[] = {
    {"capture_output", "nio", CAPTURE_TYPES},
    {"capture_output_region", "nioiiii", CAPTURE_TYPES},
    {"destroy", "", nullptr},
};

}  // namespace

const wl_interface SCREENCOPY_MANAGER_INTERFACE = {"zwlr_screencopy_manager_v1", 3, 3, MANAGER_REQUESTS, 0, nullptr};
