// Capture workflow: from a request to a snip in the canvas.
#include "capture/capture_workflow.h"

#include "annotation/annotation_canvas.h"
#include "app/desktop.h"
#include "app/main_window.h"
#include "capture/snip_overlay.h"
#include "widgets/flat_controls.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

QSize first_snip_window_size(const QSize& available, const QSize& snip)
{
    const double mw = std::trunc(available.width() * 0.7);
    const double mh = std::trunc(available.height() * 0.7);
    const double pw = snip.width(), ph = snip.height();
    const double s = std::min({mw / std::max(pw, 1.0), mh / std::max(ph, 1.0), 1.0});
    const int w = int(std::trunc(pw * s)) + 4;
    const int h = int(std::trunc(ph * s)) + 78 + 4;
    return QSize(std::max(w, 552), std::max(h, 230));
}

int capture_delay_ms(int delay_index)
{
    return delay_index > 0 ? delay_index * 1000 : 200;
}

void MainWindow::_on_mode_changed(int index)
{
    static const int modes[] = {SnipOverlay::RECTANGULAR, SnipOverlay::FREEFORM,
                                SnipOverlay::WINDOW_SNIP, SnipOverlay::FULLSCREEN};
    _snip_mode = (index >= 0 && index < 4) ? modes[index] : SnipOverlay::RECTANGULAR;
    if (_snip_mode == SnipOverlay::FULLSCREEN)
        _start_capture();
}

void MainWindow::_start_capture()
{
    const int delay = combo_delay->currentIndex();
    showMinimized();
    QTimer::singleShot(capture_delay_ms(delay), this, &MainWindow::_do_capture);
}

void MainWindow::_do_capture()
{
    if (_snip_mode == SnipOverlay::FULLSCREEN) {
        Desktop& desktop = Desktop::current();
        if (desktop.has_screen()) {
            QPixmap pixmap = desktop.grab_screen();
            pixmap.setDevicePixelRatio(1.0);  // the snip works in its real pixels
            _accept_snip(pixmap);
        }
        showNormal();
        activateWindow();
        return;
    }
    _overlay = std::make_unique<SnipOverlay>(_snip_mode);
    connect(_overlay.get(), &SnipOverlay::snip_taken, this, &MainWindow::_on_snip_taken);
    _overlay->start();
}

void MainWindow::_accept_snip(const QPixmap& pixmap)
{
    _current_snip = pixmap;
    canvas->set_snip(pixmap);
    _set_tool(AnnotationCanvas::TOOL_NONE);
    _enable_action_buttons(true);
    _show_canvas();
}

void MainWindow::_on_snip_taken(const QPixmap& pixmap)
{
    _accept_snip(pixmap);
    showNormal();
    activateWindow();
    raise();
}

void MainWindow::_show_canvas()
{
    if (_canvas_visible)
        return;
    _canvas_visible = true;
    sep_line->show();
    canvas->show();
    setMinimumSize(_minimum_width(), 368);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (_current_snip && screen)
        resize(first_snip_window_size(screen->availableGeometry().size(), _current_snip->size()));
    else
        resize(805, 575);
}

void MainWindow::_enable_action_buttons(bool enabled)
{
    btn_copy->setEnabled(enabled);
    btn_save->setEnabled(enabled);
    btn_email->setEnabled(enabled);
    btn_print->setEnabled(enabled);
}
