#pragma once
// The tests' one way into the private state of the three stateful widgets. Each
// class names its access struct a friend; nothing else reaches past its public calls.
#include "annotation/annotation_canvas.h"
#include "app/main_window.h"
#include "capture/capture_workflow.h"
#include "capture/snip_overlay.h"

#include <QMenu>
#include <QTimer>

struct AnnotationCanvasTestAccess {
    AnnotationCanvas& c;
    // The marks, to change behind the canvas's back: its kept layer is then stale.
    QVector<Stroke>& strokes()
    {
        ++c._marks_serial;
        return c._document._marks_behind_history();
    }
    const QVector<Stroke>& strokes() const { return c._annotations; }
    // The mark in progress, to set from outside: the canvas is then drawing it.
    std::optional<Stroke>& current_stroke()
    {
        if (!c._drawn())
            c._gesture = AnnotationCanvas::Drawing{};
        return c._drawn()->stroke;
    }
    std::optional<Stroke> current_stroke() const
    {
        const Stroke* stroke = c._stroke();
        return stroke ? std::optional<Stroke>(*stroke) : std::nullopt;
    }
    const std::optional<QPixmap>& snip() const { return c._snip_pixmap; }
    Tool tool() const { return c._current_tool; }
    QColor pen_color() const { return c._pen_color; }
    bool drawing() const { return std::holds_alternative<AnnotationCanvas::Drawing>(c._gesture); }
    std::optional<int>& selected() { return c._selected; }
    const std::optional<int>& selected() const { return c._selected; }
    // Whatever the canvas is doing, and the mark it has picked up, made another's.
    void copy_gesture_to(AnnotationCanvas& to) const
    {
        to._gesture = c._gesture;
        to._selected = c._selected;
    }
    // The zoom as it stands (to copy into another canvas): its scale, the snip's
    // corner, and whether its figure shows.
    void copy_zoom_to(AnnotationCanvas& to) const
    {
        to._zoom = c._zoom;
        to._zoom_origin = c._zoom_origin;
        if (c._zoom_note->isActive())
            to._zoom_note->start(60000);
    }
    // The words of the text being typed, and its caret.
    QString typed() const { return c._typed() ? c._typed()->draft.text() : QString(); }
    int caret() const { return c._typed() ? c._typed()->draft.cursor() : -1; }
    // Strokes added behind the canvas's back, reported as a stroke would be.
    void add_stroke(const Stroke& stroke)
    {
        c._document._marks_behind_history().append(stroke);
        ++c._marks_serial;
        emit c.annotation_changed();
    }
};

struct SnipOverlayTestAccess {
    SnipOverlay& o;
    std::optional<QRect>& highlighted_cell() { return o._selection.highlighted_window_rect; }
    std::optional<QPixmap>& picture() { return o._screen_pixmap; }
    QRect selection() const { return o._get_selection_rect(); }
    const QString& notice() const { return o._notice; }
    // Makes `to` show exactly what `from` shows: its picture and selection state.
    static void copy_state(const SnipOverlay& from, SnipOverlay& to)
    {
        to._screen_pixmap = from._screen_pixmap;
        to._selection = from._selection;
    }
};

struct MainWindowTestAccess {
    MainWindow& w;
    ToolbarRow& toolbar() { return *w.toolbar_row; }
    CustomTitleBar& title_bar() { return *w.title_bar; }
    AnnotationCanvas& canvas() { return *w.canvas; }
    AnnotationCanvasTestAccess canvas_state() { return {*w.canvas}; }
    QFrame* sep_line() { return w.sep_line; }
    SnipMode& snip_mode() { return w._snip_mode; }
    const std::optional<QPixmap>& current_snip() const { return w.canvas->snip(); }
    SnipOverlay* overlay() const { return w._capture->overlay(); }
    CaptureWorkflow& capture() { return *w._capture; }
    bool capturing() const { return w._capture->capturing(); }
    QColor pen_color() const { return w.canvas->pen_color(); }
    bool really_close() const { return w._really_close; }
    QSystemTrayIcon* tray() { return w._tray; }
    QMenu* tray_menu() { return w._tray_menu.get(); }
};
