#pragma once
#include <QColor>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

class AnnotationCanvas;
class CustomTitleBar;
class FlatDropdown;
class FlatIconButton;
class FlatToolIconButton;
class QFrame;
class QMenu;
class QPushButton;
class SnipOverlay;

// Top-left corner that centres a window of window_size on an available area of
// available_size; desktop pixels, the area's own origin deliberately not added.
QPoint center_position(const QSize& available_size, const QSize& window_size);

// The program's one frameless window: title bar, toolbar row, separator, canvas.
// Its operations live beside the subsystems they belong to (capture, annotation,
// output, tray), each in its own .cpp file.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Application state shared by several subsystems.
    int _snip_mode;
    std::optional<QPixmap> _current_snip;
    std::unique_ptr<SnipOverlay> _overlay;
    QColor _pen_color;
    bool _canvas_visible;
    bool _really_close;

    CustomTitleBar* title_bar = nullptr;
    FlatIconButton* btn_new = nullptr;
    FlatDropdown* combo_mode = nullptr;
    FlatDropdown* combo_delay = nullptr;
    FlatToolIconButton* btn_pen = nullptr;
    FlatToolIconButton* btn_highlighter = nullptr;
    FlatToolIconButton* btn_eraser = nullptr;
    QPushButton* btn_color = nullptr;
    FlatToolIconButton* btn_undo = nullptr;
    FlatToolIconButton* btn_clear = nullptr;
    FlatIconButton* btn_copy = nullptr;
    FlatIconButton* btn_save = nullptr;
    FlatIconButton* btn_email = nullptr;
    FlatIconButton* btn_print = nullptr;
    QWidget* toolbar_row = nullptr;
    QFrame* sep_line = nullptr;
    AnnotationCanvas* canvas = nullptr;
    QSystemTrayIcon* _tray = nullptr;
    std::unique_ptr<QMenu> _tray_menu;

public slots:
    // Capture workflow
    void _on_mode_changed(int index);
    void _start_capture();
    void _do_capture();
    void _on_snip_taken(const QPixmap& pixmap);
    void _show_canvas();
    void _enable_action_buttons(bool enabled);

    // Annotation controls
    void _set_tool(int tool);
    void _pick_color();
    void _update_color_button();
    void _undo();
    void _clear_annotations();
    void _on_annotation_changed();

    // Output actions
    void _copy_to_clipboard();
    void _save_snip();
    void _email_snip();
    void _print_snip();
    void _flash_title(const QString& message);

    // Tray residency
    void _tray_activated(QSystemTrayIcon::ActivationReason reason);
    void _tray_minimize();
    void _tray_restore();
    void _start_capture_from_tray();
    void _tray_quit();
    void _real_close();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void _init_ui();
    void _accept_snip(const QPixmap& pixmap);
    std::optional<QString> _write_temporary(const QString& prefix, const QString& box_title);
    QWidget* _build_toolbar_row();
    void _center_window();
    int _minimum_width() const;
    void _setup_tray();
};
