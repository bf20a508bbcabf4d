#pragma once
// What was done to the marks, in order, so that undo and redo can walk it.
#include "annotation/mark.h"

#include <QVector>
#include <optional>

// One edit of the list of marks: a mark added (nothing before), deleted (nothing
// after), or moved, resized or restyled (both), at its place in the order.
struct Edit {
    int index;
    std::optional<Mark> before;
    std::optional<Mark> after;
};

class EditHistory {
public:
    // A new edit, already made; it empties what redo could bring back.
    void record(const Edit& edit);
    // Forgets everything (a new snip, Clear).
    void clear();

    bool can_undo() const { return !_done.isEmpty(); }
    bool can_redo() const { return !_undone.isEmpty(); }

    // Takes the newest edit back from marks, or makes the newest undone one again;
    // returns the edit walked, nothing when there is none or marks no longer hold
    // it (they were changed behind the history's back).
    std::optional<Edit> undo(QVector<Mark>& marks);
    std::optional<Edit> redo(QVector<Mark>& marks);

private:
    QVector<Edit> _done;
    QVector<Edit> _undone;
};

// Makes marks go from what edit found to what it left (forward), or back. False,
// with marks untouched, where they do not hold what the edit expects.
bool apply_edit(QVector<Mark>& marks, const Edit& edit, bool forward);
