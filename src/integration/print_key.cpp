#include "integration/print_key.h"

#include <QCoreApplication>
#include <QX11Info>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr xcb_keysym_t KEYSYM_PRINT = 0xff61;
// Plain, with NumLock (Mod2), with CapsLock, with both.
constexpr uint16_t MODIFIER_VARIANTS[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                          XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};

// The keycode that produces the keysym, or 0.
xcb_keycode_t keycode_for(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int i = 0; i < count * per && !found; ++i)
        if (syms[i] == keysym)
            found = xcb_keycode_t(setup->min_keycode + i / per);
    std::free(map);
    return found;
}

}  // namespace

PrintKeyGrab::PrintKeyGrab(QObject* parent)
    : QObject(parent)
{
    if (!QX11Info::isPlatformX11())
        return;
    xcb_connection_t* c = QX11Info::connection();
    _keycode = keycode_for(c, KEYSYM_PRINT);
    if (!_keycode)
        return;
    bool refused = false;
    for (uint16_t modifiers : MODIFIER_VARIANTS) {
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, QX11Info::appRootWindow(), modifiers, xcb_keycode_t(_keycode),
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        refused = refused || error;  // BadAccess: another client holds it
        std::free(error);
    }
    _grabbed = !refused;
    if (!_grabbed) {
        _ungrab();  // none of it, rather than some variants
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PrintKeyGrab::~PrintKeyGrab()
{
    if (!_grabbed)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    _ungrab();
}

void PrintKeyGrab::_ungrab()
{
    if (!QX11Info::isPlatformX11() || !QX11Info::connection())
        return;
    xcb_connection_t* c = QX11Info::connection();
    for (uint16_t modifiers : MODIFIER_VARIANTS)
        xcb_ungrab_key(c, xcb_keycode_t(_keycode), QX11Info::appRootWindow(), modifiers);
    xcb_flush(c);
}

bool PrintKeyGrab::nativeEventFilter(const QByteArray& type, void* message, long*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != _keycode || key->event != QX11Info::appRootWindow())
        return false;
    emit pressed();
    return true;
}
