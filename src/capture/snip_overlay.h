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
    void _draw_dim_layer(QPainter& p);
    void _draw_undimmed(QPainter& p, const QRect& r, Qt::PenStyle border);
    void _draw_dimensions(QPainter& p, const QRect& r);
    void _draw_outline_preview(QPainter& p);
    void _highlight_window_at(const QPoint& pos);
    void _capture_window_at(const QPoint& pos);
    void _take_snip_rect(const QRect& r);
    void _take_snip_freeform();

    // Picture rectangle in device pixels for a logical region, cut at the picture's edges.
    QRect _device_cut(const QRect& logical) const;

    QPixmap _dim_layer;  // black at alpha 100, kept at the overlay's size
};
