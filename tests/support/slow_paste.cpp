// A pasting program on a slow link: asks for the clipboard as image/png and, when
// the answer comes in pieces (INCR), takes each piece gap_ms after it was offered.
// Writes the bytes to stdout; exits 1 if the owner gave nothing, 2 on a timeout.
//   slow_paste GAP_MS
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The next event of response type kind, waiting at most 30 s.
xcb_generic_event_t* next_event(xcb_connection_t* c, uint8_t kind)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & ~0x80) == kind)
                return event;
            std::free(event);
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        if (poll(&fd, 1, 30000) <= 0)
            return nullptr;
    }
}

// Reads the property, deleting it; type is what it held.
std::string take_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                          xcb_atom_t* type)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr);
    std::string bytes;
    *type = XCB_ATOM_NONE;
    if (reply) {
        *type = reply->type;
        bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return bytes;
}

// Waits for the next piece to be offered on property.
bool piece_offered(xcb_connection_t* c, xcb_atom_t property)
{
    for (;;) {
        auto* event = reinterpret_cast<xcb_property_notify_event_t*>(next_event(c, XCB_PROPERTY_NOTIFY));
        if (!event)
            return false;
        const bool offered = event->atom == property && event->state == XCB_PROPERTY_NEW_VALUE;
        std::free(event);
        if (offered)
            return true;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int gap_ms = argc > 1 ? std::atoi(argv[1]) : 400;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t property = atom(c, "SLOW_PASTE");
    const xcb_atom_t incr = atom(c, "INCR");
    xcb_convert_selection(c, window, atom(c, "CLIPBOARD"), atom(c, "image/png"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(c);
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(next_event(c, XCB_SELECTION_NOTIFY));
    if (!notify)
        return 2;
    const bool answered = notify->property != XCB_ATOM_NONE;
    std::free(notify);
    if (!answered)
        return 1;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string bytes = take_property(c, window, property, &type);
    if (type == incr) {
        bytes.clear();
        for (;;) {
            if (!piece_offered(c, property))
                return 2;
            usleep(useconds_t(gap_ms) * 1000);
            const std::string piece = take_property(c, window, property, &type);
            xcb_flush(c);
            if (piece.empty())
                break;
            bytes += piece;
            std::fprintf(stderr, "piece of %zu bytes\n", piece.size());
        }
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    xcb_disconnect(c);
    return bytes.empty() ? 1 : 0;
}
