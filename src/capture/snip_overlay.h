#pragma once
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <optional>

class QPainter;

// The full-screen window on which the user picks what to snip. Positions are
// overlay widget coordinates (logical pixels); the frozen picture may hold more
// device pixels than that on a scaled screen, and every cut maps into them.
class SnipOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int RECTANGULAR = 0;
    static constexpr int FREEFORM = 1;
    static constexpr int WINDOW_SNIP = 2;
    static constexpr int FULLSCREEN = 3;

    explicit SnipOverlay(int mode = RECTANGULAR, QWidget* parent = nullptr);

    // Paint from a dimmed copy of the picture made once, and repaint only what a
    // pointer move changes. Off, every frame is composed from scratch: the reference
    // that tests and benchmarks compare against.
    static inline bool cached_painting = true;

    void start();

    const int mode;
    std::optional<QPixmap> _screen_pixmap;
    std::optional<QPoint> _start_point;
    std::optional<QPoint> _end_point;
    bool _drawing = false;
    QVector<QPoint> _freeform_path;
    std::optional<QRect> _highlighted_window_rect;

    QRect _get_selection_rect() const;

signals:
    void snip_taken(const QPixmap& snip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The frozen picture under the dim layer, over the repainted region.
    void _draw_dimmed_picture(QPainter& p, const QRegion& region);
    void _draw_undimmed(QPainter& p, const QRect& r, Qt::PenStyle border);
    void _draw_dimensions(QPainter& p, const QRect& r);
    void _draw_outline_preview(QPainter& p);
    void _highlight_window_at(const QPoint& pos);
    void _capture_window_at(const QPoint& pos);
    void _take_snip_rect(const QRect& r);
    void _take_snip_freeform();

    // Picture rectangle in device pixels for a logical region, cut at the picture's edges.
    QRect _device_cut(const QRect& logical) const;

    // Cached painting: the frozen picture with the dim layer over it, composed once
    // exactly as a full frame would compose it (device pixels of the overlay).
    const QImage& _dimmed_picture();
    // Overlay coordinates of the marks drawn over the dimmed picture in the current
    // state (the selection's border and label, the highlighted cell's border), and
    // of the area shown undimmed.
    QRegion _marks_area() const;
    QRect _undimmed_area() const;
    // Repaints what changed since the last paint: old and new marks, and the
    // strips where the undimmed area grew or shrank.
    void _update_marks();

    QImage _dimmed;
    QRegion _painted_marks;
    QRect _painted_undimmed;

protected:
    void hideEvent(QHideEvent* event) override;
};
