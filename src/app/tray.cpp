// Tray residency: the icon, its menu, hiding to the tray and the real close.
#include "app/main_window.h"
#include "annotation/annotation_canvas.h"

#include "platform/desktop.h"
#include "platform/window_presence.h"
#include "common/identity.h"
#include "app/monogram.h"
#include "app/tray_registration.h"
#include "common/theme.h"
#include "capture/capture_workflow.h"
#include "output/output_files.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace {

// The tray's 37 x 37 disc with the monogram, in icon pixels.
QIcon draw_tray_icon()
{
    return QIcon(monogram_pixmap(37, {QRect(2, 2, 33, 33), QPointF(18, 18), 18,
                                      QColor(OLIVE_BRIGHT), QColor(OLIVE_SADDLE), 14}));
}

}  // namespace

namespace {
// How often the window looks whether the tray it waits in is still there.
constexpr int TRAY_WATCH_MS = 1000;
}  // namespace

void MainWindow::_setup_tray()
{
    const QIcon icon = draw_tray_icon();
    _tray = new QSystemTrayIcon(icon, this);

    _tray_menu = std::make_unique<QMenu>();
    _tray_menu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 4px; }"
                       "QMenu::item { padding: 6px 20px; }"
                       "QMenu::item:selected { background: %4; }")
            .arg(FLAT_BG, FLAT_TEXT, FLAT_SEP, FLAT_BTN_HOVER));
    QAction* show_action = _tray_menu->addAction(QStringLiteral("Mostrar Velquin"));
    connect(show_action, &QAction::triggered, this, &MainWindow::_tray_restore);
    QAction* capture_action = _tray_menu->addAction(QStringLiteral("✂  Nueva captura"));
    connect(capture_action, &QAction::triggered, this, &MainWindow::_start_capture_from_tray);
    _tray_menu->addSeparator();
    // Read after start-up, off the way to the first frame.
    QTimer::singleShot(0, this, [this]() {
        if (_capture->has_last_region())
            _offer_last_region();
    });
    connect(_capture.get(), &CaptureWorkflow::last_region_kept, this, &MainWindow::_offer_last_region);
    QAction* quit_action = _tray_menu->addAction(QStringLiteral("Salir"));
    connect(quit_action, &QAction::triggered, this, &MainWindow::_tray_quit);

    _tray->setContextMenu(_tray_menu.get());
    connect(_tray, &QSystemTrayIcon::activated, this, &MainWindow::_tray_activated);
    _tray->setToolTip(program_title() + QStringLiteral("\nClic para mostrar"));
    new TrayRegistration(_tray);
    _tray->show();
    // The tray's host can go (a panel that crashed or was restarted) and come back;
    // Qt tells no one, so the window looks while it waits in the tray.
    _tray_watch = new QTimer(this);
    _tray_watch->setInterval(TRAY_WATCH_MS);
    connect(_tray_watch, &QTimer::timeout, this, &MainWindow::_on_tray_host_changed);
}

void MainWindow::_on_tray_host_changed()
{
    if (_presence->place() != WindowPresence::Place::InTray && !_back_to_tray) {
        _tray_watch->stop();  // the user took the window out of the tray
        return;
    }
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    if (!tray && _presence->place() == WindowPresence::Place::InTray) {
        // Hidden with no icon left to bring it back: to the task bar instead.
        _presence->minimise();
        _back_to_tray = true;
    } else if (tray && _back_to_tray) {
        _back_to_tray = false;
        if (_presence->place() == WindowPresence::Place::Minimised)
            _tray_minimize();  // where the user had put it, unless they took it out since
    }
}

void MainWindow::_tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        _tray_restore();
}

void MainWindow::_tray_minimize()
{
    // Without a tray there would be no way back to a hidden window: minimise instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        _presence->minimise();
        return;
    }
    _presence->to_tray();
    _tray_watch->start();
    // Put away in the tray, the program keeps no screen-sized buffer.
    if (!_capture->capturing())
        _capture->release_overlay();
    canvas->pack_surroundings();  // the frozen picture round the snip, compressed
    _tray->showMessage(QStringLiteral("Velquin"),
                       QStringLiteral("Minimizado al sistema. Clic para restaurar."),
                       QSystemTrayIcon::Information, 1500);
}

void MainWindow::_tray_restore()
{
    _capture->request_window();
}

void MainWindow::_offer_last_region()
{
    // Offered once there is a region to repeat, under "Nueva captura".
    if (_again_action)
        return;
    _again_action = new QAction(QStringLiteral("Repetir última región"), _tray_menu.get());
    connect(_again_action, &QAction::triggered, this, &MainWindow::_start_last_region);
    _tray_menu->insertAction(_tray_menu->actions().value(2), _again_action);
}

void MainWindow::_start_capture_from_tray()
{
    _tray_restore();
    if (!_capture->capturing())
        _capture->prepare(_snip_mode);  // the 300 ms are idle time too
    QTimer::singleShot(300, this, &MainWindow::_start_capture);
}

void MainWindow::_tray_quit()
{
    _real_close();
}

void MainWindow::_real_close()
{
    _really_close = true;
    close();
}

namespace {
// Where a capture can still be asked for: the tray icon only where there is one.
QString other_ways_to_capture(bool tray)
{
    return tray ? QStringLiteral("capture desde este icono o con Ctrl+N.")
                : QStringLiteral("capture con Ctrl+N desde la ventana.");
}
}  // namespace

void MainWindow::note_print_key_unavailable()
{
    _say_once(QStringLiteral("La tecla Impr Pant la usa otro programa: ") +
              other_ways_to_capture(QSystemTrayIcon::isSystemTrayAvailable()));
}

void MainWindow::note_shortcut_not_bound()
{
    _say_once(QStringLiteral("El escritorio no asignó la tecla Impr Pant a Velquin: ") +
              other_ways_to_capture(QSystemTrayIcon::isSystemTrayAvailable()));
}

void MainWindow::_say_once(const QString& note)
{
    _tray->setToolTip(_tray->toolTip() + QLatin1Char('\n') + note);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        _tray->showMessage(QStringLiteral("Velquin"), note, QSystemTrayIcon::Information, 5000);
        return;
    }
    // No tray to say it in, and a balloon nobody sees: the window says it.
    _notice_on_show = note;
    if (isVisible())
        _say_notice();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    _say_notice();
}

void MainWindow::_say_notice()
{
    if (_notice_on_show.isEmpty())
        return;
    const QString note = std::exchange(_notice_on_show, QString());
    // After the show is done: a box from inside it would come up before the window.
    QTimer::singleShot(0, this, [this, note]() {
        Desktop::current().information(this, QStringLiteral("Tecla Impr Pant"), note);
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!_really_close) {
        event->ignore();
        _tray_minimize();
        return;
    }
    _tray->hide();
    sweep_temporary_files(BASE_DIR, QCoreApplication::applicationPid());
    const QString elsewhere = private_temporary_dir(false);
    if (!elsewhere.isEmpty())
        sweep_temporary_files(elsewhere, QCoreApplication::applicationPid());
    event->accept();
    emit closed_for_good();
}
