#pragma once
#include "annotation/canvas_geometry.h"

#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <optional>

class QPainter;

// One recorded stroke; points are image coordinates.
struct Stroke {
    int tool;
    QColor color;
    int width;
    QVector<QPoint> points;
};

// Shows the snip fitted into its area and turns left-button drags into strokes
// recorded in the snip's own pixel coordinates.
class AnnotationCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int TOOL_NONE = 0;
    static constexpr int TOOL_PEN = 1;
    static constexpr int TOOL_HIGHLIGHTER = 2;
    static constexpr int TOOL_ERASER = 3;

    explicit AnnotationCanvas(QWidget* parent = nullptr);

    void set_snip(const QPixmap& pixmap);
    void set_tool(int tool);
    void set_pen_color(const QColor& color);
    void clear_annotations();
    void undo_last();
    QPixmap get_annotated_image() const;

    std::optional<Fit> _scaled_pixmap_rect() const;                  // canvas pixels
    std::optional<QPoint> _screen_to_image(const QPoint& pos) const;  // canvas -> image

    static void _draw_stroke(QPainter& painter, int tool, const QColor& color, int width,
                             const QVector<QPoint>& points);
    void _draw_annotations(QPainter& painter) const;

    std::optional<QPixmap> _snip_pixmap;
    QVector<Stroke> _annotations;
    std::optional<Stroke> _current_stroke;
    int _current_tool = TOOL_NONE;
    QColor _pen_color = QColor(13, 43, 82);
    int _pen_width = 3;
    int _eraser_width = 20;
    bool _drawing = false;

signals:
    void annotation_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _paint_placeholder(QPainter& p);
    void _paint_snip(QPainter& p);
    const QPixmap& _scaled_snip(const QRect& rect);

    // The smooth-scaled snip for the current fit; scaling a large snip on every
    // pointer move is what makes strokes lag, and the result never changes.
    QPixmap _scaled_cache;
    qint64 _scaled_cache_key = 0;
    QSize _scaled_cache_target;
};
