#include "annotation/text_typing.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

QString printable(const QString& typed)
{
    QString text = typed;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control)
            kept.append(c);
    return kept;
}

}  // namespace

TextTyping::TextTyping(const QString& text, int cursor)
    : _text(printable(text))
    , _cursor(0)
{
    move_to(cursor < 0 ? _text.size() : cursor);
}

int TextTyping::_boundary(int from, int step) const
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, _text);
    graphemes.setPosition(from);
    const int to = int(step < 0 ? graphemes.toPreviousBoundary() : graphemes.toNextBoundary());
    return to < 0 ? (step < 0 ? 0 : _text.size()) : to;
}

void TextTyping::_before_change(Run run)
{
    if (run != _open)
        _undo.append({_text, _cursor});
    _open = run;
    _redo.clear();
}

void TextTyping::insert(const QString& typed)
{
    const QString text = printable(typed);
    if (text.isEmpty())
        return;
    _before_change(Run::Insert);
    _text.insert(_cursor, text);
    _cursor += text.size();
    if (text.size() > 1 || text.back().isSpace())
        _open = Run::None;  // the word (or the paste) is one step back
}

void TextTyping::backspace()
{
    if (_cursor == 0)
        return;
    const int from = _boundary(_cursor, -1);
    _before_change(Run::Delete);
    _text.remove(from, _cursor - from);
    _cursor = from;
}

void TextTyping::delete_forward()
{
    if (_cursor >= _text.size())
        return;
    const int to = _boundary(_cursor, 1);
    _before_change(Run::Delete);
    _text.remove(_cursor, to - _cursor);
}

void TextTyping::left()
{
    move_to(_boundary(_cursor, -1));
}

void TextTyping::right()
{
    move_to(_boundary(_cursor, 1));
}

void TextTyping::move_to(int cursor)
{
    _open = Run::None;
    cursor = std::clamp(cursor, 0, int(_text.size()));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, _text);
    graphemes.setPosition(cursor);
    _cursor = graphemes.isAtBoundary() ? cursor : std::max(0, int(graphemes.toPreviousBoundary()));
}

bool TextTyping::undo()
{
    return _step(_undo, _redo);
}

bool TextTyping::redo()
{
    return _step(_redo, _undo);
}

bool TextTyping::_step(QVector<State>& from, QVector<State>& to)
{
    if (from.isEmpty())
        return false;
    to.append({_text, _cursor});
    const State state = from.takeLast();
    _text = state.text;
    _cursor = state.cursor;
    _open = Run::None;
    return true;
}
