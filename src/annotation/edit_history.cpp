/*
 * Walks recorded edits back and forth over a list of marks, using two stacks. An undone edit moves
 * from _done to _undone, and redo moves it back. Edits refer to marks by position, so they fit
 * only when walked newest first.
 */
#include "annotation/edit_history.h"

bool apply_edit(QVector<Mark>& marks, const Edit& edit, bool forward)
{
    const std::optional<Mark>& from = forward ? edit.before : edit.after;
    const std::optional<Mark>& to = forward ? edit.after : edit.before;
    const int i = edit.index;
    if (from) {
        // Comparing the whole mark, not just the index, catches a list that changed without being
        // recorded.
        if (i < 0 || i >= marks.size() || marks[i] != *from)
            return false;
        if (to)
            marks[i] = *to;
        else
            marks.remove(i);
        return true;
    }
    // Nothing to replace means an insertion; i may equal marks.size(), which appends.
    if (!to || i < 0 || i > marks.size())
        return false;
    marks.insert(i, *to);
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

std::optional<Edit> EditHistory::undo(QVector<Mark>& marks)
{
    if (_done.isEmpty())
        return std::nullopt;
    const Edit edit = _done.takeLast();
    if (!apply_edit(marks, edit, false)) {
        clear();  // the marks went their own way: nothing recorded fits them any more
        return std::nullopt;
    }
    _undone.append(edit);
    return edit;
}

std::optional<Edit> EditHistory::redo(QVector<Mark>& marks)
{
    if (_undone.isEmpty())
        return std::nullopt;
    const Edit edit = _undone.takeLast();
    if (!apply_edit(marks, edit, true)) {
        clear();
        return std::nullopt;
    }
    _done.append(edit);
    return edit;
}
