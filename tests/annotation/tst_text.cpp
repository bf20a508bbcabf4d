// Texts on a snip: typing (its keys, its own undo), wrapping, the edit it becomes,
// typing in it again, and its pixels on the canvas and flattened.
#include "annotation/annotation_canvas.h"
#include "annotation/step_marker.h"
#include "annotation/text_mark.h"
#include "annotation/text_typing.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include "support/snipped_window.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QInputMethodEvent>
#include <QtTest>

namespace {

// A 300 x 120 snip shown at scale 1: canvas positions are image positions.
struct Canvas {
    FakeDesktopScope fake;
    AnnotationCanvas canvas;
    AnnotationCanvasTestAccess in{canvas};
    explicit Canvas(QColor fill = Qt::white)
    {
        canvas.resize(300, 120);
        QPixmap snip(300, 120);
        snip.fill(fill);
        canvas.set_snip(snip);
        canvas.set_pen_color(Qt::red);
    }
    // A text placed by a click (or a drag to wrap_at) at `at`, then typed.
    void place(QPoint at, QPoint wrap_at = QPoint())
    {
        canvas.set_tool(Tool::Text);
        send_drag(&canvas, wrap_at.isNull() ? QVector<QPoint>{at} : QVector<QPoint>{at, wrap_at});
    }
    void type(const QString& words)
    {
        for (const QChar c : words)
            key(0, Qt::NoModifier, c);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&canvas, &press);
    }
    const Mark& text() const { return in.strokes().last(); }
    QImage flat() { return canvas.get_annotated_image().toImage().convertToFormat(QImage::Format_ARGB32); }
};

// Pixels of area within reach of color (the sum of the channels' differences).
int pixels_near(const QImage& image, QRgb color, const QRect& area, int reach = 60)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y)) {
                const QRgb p = image.pixel(x, y);
                n += std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color)) +
                         std::abs(qBlue(p) - qBlue(color)) < reach;
            }
    return n;
}

// The window shown and active, T chosen, a text placed and "ab" typed in it.
bool type_ab(SnippedWindow& s)
{
    s.window.show();
    if (!QTest::qWaitForWindowExposed(&s.window))
        return false;
    s.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&s.window))
        return false;
    AnnotationCanvas& canvas = s.in.canvas();
    QTest::keyClick(&s.window, Qt::Key_T);
    send_drag(&canvas, {canvas.rect().center()});  // on the picture, whatever the window's size
    if (!QTest::qWaitFor([&canvas]() { return canvas.hasFocus(); }))
        return false;
    QTest::keyClicks(&canvas, QStringLiteral("ab"));
    return canvas.is_typing();
}

}  // namespace

