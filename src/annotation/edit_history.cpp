#include "annotation/edit_history.h"

namespace {

bool apply_change(QVector<Mark>& marks, const MarkChange& change, bool forward)
{
    const std::optional<Mark>& from = forward ? change.before : change.after;
    const std::optional<Mark>& to = forward ? change.after : change.before;
    const int i = change.index;
    if (from) {
        if (i < 0 || i >= marks.size() || marks[i] != *from)
            return false;
        if (to)
            marks[i] = *to;
        else
            marks.remove(i);
        return true;
    }
    if (!to || i < 0 || i > marks.size())
        return false;
    marks.insert(i, *to);
    return true;
}

}  // namespace

Edit reversed(const Edit& edit)
{
    Edit back;
    back.changes.reserve(edit.changes.size());
    for (int i = edit.changes.size() - 1; i >= 0; --i) {
        const MarkChange& c = edit.changes[i];
        back.changes.append({c.index, c.after, c.before});
    }
    if (edit.snip)
        back.snip = SnipChange{edit.snip->after, edit.snip->before, edit.snip->frame_after,
                               edit.snip->frame_before};
    return back;
}

QRectF edit_area(const Edit& edit)
{
    QRectF area;
    for (const MarkChange& c : edit.changes) {
        if (c.before)
            area |= mark_bounds(*c.before);
        if (c.after)
            area |= mark_bounds(*c.after);
    }
    return area;
}

bool apply_edit(QVector<Mark>& marks, const Edit& edit, bool forward)
{
    const Edit walked = forward ? edit : reversed(edit);
    for (int n = 0; n < walked.changes.size(); ++n) {
        if (apply_change(marks, walked.changes[n], true))
            continue;
        // Back to where the edit found the marks: the changes made so far, undone.
        for (int k = n - 1; k >= 0; --k)
            apply_change(marks, walked.changes[k], false);
        return false;
    }
    return true;
}

void EditHistory::record(const Edit& edit)
{
    _done.append(edit);
    _undone.clear();
}

void EditHistory::clear()
{
    _done.clear();
    _undone.clear();
}

std::optional<Edit> EditHistory::take_undo()
{
    if (_done.isEmpty())
        return std::nullopt;
    _undone.append(_done.takeLast());
    return _undone.last();
}

std::optional<Edit> EditHistory::take_redo()
{
    if (_undone.isEmpty())
        return std::nullopt;
    _done.append(_undone.takeLast());
    return _done.last();
}
