#pragma once
#include "annotation/canvas_geometry.h"
#include "common/ids.h"

#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <optional>

class QPainter;

// One recorded stroke; points are image coordinates.
struct Stroke {
    Tool tool;
    QColor color;
    int width;
    QVector<QPoint> points;

    bool operator==(const Stroke& o) const
    {
        return tool == o.tool && color == o.color && width == o.width && points == o.points;
    }
};

// The pen's colour until the user picks another.
inline const QColor PEN_COLOR(13, 43, 82);
// The highlighter's translucent colour, and how many pen widths wide it draws.
inline const QColor HIGHLIGHTER_COLOR(26, 74, 138, 80);
constexpr int HIGHLIGHTER_WIDTH_FACTOR = 4;

// Shows the snip fitted into its area and turns left-button drags into strokes
// recorded in the snip's own pixel coordinates.
class AnnotationCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr Tool TOOL_NONE = Tool::None;
    static constexpr Tool TOOL_PEN = Tool::Pen;
    static constexpr Tool TOOL_HIGHLIGHTER = Tool::Highlighter;
    static constexpr Tool TOOL_ERASER = Tool::Eraser;

    explicit AnnotationCanvas(QWidget* parent = nullptr);

    void set_snip(const QPixmap& pixmap);
    void set_tool(Tool tool);
    void set_pen_color(const QColor& color);
    void clear_annotations();
    void undo_last();
    QPixmap get_annotated_image() const;

    // The snip shown (none before the first) and the colour the pen draws in: the
    // canvas is their one owner.
    const std::optional<QPixmap>& snip() const { return _snip_pixmap; }
    QColor pen_color() const { return _pen_color; }

    // Finished strokes, the ones undo can take back.
    int stroke_count() const;

    // On (the default): keep the scaled snip with the finished strokes drawn on it,
    // and repaint only around the newest segment of a stroke. Off: every frame
    // scales the snip and draws every stroke again, the reference for tests and
    // benchmarks.
    void set_cached_painting(bool on);

signals:
    void annotation_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend struct AnnotationCanvasTestAccess;

    std::optional<Fit> _snip_fit() const;                             // canvas pixels
    std::optional<QPoint> _canvas_to_image(const QPoint& pos) const;  // canvas -> image

    // Points are image coordinates; the painter's transform maps them to its surface.
    static void _draw_stroke(QPainter& painter, const Stroke& stroke);
    static void _draw_stroke_path(QPainter& painter, Tool tool, const QColor& color, int width,
                                  const QPainterPath& path);
    void _draw_annotations(QPainter& painter) const;

    void _paint_placeholder(QPainter& p);
    void _paint_snip(QPainter& p, const Fit& fit, const QRegion& dirty);
    void _paint_live_stroke(QPainter& p, const Fit& fit, const QRegion& dirty);
    void _paint_finished(QPainter& p, const Fit& fit);
    const QImage& _finished_layer(const Fit& fit);
    // Widget rectangle that the segment from image point a to b covers with its pen.
    QRect _segment_area(const QPoint& a, const QPoint& b, int pen_width) const;
    // Widget area that the live stroke's newest move changed.
    QRegion _newest_segment_area() const;
    int _live_pen_width() const;

    std::optional<QPixmap> _snip_pixmap;
    QVector<Stroke> _annotations;
    std::optional<Stroke> _current_stroke;
    Tool _current_tool = TOOL_NONE;
    QColor _pen_color = PEN_COLOR;
    int _pen_width = 3;
    int _eraser_width = 20;
    bool _drawing = false;
    bool _cached_painting = true;

    // Cached painting: the canvas as a full frame leaves it before the stroke in
    // progress (fill, scaled snip, finished strokes), in device pixels. Kept until the
    // snip, the strokes or the size change; a frame then only adds the live stroke.
    QImage _finished;
    qint64 _finished_snip_key = 0;
    QVector<Stroke> _finished_strokes;  // shares data with _annotations while unchanged
    QPoint _finished_offset;            // the canvas's place in the window
    QSize _finished_canvas_size;
};
