#pragma once
// The marked-up snip as a document: the snip, its marks in their drawing order and
// what was done to them. Every change is an Edit, made through one path (commit),
// which applies it, records it for undo and says which area of the image changed.
#include "annotation/edit_history.h"
#include "annotation/mark.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QVector>
#include <future>
#include <optional>

// The frozen picture a snip was cut from, and where: the snip can be framed anew
// within it. Kept packed (compressed, on a thread of its own) while nobody looks at it.
class Surroundings {
public:
    Surroundings() = default;
    Surroundings(const QPixmap& picture, const QRect& frame);
    // The picture (unpacked again if it was packed); its size without unpacking.
    QPixmap picture() const;
    QSize size() const { return _size; }
    QRect frame() const { return _frame; }
    void set_frame(const QRect& frame) { _frame = frame; }
    void pack();
    bool packed() const { return _picture.isNull() && (_packing.valid() || !_packed.isEmpty()); }
    qint64 kept_bytes() const;

private:
    const QByteArray& _packed_bytes() const;  // waits for the packing, if under way

    mutable QPixmap _picture;
    mutable std::shared_future<QByteArray> _packing;
    mutable QByteArray _packed;  // its pixels, compressed, while _picture is not kept
    QSize _size;
    QImage::Format _format = QImage::Format_Invalid;
    QRect _frame;
};

// Picture pixels: frame kept within a picture of picture_size, at least one pixel.
QRect frame_within(const QRect& frame, const QSize& picture_size);

class MarkDocument : public QObject {
    Q_OBJECT
public:
    explicit MarkDocument(QObject* parent = nullptr);

    const std::optional<QPixmap>& snip() const { return _snip; }
    const QVector<Mark>& marks() const { return _marks; }

    // A new snip (none for a null pixmap): no marks, nothing to undo or redo. around:
    // the picture it was cut from and where; without one, the snip is its own (it
    // can be cropped only).
    void start(const QPixmap& snip);
    void start(const QPixmap& snip, const Surroundings& around);
    const Surroundings& surroundings() const { return _around; }
    Surroundings& surroundings() { return _around; }
    // The snip framed anew on its picture (picture pixels), as one edit: the marks
    // keep their place on the picture (a mark the frame leaves out stays, unseen).
    // False when the frame is the same or leaves the picture.
    bool reframe(const QRect& frame);

    // Applies edit, records it (emptying what redo could bring back) and reports it.
    // False, with nothing changed, where the marks do not hold what it expects.
    bool commit(const Edit& edit);
    // A change under way (a drag, words being typed): applied and reported, not
    // recorded; settle records it, with its "before" as the gesture found it, once
    // the gesture ends (the marks already hold its "after").
    bool show(const Edit& edit);
    bool settle(const Edit& edit);

    // Takes the newest edit back (marks put there from outside go last first), or
    // makes the newest one taken back again. False when there was nothing to do.
    bool undo();
    bool redo();
    bool can_undo() const { return _history.can_undo() || !_marks.isEmpty(); }
    bool can_redo() const { return _history.can_redo(); }

    // Every mark removed, as one edit. False when there were none.
    bool clear();

    // Image coordinates: the topmost mark that can be picked up under p, with reach
    // to spare; every pixel mark i can touch (kept, not worked out each time).
    std::optional<int> mark_at(const QPointF& p, double reach) const;
    QRectF bounds(int index) const;
    const QVector<QRectF>& all_bounds() const;  // every mark's, in their order
    QVector<QPoint> handles(int index) const;

signals:
    // Something changed: the edit as it was just made (an undo reports the edit
    // reversed). edit_area(walked) is the image area to draw again.
    void changed(const Edit& walked);

private:
    friend struct AnnotationCanvasTestAccess;

    bool _apply(const Edit& edit);
    void _bounds_follow(const Edit& walked);
    // The marks were changed from outside (tests, benchmarks): the kept bounds are
    // worked out again when next asked for.
    QVector<Mark>& _marks_behind_history();

    std::optional<QPixmap> _snip;
    Surroundings _around;
    QVector<Mark> _marks;
    EditHistory _history;
    mutable QVector<QRectF> _bounds;
    mutable bool _bounds_stale = false;
};
