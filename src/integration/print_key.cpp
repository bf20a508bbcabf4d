#include "integration/print_key.h"
#include "platform/x11_connection.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr xcb_keysym_t KEYSYM_PRINT = 0xff61;
// Plain, with NumLock (Mod2), with CapsLock, with both.
constexpr uint16_t MODIFIER_VARIANTS[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                          XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};

// Every keycode that produces the keysym: a keymap may give a key two (107 and 218).
std::vector<xcb_keycode_t> keycodes_for(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    std::vector<xcb_keycode_t> found;
    if (!map)
        return found;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    for (int i = 0; i < count * per; ++i) {
        const auto code = xcb_keycode_t(setup->min_keycode + i / per);
        if (syms[i] == keysym && std::find(found.begin(), found.end(), code) == found.end())
            found.push_back(code);
    }
    std::free(map);
    return found;
}

}  // namespace

PrintKeyGrab::PrintKeyGrab(QObject* parent)
    : QObject(parent)
{
    _settle.setSingleShot(true);
    _settle.setInterval(KEYMAP_SETTLE_MS);
    connect(&_settle, &QTimer::timeout, this, &PrintKeyGrab::_regrab);
    if (!on_x11())
        return;
    _grabbed = _grab();
    if (!_grabbed)
        return;
    xcb_connection_t* c = x11_connection();
    const char name[] = "XKEYBOARD";
    xcb_query_extension_reply_t* xkb =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    if (xkb && xkb->present)
        _xkb_first_event = xkb->first_event;
    std::free(xkb);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool PrintKeyGrab::_grab()
{
    xcb_connection_t* c = x11_connection();
    _keycodes = keycodes_for(c, KEYSYM_PRINT);
    if (_keycodes.empty())
        return false;
    bool refused = false;
    for (xcb_keycode_t code : _keycodes)
        for (uint16_t modifiers : MODIFIER_VARIANTS) {
            xcb_generic_error_t* error = xcb_request_check(
                c, xcb_grab_key_checked(c, 1, x11_root_window(), modifiers, code,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            refused = refused || error;  // BadAccess: another client holds it
            std::free(error);
        }
    if (refused)
        _ungrab();  // none of it, rather than some variants
    return !refused;
}

PrintKeyGrab::~PrintKeyGrab()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (_grabbed)
        _ungrab();
}

void PrintKeyGrab::_ungrab()
{
    if (!x11_connection())
        return;
    xcb_connection_t* c = x11_connection();
    for (xcb_keycode_t code : _keycodes)
        for (uint16_t modifiers : MODIFIER_VARIANTS)
            xcb_ungrab_key(c, code, x11_root_window(), modifiers);
    xcb_flush(c);
}

bool PrintKeyGrab::_keymap_changed(const void* message) const
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request ==
               XCB_MAPPING_KEYBOARD;
    // XKB's events share one number; the second byte tells which: 0 a new keyboard,
    // 1 a new map.
    return _xkb_first_event >= 0 && type == _xkb_first_event && event->pad0 <= 1;
}

void PrintKeyGrab::_regrab()
{
    _ungrab();
    _grabbed = _grab();
}

bool PrintKeyGrab::nativeEventFilter(const QByteArray& type, void* message, NativeEventResult*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    if (_keymap_changed(event)) {
        // Qt reads the new keymap too: the event goes on.
        _settle.start();
        return false;
    }
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->event != x11_root_window() ||
        std::find(_keycodes.begin(), _keycodes.end(), key->detail) == _keycodes.end())
        return false;
    emit pressed();
    return true;
}
