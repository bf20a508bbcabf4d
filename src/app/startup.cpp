#include "app/startup.h"
#include "app/command_line.h"

#include "app/logo.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "capture/capture_workflow.h"
#include "common/theme.h"
#include "app/translations.h"
#include "integration/application_service.h"
#include "integration/global_shortcuts.h"
#include "integration/print_key.h"
#include "output/output_files.h"
#include "platform/screen_source.h"
#include "session/clipboard_handover.h"
#include "session/display_check.h"
#include "session/paste_transfers.h"
#include "session/quit_signals.h"
#include "platform/temp_folder.h"
#include "session/settings_folder.h"
#include "platform/x11_connection.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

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

namespace {

// Qt's file dialog keeps its history in ~/.config/QtProject.conf. Velquin stores
// nothing between runs: whatever Qt keeps lives in a folder that goes with the run.
void keep_qt_settings_in(const QString& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

// The splash for three seconds, then the window. Asked for the window sooner (by
// the desktop), the splash goes at once; asked for a capture, it goes without the
// window, which the capture brings up with its snip.
class SplashPhase {
public:
    explicit SplashPhase(const QString& logo_path)
        : _splash(paint_splash(logo_path))
    {
        // Frameless asked for in words too: a Wayland desktop (KWin) otherwise gives
        // a splash a title bar of its own.
        _splash.setWindowFlags(Qt::WindowStaysOnTopHint | Qt::SplashScreen | Qt::FramelessWindowHint);
        _splash.show();
        QCoreApplication::processEvents();
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, [this]() { show_window(); });
        _timer.start(3000);
    }
    // The window exists by the time the timeout can be delivered: the event loop
    // starts only after it is built.
    void set_window(MainWindow* window) { _window = window; }
    bool running() const { return _timer.isActive(); }
    void show_window()
    {
        _timer.stop();
        _window->show();
        // Not QSplashScreen::finish: it waits for the window in an event loop of its
        // own, and a note that opens meanwhile (its own loop) kept the splash up
        // until the note was closed.
        _splash.close();
    }
    void skip()
    {
        _timer.stop();
        _splash.close();
    }

private:
    QSplashScreen _splash;
    QTimer _timer;
    MainWindow* _window = nullptr;
};

// Everything that reaches the window from outside it: signals, the bus, the Print key.
void connect_requests(MainWindow& window, SplashPhase& splash, QuitSignals& quit_signals,
                      ApplicationService& service, PrintKeyGrab& print_key,
                      GlobalShortcuts& shortcuts, ScreenSource source)
{
    QObject::connect(&window, &MainWindow::closed_for_good, qApp, &QCoreApplication::quit);
    // A signal to end takes the same way out as "Salir".
    QObject::connect(&quit_signals, &QuitSignals::quit_requested, &window, [&window]() {
        window._tray_quit();
        QCoreApplication::quit();
    });
    QObject::connect(&service, &ApplicationService::activate_requested, &window, [&]() {
        if (splash.running())
            splash.show_window();
        else
            window._tray_restore();
    });
    const auto capture = [&]() {
        if (splash.running())
            splash.skip();
        window.request_capture();
    };
    // A mode the caller names is for that capture only: the drop-down keeps the user's.
    QObject::connect(&service, &ApplicationService::capture_requested, &window,
                     [&window, &splash, capture](int mode) {
        if (mode < 0) {
            capture();
            return;
        }
        if (splash.running())
            splash.skip();
        window.request_capture_in(snip_mode_for_index(mode));
    });
    QObject::connect(&service, &ApplicationService::last_region_requested, &window, [&]() {
        if (splash.running())
            splash.skip();
        window.request_last_region();
    });
    QObject::connect(&service, &ApplicationService::program_capture_requested, &window, [&]() {
        if (splash.running())
            splash.skip();
        window.request_program_capture();
    });
    QObject::connect(&print_key, &PrintKeyGrab::pressed, &window, capture);
    QObject::connect(&shortcuts, &GlobalShortcuts::activated, &window, capture);
    // A Wayland desktop passes keys on only through its portal, where it has one.
    QObject::connect(&shortcuts, &GlobalShortcuts::not_bound, &window,
                     &MainWindow::note_shortcut_not_bound);
    if (source != ScreenSource::X11Grab)
        shortcuts.bind();
    else if (on_x11() && !print_key.grabbed())
        window.note_print_key_unavailable();
}

}  // namespace

int run_velquin(int& argc, char** argv)
{
    if (const auto answer = command_line_answer(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    prepare_process();
    const QString display = display_name(argc, argv);
    if (!graphical_session_available(qEnvironmentVariable("QT_QPA_PLATFORM"), display,
                                     qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "%s\n", NO_GRAPHICAL_SESSION);
        return 1;
    }
    QApplication app(argc, argv);
    // A program that lives in the tray ends when the user asks, never because its
    // last visible window (a notice, while the main window waits hidden) closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Docks and task bars find the menu entry's name and icon for our windows by it
    // (the Wayland app_id; on X11 the entry names the window class instead).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(APPLICATION_ID));
    // Task bars that do not match the window to the menu entry show this one.
    QApplication::setWindowIcon(program_icon());
    PasteTransfers pastes;  // a paste under way at quit is served to its end
    QuitSignals quit_signals;  // at once: a signal during start-up waits for the event loop
    ApplicationService service;
    service.hold_requests();  // until the window listens
    if (claim_instance(&service) == InstanceClaim::AlreadyRunning) {
        activate_running_instance();  // one Velquin a session: show that one
        return 0;
    }
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    install_spanish_translations(app);
    // Named after this run, so that a later start can sweep what a crash left.
    sweep_stale_settings_dirs(temp_folder(), process_running);
    const QTemporaryDir settings_dir(
        settings_dir_template(temp_folder(), QCoreApplication::applicationPid()));
    hold_settings_lock(settings_dir.path());
    keep_qt_settings_in(settings_dir.path());
    init_base_dir();
    install_font_substitutions();

    SplashPhase splash(base_path(QStringLiteral("logo.png")));
    install_palette(app);
    const ScreenSource source = detect_screen_source();  // once, for the whole run
    MainWindow main_window(source);
    splash.set_window(&main_window);
    PrintKeyGrab print_key;
    GlobalShortcuts shortcuts;
    connect_requests(main_window, splash, quit_signals, service, print_key, shortcuts, source);
    // From the event loop, as a call that comes later is.
    QMetaObject::invokeMethod(&service, &ApplicationService::release_requests, Qt::QueuedConnection);
    const int status = app.exec();
    hand_over_clipboard(base_path(QLatin1String(CLIPBOARD_KEEPER_PROGRAM)), display, pastes);
    return status;
}
