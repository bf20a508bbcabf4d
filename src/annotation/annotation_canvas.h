#pragma once
#include "annotation/canvas_geometry.h"
#include "annotation/mark.h"
#include "annotation/mark_document.h"
#include "annotation/text_typing.h"
#include "annotation/tool_styles.h"
#include "platform/memory.h"
#include "common/ids.h"

#include <QColor>
#include <QPixmap>
#include <QRegion>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

class QPainter;
class QTimer;

// Shows the snip fitted into its area and turns left-button drags into marks
// recorded in the snip's own pixel coordinates: strokes, shapes, covers, steps and
// texts, each tool's behaviour one row of tool_row. With no tool, a press picks up a
// mark to move, resize, recolour or delete, and a double click on a text types in it
// again. While a text is typed every key is its own. Every change is one edit that
// undo and redo walk (a text's typing is one edit, when it ends).
class AnnotationCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr Tool TOOL_NONE = Tool::None;
    static constexpr Tool TOOL_PEN = Tool::Pen;
    static constexpr Tool TOOL_HIGHLIGHTER = Tool::Highlighter;
    static constexpr Tool TOOL_ERASER = Tool::Eraser;

    explicit AnnotationCanvas(QWidget* parent = nullptr);

    void set_snip(const QPixmap& pixmap);
    // A snip with the frozen picture it was cut from, where it can be framed anew.
    void set_snip(const QPixmap& pixmap, const Surroundings& around);
    void set_tool(Tool tool);
    void set_pen_color(const QColor& color);
    void clear_annotations();
    void undo_last();
    void redo_last();
    QPixmap get_annotated_image() const;

    // The snip shown (none before the first) and the colour the pen draws in: the
    // canvas is their one owner.
    const std::optional<QPixmap>& snip() const { return _snip_pixmap; }
    // The snip, its marks and their history.
    const MarkDocument& document() const { return _document; }
    QColor pen_color() const { return _pen_color; }

    // Finished marks, and whether undo or redo has something to walk.
    int stroke_count() const;
    bool can_undo() const;
    bool can_redo() const;

    // The mark picked up with no tool: deleted, or given colour (where its tool
    // takes one). False when there is none to act on.
    bool has_selection() const { return _selected.has_value(); }
    QColor selected_colour() const { return _selected ? _annotations[*_selected].color : QColor(); }
    bool delete_selected();
    bool recolour_selected(const QColor& color);

    // Whether a text is being typed; ends it (an empty text leaves no mark).
    bool is_typing() const { return _typed() != nullptr; }
    void end_typing();
    // The selected text, or else the next one, steps sizes larger (smaller when
    // negative). False while typing, or when nothing changed.
    bool resize_text(int steps);

    // The style of marks: what the style band shows (the picked-up mark's tool and
    // its style as it is, else the chosen tool's for its next marks; Tool::None for
    // neither) and its choices, made on the picked-up mark (one edit) or else kept
    // for the chosen tool's next marks. False when nothing changed.
    Tool styled_tool() const;
    ToolStyle shown_style() const;
    bool choose_width(int level);
    bool choose_size(int level);
    bool choose_fill(Fill fill);
    // Every tool's style for its next marks (as kept between runs).
    const ToolStyles& styles() const { return _styles; }
    void set_styles(const ToolStyles& styles) { _styles = styles; }

    // The snip's zoom: fitted into the canvas (the default, and for every new snip),
    // one of its pixels on one device pixel (Ctrl+1), or steps of a quarter larger or
    // smaller (Ctrl+wheel, Ctrl++, Ctrl+-) about a canvas point, from 25 % to 800 %
    // (the pointer when it is over the canvas). When it is larger than the canvas a
    // middle-button drag or the wheel moves it. The figure shows for a moment.
    void zoom_to_fit();
    void zoom_actual_size();
    void zoom_by(int steps, std::optional<QPoint> about = std::nullopt);
    // Snip pixels per device pixel, in per cent; nothing while fitted.
    std::optional<int> zoom_percent() const;

    // Re-framing: the frozen picture round the snip, the frame pulled by its handles
    // or moved a side at a time with the arrow keys (the side under the pointer; 10
    // pixels with Shift); Enter or a double click applies it as one edit, Esc leaves
    // the snip as it was. A snip with no picture round it can be cropped only.
    bool start_reframing();
    bool apply_reframing();
    void cancel_reframing();
    bool is_reframing() const { return _reframed() != nullptr; }
    std::optional<QRect> reframing_frame() const;  // picture pixels
    // The frozen picture packed away (the window went to the tray).
    void pack_surroundings();

    // On (the default): keep the scaled snip with the finished marks drawn on it,
    // and repaint only the area a change touches. Off: every frame scales the snip
    // and draws every mark again, the reference for tests and benchmarks.
    void set_cached_painting(bool on);

