#include "annotation/mark_document.h"

MarkDocument::MarkDocument(QObject* parent)
    : QObject(parent)
{
}

Surroundings::Surroundings(const QPixmap& picture, const QRect& frame)
    : _picture(picture), _size(picture.size()), _frame(frame)
{
}

const QByteArray& Surroundings::_packed_bytes() const
{
    if (_packing.valid()) {
        _packed = _packing.get();
        _packing = {};
    }
    return _packed;
}

QPixmap Surroundings::picture() const
{
    if (_picture.isNull() && !_packed_bytes().isEmpty()) {
        const QByteArray pixels = qUncompress(_packed);
        QImage image(_size, _format);
        if (!image.isNull() && pixels.size() == image.sizeInBytes())
            std::copy(pixels.begin(), pixels.end(), reinterpret_cast<char*>(image.bits()));
        _picture = QPixmap::fromImage(image);
        _packed.clear();  // unpacked: one copy is enough
    }
    return _picture;
}

void Surroundings::pack()
{
    if (_picture.isNull())
        return;
    QImage image = _picture.toImage();  // the same pixels, shared, read on the packing thread
    _format = image.format();
    // The fastest level, away from the window: a busy 4K screen takes a third of a
    // second, an ordinary one a tenth of that.
    // The pixels go with the job once it is done, not with the answer it leaves.
    _packing = std::async(std::launch::async, [image]() mutable {
                   const QByteArray packed = qCompress(image.constBits(), int(image.sizeInBytes()), 1);
                   image = QImage();
                   return packed;
               }).share();
    _picture = QPixmap();
}

qint64 Surroundings::kept_bytes() const
{
    if (!_picture.isNull())
        return qint64(_picture.width()) * _picture.height() * 4;
    return _packed_bytes().size();
}

QRect frame_within(const QRect& frame, const QSize& picture_size)
{
    const QRect kept = frame.normalized() & QRect(QPoint(0, 0), picture_size);
    return kept.isEmpty() ? QRect() : kept;
}

void MarkDocument::start(const QPixmap& snip)
{
    start(snip, Surroundings(snip, QRect(QPoint(0, 0), snip.size())));
}

void MarkDocument::start(const QPixmap& snip, const Surroundings& around)
{
    _around = around;
    if (snip.isNull())
        _snip.reset();
    else
        _snip = snip;
    _marks.clear();
    _bounds.clear();
    _bounds_stale = false;
    _history.clear();
}

bool MarkDocument::_apply(const Edit& edit)
{
    const bool bounds_in_step = !_bounds_stale && _bounds.size() == _marks.size();
    if (!apply_edit(_marks, edit, true))
        return false;
    if (edit.snip) {
        _snip = edit.snip->after;
        _around.set_frame(edit.snip->frame_after);
    }
    if (bounds_in_step)
        _bounds_follow(edit);
    else
        _bounds_stale = true;
    return true;
}

void MarkDocument::_bounds_follow(const Edit& walked)
{
    for (const MarkChange& c : walked.changes) {
        if (c.before && c.after)
            _bounds[c.index] = mark_bounds(*c.after);
        else if (c.after)
            _bounds.insert(c.index, mark_bounds(*c.after));
        else
            _bounds.remove(c.index);
    }
}

bool MarkDocument::commit(const Edit& edit)
{
    if (edit.is_empty() || !_apply(edit))
        return false;
    _history.record(edit);
    emit changed(edit);
    return true;
}

bool MarkDocument::show(const Edit& edit)
{
    if (edit.is_empty() || !_apply(edit))
        return false;
    emit changed(edit);
    return true;
}

bool MarkDocument::settle(const Edit& edit)
{
    // The gesture's changes are made: the marks must hold what the edit leaves. Walked
    // back and forth again to see (a copy of every mark would cost more than the edit).
    if (edit.is_empty() || !apply_edit(_marks, edit, false))
        return false;
    apply_edit(_marks, edit, true);
    _history.record(edit);
    return true;
}

bool MarkDocument::undo()
{
    if (const std::optional<Edit> edit = _history.take_undo()) {
        const Edit back = reversed(*edit);
        if (_apply(back)) {
            emit changed(back);
            return true;
        }
        _history.clear();  // the marks went their own way: nothing recorded fits them
    }
    if (_marks.isEmpty())
        return false;
    // Marks the history never saw (put there from outside) go last first.
    const Edit gone(_marks.size() - 1, _marks.last(), std::nullopt);
    _apply(gone);
    emit changed(gone);
    return true;
}

bool MarkDocument::redo()
{
    const std::optional<Edit> edit = _history.take_redo();
    if (!edit)
        return false;
    if (!_apply(*edit)) {
        _history.clear();
        return false;
    }
    emit changed(*edit);
    return true;
}

bool MarkDocument::clear()
{
    Edit all;
    all.changes.reserve(_marks.size());
    // From the top down: each removal takes the last mark, and undo puts them back
    // bottom first.
    for (int i = _marks.size() - 1; i >= 0; --i)
        all.changes.append({i, _marks[i], std::nullopt});
    return commit(all);
}

bool MarkDocument::reframe(const QRect& frame)
{
    const QRect old = _around.frame();
    if (!_snip || frame.isEmpty() || frame == old || frame_within(frame, _around.size()) != frame)
        return false;
    QPixmap snip = _around.picture().copy(frame);
    snip.setDevicePixelRatio(_snip->devicePixelRatio());
    Edit edit;
    edit.snip = SnipChange{*_snip, snip, old, frame};
    // Image pixels follow the frame's corner: a mark stays on the picture's pixels.
    const QPoint by = old.topLeft() - frame.topLeft();
    if (!by.isNull()) {
        edit.changes.reserve(_marks.size());
        for (int i = 0; i < _marks.size(); ++i) {
            Mark moved = _marks[i];
            for (QPoint& p : moved.points)
                p += by;
            edit.changes.append({i, _marks[i], moved});
        }
    }
    return commit(edit);
}

const QVector<QRectF>& MarkDocument::all_bounds() const
{
    if (_bounds_stale || _bounds.size() != _marks.size()) {
        _bounds.resize(_marks.size());
        for (int i = 0; i < _marks.size(); ++i)
            _bounds[i] = mark_bounds(_marks[i]);
        _bounds_stale = false;
    }
    return _bounds;
}

QRectF MarkDocument::bounds(int index) const
{
    return all_bounds().value(index);
}

std::optional<int> MarkDocument::mark_at(const QPointF& p, double reach) const
{
    const QVector<QRectF>& bounds = all_bounds();
    // The newest mark lies on top: it is the one the user sees and means.
    for (int i = _marks.size() - 1; i >= 0; --i) {
        if (!bounds[i].adjusted(-reach, -reach, reach, reach).contains(p))
            continue;
        if (tool_row(_marks[i].tool).selectable && mark_hits(_marks[i], p, reach))
            return i;
    }
    return std::nullopt;
}

QVector<QPoint> MarkDocument::handles(int index) const
{
    return index >= 0 && index < _marks.size() ? mark_handles(_marks[index]) : QVector<QPoint>();
}

QVector<Mark>& MarkDocument::_marks_behind_history()
{
    _bounds_stale = true;
    return _marks;
}