class TestText : public QObject {
    Q_OBJECT
private slots:
    // Keys while typing, from an empty text; "|" marks the caret in the result.
    void typing_data()
    {
        QTest::addColumn<QStringList>("keys");  // words, or a key: <BS> <DEL> <L> <R> <HOME> <END> <ENTER> <UP>
        QTest::addColumn<QString>("result");
        QTest::newRow("accents, ñ, ¿¡") << QStringList{"¿Qué tal? ¡Ñandú!"} << "¿Qué tal? ¡Ñandú!|";
        QTest::newRow("emoji, one key") << QStringList{"a", "😀", "b"} << "a😀b|";
        QTest::newRow("backspace takes the whole emoji")
            << QStringList{"a", "👍🏽", "<BS>"} << "a|";
        QTest::newRow("backspace takes an accent with its letter")
            << QStringList{"xe\u0301", "<BS>"} << "x|";
        QTest::newRow("arrows step over an emoji")
            << QStringList{"a", "😀", "b", "<L>", "<L>", "c"} << "ac|😀b";
        QTest::newRow("delete forward") << QStringList{"abc", "<HOME>", "<DEL>"} << "|bc";
        QTest::newRow("home and end of the line")
            << QStringList{"uno", "<ENTER>", "dos", "<HOME>", "x", "<END>", "!"} << "uno\nxdos!|";
        QTest::newRow("up keeps the place across")
            << QStringList{"abcd", "<ENTER>", "ef", "<UP>", "X"} << "abX|cd\nef";
        QTest::newRow("backspace joins lines") << QStringList{"a", "<ENTER>", "<BS>", "b"} << "ab|";
    }
    void typing()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, result);
        Canvas c;
        c.place(QPoint(20, 20));
        QVERIFY(c.canvas.is_typing());
        const QHash<QString, int> named{{"<BS>", Qt::Key_Backspace}, {"<DEL>", Qt::Key_Delete},
                                        {"<L>", Qt::Key_Left},       {"<R>", Qt::Key_Right},
                                        {"<HOME>", Qt::Key_Home},    {"<END>", Qt::Key_End},
                                        {"<ENTER>", Qt::Key_Return}, {"<UP>", Qt::Key_Up}};
        for (const QString& k : keys) {
            if (named.contains(k))
                c.key(named[k]);
            else if (k.size() > 1 && k.at(0).isHighSurrogate())
                c.key(0, Qt::NoModifier, k);  // one key that gives a whole emoji
            else
                c.type(k);
        }
        QString shown = c.in.typed();
        shown.insert(c.in.caret(), QLatin1Char('|'));
        QCOMPARE(shown, result);
    }

    // What the input method commits, and what Ctrl+V pastes: plain text, its line
    // ends made one kind, its control characters dropped.
    void input_method_and_paste()
    {
        Canvas c;
        c.place(QPoint(20, 20));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ñú"));
        QApplication::sendEvent(&c.canvas, &commit);
        c.fake.desktop.clipboard = QStringLiteral("una\r\ndos\tx\x07");
        c.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c.in.typed(), QStringLiteral("ñúuna\ndos x"));
        c.key(Qt::Key_Z, Qt::ControlModifier);  // the paste is one step back
        QCOMPARE(c.in.typed(), QStringLiteral("ñú"));
    }

    // What an input method composes shows in place, underlined, and gives way to what
    // it commits; composing that is never committed leaves nothing behind.
    void input_method_composing()
    {
        Canvas c;
        c.place(QPoint(20, 20));
        c.type(QStringLiteral("ab"));
        c.key(Qt::Key_Left);
        const QImage plain = c.canvas.grab().toImage();
        QInputMethodEvent composing(QStringLiteral("ñ"), {});
        QApplication::sendEvent(&c.canvas, &composing);
        QCOMPARE(c.text().text, QStringLiteral("añb"));  // shown at the caret
        QCOMPARE(c.in.typed(), QStringLiteral("ab"));    // not yet typed
        QVERIFY(c.canvas.grab().toImage() != plain);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("ü"));
        QApplication::sendEvent(&c.canvas, &committed);
        QCOMPARE(c.in.typed(), QStringLiteral("aüb"));
        QCOMPARE(c.text().text, QStringLiteral("aüb"));
        QInputMethodEvent again(QStringLiteral("x"), {});
        QApplication::sendEvent(&c.canvas, &again);
        c.key(Qt::Key_Escape);
        QCOMPARE(c.text().text, QStringLiteral("aüb"));
        c.canvas.undo_last();
        QVERIFY(c.in.strokes().isEmpty());
    }

    // Ctrl+Z inside a text takes back its typing a word at a time and never a mark;
    // once the text ends it is one edit, undone and redone whole. An empty text, or
    // one emptied by typing it again, leaves no mark.
    void undo_inside_and_after()
    {
        Canvas c;
        c.canvas.set_tool(Tool::Rectangle);
        send_drag(&c.canvas, {QPoint(200, 60), QPoint(250, 100)});
        c.place(QPoint(20, 20));
        c.type(QStringLiteral("Hola mundo"));
        c.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c.in.typed(), QStringLiteral("Hola "));
        c.key(Qt::Key_Z, Qt::ControlModifier);
        c.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c.in.typed(), QString());
        QVERIFY(c.canvas.is_typing());
        QCOMPARE(c.in.strokes()[0].tool, Tool::Rectangle);
        c.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c.in.typed(), QStringLiteral("Hola "));
        c.key(Qt::Key_Escape);
        QVERIFY(!c.canvas.is_typing());
        QCOMPARE(c.canvas.stroke_count(), 2);
        QCOMPARE(c.text().text, QStringLiteral("Hola "));

        c.place(QPoint(20, 70));
        c.key(Qt::Key_Escape);  // nothing typed: nothing kept
        QCOMPARE(c.canvas.stroke_count(), 2);
        c.canvas.undo_last();
        QCOMPARE(c.canvas.stroke_count(), 1);
        c.canvas.redo_last();
        QCOMPARE(c.text().text, QStringLiteral("Hola "));

        // Typed in again (a double click with no tool) and emptied: deleted, one edit.
        c.canvas.set_tool(Tool::None);
        const QPoint on = text_box(c.text()).center().toPoint();
        send_mouse(&c.canvas, QEvent::MouseButtonPress, on);
        send_mouse(&c.canvas, QEvent::MouseButtonRelease, on);
        send_mouse(&c.canvas, QEvent::MouseButtonDblClick, on);
        send_mouse(&c.canvas, QEvent::MouseButtonRelease, on);
        QVERIFY(c.canvas.is_typing());
        c.key(Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            c.key(Qt::Key_Backspace);
        c.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(c.canvas.stroke_count(), 1);
        c.canvas.undo_last();
        QCOMPARE(c.text().text, QStringLiteral("Hola "));
        QCOMPARE(c.canvas.stroke_count(), 2);
    }

    // Typed in again, moved, resized with ] and recoloured: each one edit; the mark
    // is found where it is now.
    void edited_after_it_is_placed()
    {
        Canvas c;
        c.place(QPoint(20, 20));
        c.type(QStringLiteral("uno"));
        c.key(Qt::Key_Escape);
        const Mark typed = c.text();
        c.canvas.set_tool(Tool::None);
        const QPoint on = text_box(typed).center().toPoint();
        send_drag(&c.canvas, {on, on + QPoint(40, 30)});
        QCOMPARE(c.text().points[0], typed.points[0] + QPoint(40, 30));
        QVERIFY(c.canvas.resize_text(1));
        QVERIFY(c.text().width > typed.width);
        QVERIFY(c.canvas.recolour_selected(Qt::blue));
        send_mouse(&c.canvas, QEvent::MouseButtonDblClick, on + QPoint(40, 30));
        QVERIFY(c.canvas.is_typing());
        c.key(Qt::Key_End);
        c.type(QStringLiteral(" dos"));
        c.canvas.set_tool(Tool::Pen);  // another tool ends it
        QCOMPARE(c.text().text, QStringLiteral("uno dos"));
        QCOMPARE(c.text().color, QColor(Qt::blue));
        for (const QString& was : {QStringLiteral("uno"), QStringLiteral("uno"), QStringLiteral("uno")}) {
            c.canvas.undo_last();  // the typing, the colour, the size: the move is left
            QCOMPARE(c.text().text, was);
        }
        QCOMPARE(c.text().width, typed.width);
        c.canvas.undo_last();
        QCOMPARE(c.text(), typed);
    }

    // [ and ] make the next text smaller or larger; a new snip starts again at its
    // own scale.
    void next_text_size()
    {
        Canvas c;
        QVERIFY(c.canvas.resize_text(1));
        QVERIFY(c.canvas.resize_text(1));
        c.place(QPoint(20, 20));
        QVERIFY(!c.canvas.resize_text(1));  // while typing, ] is typed
        c.type(QStringLiteral("a"));
        c.key(Qt::Key_Escape);
        // Two steps of a quarter larger from the default, each rounded.
        const int first = text_size(QSize(300, 120), desktop_text_height(c.canvas.devicePixelRatioF()));
        QCOMPARE(c.text().width, int(std::lround(std::lround(first * 1.25) * 1.25)));
        QPixmap bigger(3000, 2000);
        bigger.fill(Qt::white);
        c.canvas.set_snip(bigger);
        c.place(QPoint(100, 20));  // on the picture, which now stands in the canvas's middle
        c.type(QStringLiteral("a"));
        c.key(Qt::Key_Escape);
        QCOMPARE(c.text().width, text_size(QSize(3000, 2000)));
    }

    // A drag sets where the words wrap: the box is as wide as the drag, and a long
    // text takes several lines; a click lets a line run on.
    void wrapping()
    {
        Canvas c;
        c.place(QPoint(120, 10), QPoint(20, 10));  // dragged leftwards
        c.type(QStringLiteral("una frase larga que no cabe"));
        c.key(Qt::Key_Escape);
        const Mark wrapped = c.text();
        QCOMPARE(wrapped.points[0], QPoint(20, 10));
        QCOMPARE(text_wrap_width(wrapped), 100);
        const QRectF box = text_box(wrapped);
        QVERIFY2(box.width() < 100 + 2 * wrapped.width, qPrintable(QString::number(box.width())));
        c.place(QPoint(140, 40));  // beside the wrapped one, which a press would type in
        c.type(QStringLiteral("una frase larga que no cabe"));
        c.key(Qt::Key_Escape);
        QVERIFY(text_box(c.text()).width() > 100);
        QVERIFY(box.height() > 2.5 * text_box(c.text()).height());
        QCOMPARE(text_wrap_width(c.text()), 0);
    }

    // The words in the pen colour inside their box, on a backing that reads, and the
    // flattened picture the canvas's at scale 1; other words, other pixels.
    void pixels_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<QColor>("backing");
        QTest::newRow("navy on white") << QColor(Qt::white) << PEN_COLOR << QColor(Qt::white);
        QTest::newRow("navy on black") << QColor(Qt::black) << PEN_COLOR << QColor(Qt::white);
        QTest::newRow("yellow on white") << QColor(Qt::white) << QColor(Qt::yellow) << QColor(Qt::black);
    }
    void pixels()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, pen);
        QFETCH(QColor, backing);
        Canvas c(fill);
        c.canvas.set_pen_color(pen);
        c.place(QPoint(30, 30));
        c.type(QStringLiteral("Hola, ¿qué tal? ñ"));
        c.key(Qt::Key_Escape);
        const QImage flat = c.flat();
        QCOMPARE(c.canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32), flat);
        const QRect box = text_box(c.text()).toAlignedRect();
        QVERIFY(pixels_near(flat, pen.rgb(), box) > 100);
        // The backing lets a trace of the picture through: within a tenth of its colour.
        QVERIFY(pixels_near(flat, backing.rgb(), box, 100) > box.width() * box.height() / 2);
        QCOMPARE(pixels_near(flat, pen.rgb(), flat.rect()), pixels_near(flat, pen.rgb(), box));
        QCOMPARE(flat.pixel(box.left() - 2, box.top() - 2), fill.rgb());

        c.canvas.undo_last();
        c.place(QPoint(30, 30));
        c.type(QStringLiteral("Hola, ¿qué tal? n"));
        c.key(Qt::Key_Escape);
        QVERIFY(c.flat() != flat);
    }

    // While a text is open every key is its own: the window's shortcuts and the tool
    // letters type or edit it, and the marks before it stay.
    void window_keys_belong_to_the_text_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Ctrl+Z: its own typing") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "ab";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "ab";
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "ab";
        QTest::newRow("R, a tool's letter") << int(Qt::Key_R) << 0 << "abr";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "ab";
    }
    void window_keys_belong_to_the_text()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        SnippedWindow s(QSize(400, 200));
        AnnotationCanvas& canvas = s.in.canvas();
        QVERIFY(type_ab(s));
        QTest::keyClick(&canvas, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(s.in.canvas_state().typed(), typed);
        QVERIFY(canvas.is_typing());
        QCOMPARE(s.in.canvas_state().tool(), Tool::Text);
        QVERIFY(!s.window.isMinimized());
        QCOMPARE(s.fake.desktop.save_calls.size(), 0);
        QVERIFY(s.title() != QStringLiteral("¡Copiado!"));
        QCOMPARE(s.strokes(), 2);  // the first stroke, and the text being typed
    }

    // A click on a button of the window is a click outside the text: it ends it, and
    // the button does its own work after (Undo takes back the text just ended);
    // another window coming up (a dialog) leaves it open.
    void a_button_ends_the_text()
    {
        SnippedWindow s(QSize(400, 200));
        AnnotationCanvas& canvas = s.in.canvas();
        QVERIFY(type_ab(s));
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&canvas, &away);
        QVERIFY(canvas.is_typing());
        QTest::mouseClick(s.in.toolbar().btn_undo, Qt::LeftButton);
        QVERIFY(!canvas.is_typing());
        QCOMPARE(s.strokes(), 1);
        QTest::mouseClick(s.in.toolbar().btn_undo, Qt::LeftButton);
        QCOMPARE(s.strokes(), 0);
    }
};

QTEST_MAIN(TestText)
#include "tst_text.moc"
