#include "app/startup.h"

#include "app/main_window.h"
#include "app/splash.h"
#include "app/theme.h"
#include "session/clipboard_handover.h"
#include "session/quit_signals.h"

#include <QApplication>
#include <QSettings>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void install_palette(QApplication& app)
{
    QPalette palette = app.palette();
    const struct {
        QPalette::ColorRole role;
        QColor color;
    } roles[] = {
        {QPalette::Window, QColor(FLAT_BG)},
        {QPalette::WindowText, QColor(FLAT_TEXT)},
        {QPalette::Base, QColor(CREAM_INPUT)},
        {QPalette::Text, QColor(FLAT_TEXT)},
        {QPalette::Button, QColor(FLAT_TOOLBAR)},
        {QPalette::ButtonText, QColor(FLAT_TEXT)},
        {QPalette::Highlight, QColor(FLAT_ACCENT_BG)},
        {QPalette::HighlightedText, QColor(Qt::white)},
        {QPalette::ToolTipBase, QColor(FLAT_TOOLBAR)},
        {QPalette::ToolTipText, QColor(FLAT_TEXT)},
    };
    for (const auto& r : roles)
        palette.setColor(r.role, r.color);  // all colour groups
    app.setPalette(palette);
}

namespace {

// Process-wide settings that must be made before the application object exists.
void prepare_process()
{
    // Velquin never draws with OpenGL. Left alone, Qt's X11 plugin loads Mesa's
    // software renderer and LLVM (some 45 MB resident) only to ask what it could do.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Screen-sized buffers come and go with every capture. Left to glibc's sliding
    // threshold they end up in the heap, which then keeps 33 MB (at 4K) after each one.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
#endif
}

}  // namespace

int run_velquin(int& argc, char** argv)
{
    prepare_process();
    const QString display = display_name(argc, argv);
    QApplication app(argc, argv);
    // At once, so that a signal during start-up also waits for the event loop.
    QuitSignals quit_signals;
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt's file dialog keeps its history in ~/.config/QtProject.conf. Velquin stores
    // nothing between runs: whatever Qt keeps lives in a folder that goes with the run.
    const QTemporaryDir settings_dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());
    init_base_dir();
    install_font_substitutions();

    const QString logo_path = base_path(QStringLiteral("logo.png"));
    QSplashScreen splash(paint_splash(logo_path));
    splash.setWindowFlags(Qt::WindowStaysOnTopHint | Qt::SplashScreen);
    splash.show();
    app.processEvents();

    MainWindow* window = nullptr;
    QTimer timer;
    timer.setSingleShot(true);
    // Shows the window and lets the splash go; the window exists by the time the
    // timeout can be delivered, since the event loop starts only after it is built.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        window->show();
        splash.finish(window);
    });
    timer.start(3000);

    install_palette(app);
    MainWindow main_window;
    window = &main_window;
    // A signal to end takes the same way out as "Salir".
    QObject::connect(&quit_signals, &QuitSignals::quit_requested, &main_window, [&]() {
        main_window._tray_quit();
        QCoreApplication::quit();
    });
    const int status = app.exec();
    hand_over_clipboard(base_path(QLatin1String(CLIPBOARD_KEEPER_PROGRAM)), display);
    return status;
}
