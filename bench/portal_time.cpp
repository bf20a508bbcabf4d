// Times the screenshot portal alone: five requests, each from the call until the
// picture is read (the portal's own PNG round-trip included). Run on a Wayland desktop.
#include "capture/portal_screenshot.h"
#include "common/trace.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    PortalScreenshot portal;
    QElapsedTimer clock;
    int left = 5;
    auto next = [&]() {
        clock.start();
        trace_start();  // with velquin.trace on, the same steps as a capture's
        portal.request();
    };
    QObject::connect(&portal, &PortalScreenshot::picture_ready, [&](const QImage& picture) {
        std::printf("%lld %dx%d\n", static_cast<long long>(clock.elapsed()), picture.width(),
                    picture.height());
        if (--left > 0)
            next();
        else
            app.quit();
    });
    QObject::connect(&portal, &PortalScreenshot::failed, [&]() {
        std::printf("failed\n");
        app.exit(1);
    });
    next();
    return app.exec();
}
