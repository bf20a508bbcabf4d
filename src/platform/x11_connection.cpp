#include "platform/x11_connection.h"

#include <QGuiApplication>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <cstdlib>
#else
#include <QX11Info>
#endif

bool on_x11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

xcb_connection_t* x11_connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

int x11_screen_number()
{
    // Qt 6 does not tell its screen's number; it is the one the display's name says
    // (Qt's own choice from $DISPLAY, unless started with -display).
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t x11_root_window()
{
    xcb_connection_t* c = x11_connection();
    if (!c)
        return XCB_WINDOW_NONE;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem && i < x11_screen_number(); ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

#else

xcb_connection_t* x11_connection()
{
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
}

int x11_screen_number()
{
    return QX11Info::appScreen();
}

xcb_window_t x11_root_window()
{
    return xcb_window_t(QX11Info::appRootWindow());
}

#endif
