#pragma once
// What was done to the marks, in order, so that undo and redo can walk it.
#include "annotation/mark.h"

#include <QPixmap>
#include <QRectF>
#include <QVector>
#include <optional>

// One mark's change: added (nothing before), deleted (nothing after), or moved,
// resized or restyled (both), at its place in the order as the change finds it.
struct MarkChange {
    int index;
    std::optional<Mark> before;
    std::optional<Mark> after;
};

// The snip itself replaced (a new frame round the same picture): the snips, and
// their frames on the picture they were cut from (its pixels).
struct SnipChange {
    QPixmap before;
    QPixmap after;
    QRect frame_before{};
    QRect frame_after{};
};

// One step for undo and redo: mark changes made in their order (so that Clear, or
// several marks changed at once, is one step), and the snip's change, if any.
struct Edit {
    QVector<MarkChange> changes;
    std::optional<SnipChange> snip;

    Edit() = default;
    Edit(int index, std::optional<Mark> before, std::optional<Mark> after)
        : changes{MarkChange{index, std::move(before), std::move(after)}}
    {
    }
    bool is_empty() const { return changes.isEmpty() && !snip; }
};

// The same edit walked the other way: its changes undone last first.
Edit reversed(const Edit& edit);

// Every pixel of the image (image coordinates) the edit's marks covered or cover.
QRectF edit_area(const Edit& edit);

// Makes marks go from what edit found to what it left (forward), or back. False,
// with marks untouched, where they do not hold what the edit expects.
bool apply_edit(QVector<Mark>& marks, const Edit& edit, bool forward);

class EditHistory {
public:
    // A new edit, already made; it empties what redo could bring back.
    void record(const Edit& edit);
    // Forgets everything (a new snip).
    void clear();

    bool can_undo() const { return !_done.isEmpty(); }
    bool can_redo() const { return !_undone.isEmpty(); }

    // The newest edit to take back, or the newest taken back to make again, moved
    // to the other list; nothing when there is none.
    std::optional<Edit> take_undo();
    std::optional<Edit> take_redo();

private:
    QVector<Edit> _done;
    QVector<Edit> _undone;
};

#include <QMetaType>
Q_DECLARE_METATYPE(Edit)
