#pragma once
#include "common/ids.h"
#include "platform/screen_source.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

class AnnotationCanvas;
class CaptureWorkflow;
class CustomTitleBar;
class KeysSheet;
class StyleBand;
class QFrame;
class QMenu;
class QTimer;
class QVBoxLayout;
class ToolbarRow;
class WindowPresence;

// Top-left corner that centres a window of window_size on the available area;
// desktop pixels (the area need not start at the desktop's origin: a primary screen
// right of another, a panel at the top or left).
QPoint center_position(const QRect& available, const QSize& window_size);

// Top-left for a window of window_size moved as little as possible from pos to lie
// inside area; desktop pixels. Where it is larger than the area, its top-left corner
// (with the title bar's buttons) stays on the area.
QPoint keep_inside(const QRect& area, const QPoint& pos, const QSize& window_size);

// Window size after the first snip: the snip at most 70 % of the available area
// (desktop pixels), never enlarged, plus the window's chrome; at least 552 x 230.
QSize first_snip_window_size(const QSize& available, const QSize& snip);

// The program's one frameless window: title bar, toolbar row, separator, canvas.
// It holds the chosen snip mode (the canvas owns the snip and the pen colour) and
// wires their parts together; each slot hands its work to the subsystem it
// belongs to (capture, annotation, output), whose code does not know this class.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // source: where captures take the screen from, chosen once for the run.
    explicit MainWindow(ScreenSource source = detect_screen_source());
    ~MainWindow() override;

public slots:
    // Capture workflow
    // A capture asked for from outside the window (a key, the desktop), answered as
    // every request for a capture is (CaptureWorkflow::request).
    void request_capture();
    // The last rectangle chosen, snipped again (CaptureWorkflow::request_last_region).
    void request_last_region();
    // A program's window, picked on the overlay, for this capture only (the mode
    // drop-down keeps its choice); where the desktop tells no windows, says so.
    void request_program_capture();
    // A capture in mode, for this capture only (a bus action's or a menu entry's
    // mode): the drop-down keeps the user's own.
    void request_capture_in(SnipMode mode);
    void _on_mode_changed(int index);
    // Shows the drop-down's mode index as chosen, without starting a capture.
    void choose_mode(int index);
    void _start_capture();
    void _start_last_region();
    void _start_program_capture();
    void _do_capture();
    void _on_snip_taken(const QPixmap& pixmap);
    void _show_canvas();
    void _enable_action_buttons(bool enabled);

    // Annotation controls
    void _set_tool(Tool tool);
    void _pick_color();
    void _update_color_button();
    void _undo();
    void _redo();
    void _delete_mark();
    void _clear_annotations();
    void _on_annotation_changed();
    void _show_canvas_menu(const QPoint& global_pos);
    // The snip framed anew on the picture it was cut from (C, the menus).
    void _reframe();
    // The style band: shown for the chosen tool or the picked-up mark, its choices
    // handed to the canvas, the tools' styles kept between runs.
    void _show_style_band();
    void _choose_colour(const QColor& colour);
    void _keep_styles();
    // The sheet of every key (F1): one, kept open beside the window until closed.
    void _show_keys();

    // Output actions
    void _copy_to_clipboard();
    void _save_snip();
    void _email_snip();
    void _print_snip();
    void flash_in_title(const QString& message);

    // Tray residency
    void _tray_activated(QSystemTrayIcon::ActivationReason reason);
    void _tray_minimize();
    void _tray_restore();
    void _start_capture_from_tray();
    void _offer_last_region();
    void _tray_quit();
    void _real_close();
    // Says once that the Print key belongs to another program: in the tray, or,
    // with no tray, in a box once the window shows.
    void note_print_key_unavailable();
    // The same where the desktop's shortcuts portal bound nothing.
    void note_shortcut_not_bound();

signals:
    // The window was closed for good (the red button, "Salir", a quit signal): the
    // program ends now, and only for this.
    void closed_for_good();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend struct MainWindowTestAccess;

    void _init_ui();
    void _init_shortcuts();
    void _init_zoom_keys();  // Ctrl+1, Ctrl+0, Ctrl++ and Ctrl+-: the canvas's zoom
    void _connect_toolbar();
    void _connect_style_band();
    void _accept_snip(const QPixmap& pixmap);
    void _on_capture_failed(const QString& text);
    void _on_capture_unanswered();
    // A plain key of the mark-up (a tool's letter, Delete) while a snip is shown.
    bool _markup_key(QKeyEvent* event);
    void _flash(const std::optional<QString>& message);
    void _center_window();
    void _keep_on_screen();
    int _minimum_width() const;
    void _setup_tray();
    void _say_once(const QString& note);
    void _say_notice();
    // While the window waits in the tray: to the task bar when the tray's host goes,
    // back to the tray when one comes.
    void _on_tray_host_changed();

    SnipMode _snip_mode;
    std::optional<SnipMode> _one_off_mode;  // the capture under way's, where not the drop-down's
    std::unique_ptr<WindowPresence> _presence;  // the one owner of where the window is
    std::unique_ptr<CaptureWorkflow> _capture;
    bool _canvas_visible = false;
    bool _really_close = false;
    bool _back_to_tray = false;  // put in the task bar when the tray's host went
    QString _notice_on_show;  // said in a box the next time the window shows

    CustomTitleBar* title_bar = nullptr;
    ToolbarRow* toolbar_row = nullptr;
    QFrame* sep_line = nullptr;
    AnnotationCanvas* canvas = nullptr;
    StyleBand* style_band = nullptr;  // a child of the canvas, over its corner
    QVBoxLayout* _stack = nullptr;  // title bar, toolbar, separator, canvas, filler
    QSystemTrayIcon* _tray = nullptr;
    QTimer* _tray_watch = nullptr;  // runs while the window waits in the tray
    std::unique_ptr<QMenu> _tray_menu;
    QAction* _again_action = nullptr;  // "Repetir última región", once there is one
    QPointer<KeysSheet> _keys_sheet;
};
