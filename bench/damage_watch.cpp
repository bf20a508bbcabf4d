// Reports every rectangle the X server repaints on the screen, with the wall-clock
// time it was reported: "<seconds since the epoch> x y w h" a line. Runs until
// killed. For timing, from outside the program, when a window is really painted.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <xcb/damage.h>
#include <xcb/xcb.h>

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return 2;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    std::printf("watching\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("%ld.%06ld %d %d %d %d\n", static_cast<long>(now.tv_sec), now.tv_nsec / 1000,
                        notify->area.x, notify->area.y, notify->area.width, notify->area.height);
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}