signals:
    void annotation_changed();
    // A right click with no drag under way, at this place on the screen.
    void menu_requested(const QPoint& global_pos);
    // A tool's style for its next marks was chosen (to be kept between runs).
    void style_chosen();
    // A mark was picked up or let go.
    void selection_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend struct AnnotationCanvasTestAccess;

    std::optional<Fit> _snip_fit() const;                             // canvas pixels
    std::optional<QPoint> _canvas_to_image(const QPoint& pos) const;  // canvas -> image
    bool _on_snip(const QPoint& point) const;                         // image coordinates

    // Points are image coordinates; the painter's transform maps them to its surface.
    static void _draw_stroke(QPainter& painter, const Stroke& stroke,
                             const PaintContext& context = PaintContext());
    void _draw_annotations(QPainter& painter, const PaintContext& context = PaintContext()) const;

    // Mouse handling, by what the press started.
    void _start_mark(const QPoint& point);
    void _extend_mark(const std::optional<QPoint>& point, bool shift);
    void _finish_mark();
    void _press_to_edit(const QPoint& point);
    void _drag_selected(const QPoint& point);
    void _drop_selected();
    Qt::CursorShape _tool_cursor() const;
    // The pointer shows what a press at canvas_pos would do.
    void _show_pointer(const QPoint& canvas_pos);
    std::optional<int> _mark_at(const QPoint& point) const;  // image coordinates
    int _handle_at(const QPoint& canvas_pos) const;
    void _select(std::optional<int> index);
    // Whatever changed the marks, the part of the screen it touched drawn again.
    void _show_change(const Edit& walked);
    // Nothing picked up, typed or in progress (a new snip).
    void _forget_gestures();

    // Typing a text: mark index, new (before empty) or typed in again.
    void _place_text(Mark mark);
    void _begin_typing(int index, const std::optional<Mark>& before, int cursor);
    void _press_while_typing(const QPoint& point);
    bool _type_key(QKeyEvent* event);
    void _type_moved(int cursor);
    void _typing_changed();  // the words or the composing changed: shown anew
    void _paint_typing(QPainter& p, const Fit& fit);
    int _text_size() const;  // a new text's or step's type height, image pixels
    // A tool's width (or type size) before its style: the snip's own for it.
    int _base_width(Tool tool) const;
    // The mark picked up made over by change (emptied: deleted), as one edit; false
    // when it stays as it was.
    bool _edit_selected(const std::function<void(std::optional<Mark>&)>& change);
    // The chosen tool's style for its next marks made over by change.
    bool _restyle_next(const std::function<void(ToolStyle&)>& change);
    // A width level (or, size, a type size level) for the mark picked up or the next.
    bool _choose_level(bool size, int level);
    QRect _caret_area() const;  // canvas pixels

    // How marks paint on a painter whose canvas origin lies at canvas_origin on its
    // surface, already transformed into image coordinates.
    PaintContext _screen_context(const QPainter& p, const QPoint& canvas_origin, const Fit& fit) const;
    // Canvas pixels: the picture's place, where marks show (cut at its edges).
    QRect _picture_rect(const Fit& fit) const;
    void _paint_placeholder(QPainter& p);
    // The picture under fit: the kept scaled copy, or scaled anew (fresh); zoomed,
    // only the part the canvas shows.
    void _draw_picture(QPainter& p, const Fit& fit, bool fresh);
    // Zoom: the scale set and kept on the screen, where the pointer is (canvas
    // pixels), the middle-button drag, and the figure in the corner.
    void _set_zoom(double scale, const QPointF& about);
    void _place_zoomed(const QPointF& by);
    std::optional<QPoint> _pointer_on_canvas() const;
    bool _pan(QMouseEvent* event);
    void _paint_zoom_note(QPainter& p);
    QRect _zoom_note_area() const;
    void _paint_snip(QPainter& p, const Fit& fit, const QRegion& dirty);
    void _paint_live_stroke(QPainter& p, const Fit& fit, const QRegion& dirty);
    void _paint_handles(QPainter& p, const Fit& fit);
    void _paint_finished(QPainter& p, const Fit& fit);
    const QPixmap& _scaled_snip(const Fit& fit);
    const QImage& _finished_layer();
    bool _layer_fits() const;
    // Brings the kept layer up to the marks after a change within image_area, or
    // (at_end) after one mark added on top; repaints that part of the canvas.
    void _marks_changed(const QRectF& image_area, bool at_end = false);
    void _bring_along(const QRect& area, bool at_end = false);  // canvas pixels
    void _forget_split();
    // Canvas pixels: area of target from the snip and the first count marks; marks
    // from..to drawn over target's area; area copied from source.
    void _compose(QImage& target, const QRect& area, int count);
    void _draw_marks(QImage& target, const QRect& area, int from, int to);
    void _copy_area(QImage& target, const QImage& source, const QRect& area);
    // A drag of the mark on top lifts it off the layer and lands it at the release.
    void _lift(int index);
    void _lift_from_under(int index);
    bool _lifted_from_under() const;
    void _ready_under(int index, const QRect& area);  // canvas pixels
    void _land();
    void _put_back(int index, const QRectF& image_area);
    void _put_between(int index, const QRectF& image_area);
    void _make_exact();
    bool _walked_over_below(const MarkChange& change);
    // Canvas rectangle that image_area covers, with room for antialiasing (and a
    // selected mark's handles).
    QRect _canvas_area(const QRectF& image_area) const;
    // The image area whose marks can reach canvas_area (the inverse, as wide).
    QRectF _image_area(const QRect& canvas_area) const;
    // Canvas rectangle that the segment from image point a to b covers with its pen.
    QRect _segment_area(const QPoint& a, const QPoint& b, int pen_width) const;
    // Canvas area that the live stroke's newest move changed.
    QRegion _newest_segment_area() const;
    int _live_pen_width() const;

    // The document is the one owner of the snip and the marks; the canvas reads them.
    MarkDocument _document;
    const std::optional<QPixmap>& _snip_pixmap = _document.snip();
    const QVector<Stroke>& _annotations = _document.marks();
    Tool _current_tool = TOOL_NONE;
    QColor _pen_color = PEN_COLOR;
    int _pen_width = 3;
    int _eraser_width = 20;
    bool _cached_painting = true;

    // Editing with no tool: the mark picked up.
    std::optional<int> _selected;

    // What the pointer or the keys are doing, one thing at a time. Drawing: a mark
    // in progress (none once Clear or a new snip dropped it: the rest of that drag
    // adds nothing). Dragging: the mark picked up, moved (no handle) or pulled by one
    // of its handles. Typing: the text being typed. Panning: a zoomed snip moved
    // with the middle button.
    struct Idle {};
    struct Drawing {
        std::optional<Stroke> stroke;
    };
    struct MarkDrag {
        QPoint start;  // image coordinates
        Mark before;
        int handle;    // -1: the whole mark moves
    };
    // The text being typed: where it is among the marks, how it was before (none: a
    // new one), its words and caret.
    struct Typing {
        int index;
        std::optional<Mark> before;
        TextTyping draft;
        QString preedit{};  // an input method's composing, shown at the caret until committed
        // The words as shown: the draft with the composing text at its caret.
        QString shown() const;
        int shown_caret() const { return draft.cursor() + preedit.size(); }
    };
    struct Panning {
        QPoint at;  // canvas pixels, where the pointer last was
    };
    // The snip being framed anew (picture pixels): the frame as the user has it, the
    // part of the picture shown, and the handle a drag pulls (none: -1).
    struct Reframing {
        QRect frame;
        QRect view;
        int handle = -1;
        QPoint pressed_at{};
        QRect frame_at_press{};
        QPointF pointer{};  // canvas pixels: the arrow keys move the side nearest it
    };
    std::variant<Idle, Drawing, MarkDrag, Typing, Panning, Reframing> _gesture;
    Reframing* _reframed() { return std::get_if<Reframing>(&_gesture); }
    const Reframing* _reframed() const { return std::get_if<Reframing>(&_gesture); }
    // Re-framing: the view's fit, picture and canvas pixels each way, the handle at a
    // canvas point, the mouse and keys, the painting.
    Fit _reframe_fit(const Reframing& r) const;
    QPointF _on_picture(const Reframing& r, const QPointF& canvas) const;
    QRectF _on_canvas(const Reframing& r, const QRect& picture) const;
    int _reframe_handle_at(const Reframing& r, const QPointF& p) const;
    void _reframe_mouse(QMouseEvent* event);
    bool _reframe_key(QKeyEvent* event);
    void _paint_reframing(QPainter& p, const Reframing& r);
    void _paint_reframe_hint(QPainter& p);
    Stroke* _stroke() { return _drawn() ? _drawn()->stroke ? &*_drawn()->stroke : nullptr : nullptr; }
    const Stroke* _stroke() const { return const_cast<AnnotationCanvas*>(this)->_stroke(); }
    Drawing* _drawn() { return std::get_if<Drawing>(&_gesture); }
    MarkDrag* _drag() { return std::get_if<MarkDrag>(&_gesture); }
    Typing* _typed() { return std::get_if<Typing>(&_gesture); }
    const Typing* _typed() const { return std::get_if<Typing>(&_gesture); }
    void _idle() { _gesture = Idle{}; }
    std::optional<int> _next_text_size;  // after [ and ], until the next snip
    ToolStyles _styles;

    // Canvas pixels per image pixel while zoomed (none: fitted), and the snip's top
    // left corner then (canvas pixels).
    std::optional<double> _zoom;
    QPointF _zoom_origin;
    QTimer* _zoom_note = nullptr;  // runs while the zoom's figure shows
    int _wheel_rest = 0;           // a Ctrl+wheel's turn short of a notch, in eighths of a degree

    // Cached painting: the canvas as a full frame leaves it before the stroke in
    // progress (fill, scaled snip, finished marks), in device pixels. A change of
    // the marks repaints the part it touched; the snip or the size changing
    // rebuilds it. A frame then only adds the live mark.
    QImage _finished;
    qint64 _finished_snip_key = 0;
    // Every change of the marks counts one; the layer holds the marks of its count.
    quint64 _marks_serial = 0;
    quint64 _finished_serial = ~quint64(0);
    QPoint _finished_offset;            // the canvas's place in the window
    QSize _finished_canvas_size;
    QRect _finished_picture;            // and the snip's place and scale it was made for
    double _finished_scale = 0;
    QImage _scratch;                    // where marks that must be drawn uncut are
    // The layer without the mark on top, while it is lifted (dragged) and after, for
    // undo and redo of that drag; _below_for says which mark, while it holds.
    QImage _below;
    std::optional<int> _below_for;
    std::optional<int> _lifted;
    // A mark lifted from under others: the marks above it, on a see-through surface
    // shaped like the layer, and the canvas's part that it and _below hold so far.
    QImage _above;
    QRegion _lifted_ready;
    // Where the layer was laid from those parts, within a level of exact, until the
    // pause after the last undo or redo draws it afresh (canvas pixels).
    QRegion _inexact;
    QTimer* _exact_later = nullptr;
    bool _walking = false;  // while undo or redo applies its edit
    Mark _lifted_from{Tool::None, QColor(), 0, {}};
    QPixmap _scaled;                    // the snip at the fit's size
    mutable KeptImages _flattened;      // the memory copies and saves flatten into
    qint64 _scaled_key = 0;
    QSize _scaled_for;
};
