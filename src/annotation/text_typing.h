#pragma once
// The words of a text while the user types them: the caret, and the typing's own
// undo and redo, which take back a word or a run of deletions at a time (a space or
// a line break ends a word; a paste is a step of its own). Places are UTF-16 indices
// that never fall inside a character the user sees as one (an accent, an emoji).
#include <QString>
#include <QVector>

class TextTyping {
public:
    explicit TextTyping(const QString& text = QString(), int cursor = -1);  // -1: the end

    const QString& text() const { return _text; }
    int cursor() const { return _cursor; }

    // Typed or pasted text; line ends of every kind become '\n', other control
    // characters are dropped.
    void insert(const QString& typed);
    void backspace();
    void delete_forward();
    void left();
    void right();
    void move_to(int cursor);
    bool undo();
    bool redo();

private:
    enum class Run { None, Insert, Delete };
    struct State {
        QString text;
        int cursor;
    };
    void _before_change(Run run);
    // Back to the newest state of from, the present one kept on to.
    bool _step(QVector<State>& from, QVector<State>& to);
    int _boundary(int from, int step) const;

    QString _text;
    int _cursor;
    Run _open = Run::None;  // the run the next change of the same kind joins
    QVector<State> _undo;
    QVector<State> _redo;
};
