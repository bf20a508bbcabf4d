// Another program that holds the Print key: grabs it on the root window, in every
// lock-key variant, and keeps it until killed. For the desktop tests. Given a
// keycode, it holds that key instead. Exits 2 when another program holds the key.
//   hold_print_key [KEYCODE]
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t print = 0;
    for (int i = 0; i < count * map->keysyms_per_keycode && !print; ++i)
        if (syms[i] == 0xff61)
            print = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    if (argc > 1)
        print = xcb_keycode_t(std::atoi(argv[1]));
    const uint16_t variants[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                 XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
    for (uint16_t m : variants) {
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, m, print, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error)
            return 2;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
