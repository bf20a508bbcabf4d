// The main window's requests for a capture: the drop-down's mode, a mode for one
// capture only (a bus action's, a program's window), the last region again.
#include "app/main_window.h"
#include "capture/capture_workflow.h"
#include "capture/snip_overlay.h"
#include "platform/desktop.h"
#include "platform/program_windows.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include <utility>

void MainWindow::request_capture()
{
    _start_capture();
}

void MainWindow::request_last_region()
{
    _start_last_region();
}

void MainWindow::_start_last_region()
{
    const int delay_ms = capture_delay_ms(toolbar_row->combo_delay->currentIndex());
    if (_capture->request_last_region(delay_ms) == CaptureAnswer::DialogOpen)
        flash_in_title(QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT));
}

void MainWindow::request_program_capture()
{
    _start_program_capture();
}

void MainWindow::_start_program_capture()
{
    if (!Desktop::current().offers_program_windows()) {
        Desktop::current().information(this, QString::fromUtf8(CAPTURE_FAILED_TITLE),
                                       QString::fromUtf8(NO_PROGRAM_WINDOWS_TEXT));
        return;
    }
    request_capture_in(SnipOverlay::PROGRAM);
}

void MainWindow::request_capture_in(SnipMode mode)
{
    const int delay_ms = capture_delay_ms(toolbar_row->combo_delay->currentIndex());
    const CaptureAnswer answer = _capture->request(delay_ms, mode);
    if (answer == CaptureAnswer::Started)
        _one_off_mode = mode;
    else if (answer == CaptureAnswer::DialogOpen)
        flash_in_title(QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT));
}

void MainWindow::_on_mode_changed(int index)
{
    _snip_mode = snip_mode_for_index(index);
    if (_snip_mode == SnipOverlay::FULLSCREEN)
        _start_capture();
}

void MainWindow::choose_mode(int index)
{
    if (_capture->capturing())
        return;  // the capture under way keeps its mode
    const QSignalBlocker quiet(toolbar_row->combo_mode);
    toolbar_row->combo_mode->setCurrentIndex(index);
    _snip_mode = snip_mode_for_index(index);
}

void MainWindow::_start_capture()
{
    _one_off_mode.reset();
    const int delay_ms = capture_delay_ms(toolbar_row->combo_delay->currentIndex());
    if (_capture->request(delay_ms, _snip_mode) == CaptureAnswer::DialogOpen)
        flash_in_title(QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT));
}

void MainWindow::_do_capture()
{
    _capture->take(std::exchange(_one_off_mode, std::nullopt).value_or(_snip_mode));
}

