#pragma once
#include "common/ids.h"
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>
#include <QWidget>
#include <optional>

class QPainter;

// What the user has selected so far on an overlay, in overlay coordinates: one
// value, reset, copied and compared whole.
struct Selection {
    std::optional<QPoint> start_point;
    std::optional<QPoint> end_point;
    // The same two positions as the pointer reported them, unrounded: on a screen
    // scaled by a fraction they tell which device pixels were dragged over.
    QPointF start_exact;
    QPointF end_exact;
    bool drawing = false;
    QVector<QPoint> freeform_path;
    std::optional<QRect> highlighted_window_rect;  // window mode: the cell under the pointer
};

// The full-screen window over one screen on which the user picks what to snip.
// Positions are overlay widget coordinates (logical pixels); the frozen picture may
// hold more device pixels than that on a scaled screen, and every cut maps into
// them. A selection stays on its overlay's screen: the pointer dragged past the
// edge holds it at the edge.
class SnipOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr SnipMode RECTANGULAR = SnipMode::Rectangular;
    static constexpr SnipMode FREEFORM = SnipMode::Freeform;
    static constexpr SnipMode WINDOW_SNIP = SnipMode::WindowSnip;
    static constexpr SnipMode PROGRAM = SnipMode::Program;
    static constexpr SnipMode FULLSCREEN = SnipMode::Fullscreen;

    // screen: the screen it covers; the primary one when none is given.
    explicit SnipOverlay(SnipMode mode = RECTANGULAR, QScreen* screen = nullptr);

    // Freezes its screen and shows the overlay over all of it.
    void start();
    // Shows the overlay over a picture of the screen taken elsewhere (device pixels,
    // with the screen's device pixel ratio).
    void start_with(const QPixmap& picture);

    SnipMode snip_mode() const { return mode; }
    // The screen it covers (null once that screen is gone).
    QScreen* target_screen() const;

    // Creates the overlay's window over its screen, with its pixel buffer, unless it
    // has one.
    void prepare_window();
    // Has the pixel buffer's memory in place: fresh memory costs a page fault a page,
    // better paid during a capture's wait than between the grab and the first frame.
    void map_in_buffer();

    // Makes a closed overlay ready for another capture in mode: no picture, no
    // selection. Its native window and pixel buffer are kept, so the next capture's
    // first frame is not paid for with a fresh screen-sized buffer.
    void reset(SnipMode snip_mode);

    // On (the default): repaint only what a pointer move changes, dimming just that
    // part of the picture. Off: every frame is composed from scratch, the reference
    // that tests and benchmarks compare against.
    void set_cached_painting(bool on);

    // A line at the top of the overlay saying why it opened (the last region could
    // not be snipped again), until the user starts a selection.
    void show_notice(const QString& text);
    // The loupe beside the pointer (rectangle and free-form modes): Z shows or hides
    // it, and the choice is kept between runs; the arrow keys move the pointer a
    // device pixel (Shift: 10) and show it while they are used; Enter takes the
    // program's window or the cell under it.
    bool loupe_shown() const;
    // Program mode: the programs' windows (Qt's global coordinates, bottom first) as
    // they were when the screen was frozen; the one under the pointer is outlined,
    // cut to this screen, and a click takes it.
    void set_program_windows(const QVector<QRect>& windows);

signals:
    void snip_taken(const QPixmap& snip);
    // The rectangle a rectangle snip was cut from, in the picture's device pixels.
    void rectangle_taken(const QRect& device);
    // A rectangle's or a grid cell's snip: the picture it was cut from and where
    // (device pixels), just before snip_taken.
    void cut_from(const QPixmap& picture, const QRect& device);
    // The overlay went away, with a snip or without.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend struct SnipOverlayTestAccess;

    // Everything one mode does differently, in one row of a table: what a left
    // press, a move and the left release do, and what it draws over the picture.
    // An empty entry does nothing (or, for the areas, gives nothing).
    struct Mode {
        void (SnipOverlay::*press)(const QPointF& pos);
        void (SnipOverlay::*move)(const QPointF& pos);
        void (SnipOverlay::*release)();
        bool (SnipOverlay::*picture_undimmed)() const;
        void (SnipOverlay::*draw_marks)(QPainter& p);
        QRect (SnipOverlay::*undimmed_area)() const;
        QRegion (SnipOverlay::*marks_area)() const;
    };
    const Mode& _mode() const;

    // Its window on its screen: geometry, native window, screen (logical pixels).
    void _place_on_screen();
    // The pointer's position held inside the overlay (overlay coordinates; the far
    // edges included, as a selection's end lies just past its last pixel).
    QPointF _on_screen(const QPointF& pos) const;

    // Rectangle mode (overlay coordinates).
    void _rect_press(const QPointF& pos);
    void _rect_move(const QPointF& pos);
    void _rect_release();
    void _draw_rect_marks(QPainter& p);
    QRect _rect_undimmed_area() const;
    QRegion _rect_marks_area() const;
    QRect _get_selection_rect() const;

    // Window-grid mode.
    void _highlight_window_at(const QPointF& pos);
    void _capture_window_at(const QPointF& pos);
    void _highlight_program_at(const QPointF& pos);
    void _capture_program_at(const QPointF& pos);
    void _draw_cell_marks(QPainter& p);
    QRect _cell_undimmed_area() const;
    QRegion _cell_marks_area() const;

    // Free-form mode.
    void _freeform_press(const QPointF& pos);
    void _freeform_move(const QPointF& pos);
    void _freeform_release();
    bool _freeform_first_point() const;
    void _draw_outline_preview(QPainter& p);
    void _take_snip_freeform();

    // Hand-off: a rectangle of the frozen picture's device pixels, emitted as a snip.
    void _take_snip_device(const QRect& device);
    // Picture rectangle in device pixels for a logical region, cut at the picture's edges.
    QRect _device_cut(const QRect& logical) const;

    // Painting.
    // The frozen picture under the dim layer, over the repainted region.
    void _draw_dimmed_picture(QPainter& p, const QRegion& region);
    void _draw_undimmed(QPainter& p, const QRect& r, Qt::PenStyle border);
    void _draw_dimensions(QPainter& p, const QRect& r);
    void _draw_notice(QPainter& p);
    void _draw_loupe(QPainter& p);
    QRegion _loupe_area() const;
    void _pointer_moved(const QPointF& pos);
    void _toggle_loupe();
    void _move_pointer_by(int dx, int dy);
    // Overlay coordinates of the marks drawn over the dimmed picture in the current
    // state, and of the area shown undimmed.
    QRegion _marks_area() const;
    QRect _undimmed_area() const;
    // Repaints what changed since the last paint: old and new marks, and the
    // strips where the undimmed area grew or shrank.
    void _update_marks();

    SnipMode mode;
    QPointer<QScreen> _screen;
    bool _cached_painting = true;
    std::optional<QPixmap> _screen_pixmap;
    Selection _selection;

    QRegion _painted_marks;
    QRect _painted_undimmed;
    QString _notice;
    std::optional<QPointF> _pointer;  // overlay coordinates, as last reported
    bool _loupe_on = false;           // the user's choice (Z)
    bool _loupe_for_keys = false;     // shown while the arrow keys move the pointer
    QVector<QRect> _program_windows;  // overlay coordinates, bottom first
};
