#include "annotation/annotation_canvas.h"
#include "annotation/annotation_controls.h"
#include "app/keys_sheet.h"
#include "support/snipped_window.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

#include <QMenu>
#include <QtTest>

class TestAnnotationControls : public QObject {
    Q_OBJECT
private slots:
    void undo_and_clear_follow_strokes()
    {
        FakeDesktopScope fake;
        MainWindow window;
        ToolbarRow& bar = MainWindowTestAccess{window}.toolbar();
        // At start: both enabled; Undo does nothing, Clear disables both.
        QVERIFY(bar.btn_undo->isEnabled());
        bar.btn_undo->click();
        QVERIFY(bar.btn_undo->isEnabled());
        bar.btn_clear->click();
        QVERIFY(!bar.btn_undo->isEnabled() && !bar.btn_clear->isEnabled());

        QPixmap snip(100, 50);
        snip.fill(Qt::white);
        window._on_snip_taken(snip);
        // The clear above left both buttons off; with a snip and one stroke both must be on again.
        // The stroke goes straight into the canvas state, with no mouse events involved.
        MainWindowTestAccess{window}.canvas_state().add_stroke(
            {AnnotationCanvas::TOOL_PEN, Qt::red, 3, {QPoint(1, 1), QPoint(5, 5)}});
        QVERIFY(bar.btn_undo->isEnabled() && bar.btn_clear->isEnabled());

        // A new snip drops the strokes silently: both stay enabled, Undo does nothing.
        window._on_snip_taken(snip);
        QVERIFY(bar.btn_undo->isEnabled() && bar.btn_clear->isEnabled());
        window._undo();
        QVERIFY(bar.btn_undo->isEnabled());
        // Clearing switches both buttons off even though the new snip has no strokes, just as it
        // did at the start.
        window._clear_annotations();
        QVERIFY(!bar.btn_undo->isEnabled() && !bar.btn_clear->isEnabled());
    }

    void tool_buttons_show_the_tool()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        ToolbarRow& bar = in.toolbar();
        bar.btn_highlighter->click();
        QCOMPARE(in.canvas_state().tool(), AnnotationCanvas::TOOL_HIGHLIGHTER);
        // Both flags are checked, because choosing a tool must also unmark the one before it.
        QVERIFY(bar.btn_highlighter->selected && !bar.btn_pen->selected);
        bar.btn_highlighter->click();  // no toggling off
        QVERIFY(bar.btn_highlighter->selected);
        bar.btn_eraser->click();
        QVERIFY(bar.btn_eraser->selected && !bar.btn_highlighter->selected);
        // Escape is sent to the window, not to a button, and must undo the whole choice: the tool,
        // the button's mark and the canvas cursor.
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(in.canvas_state().tool(), AnnotationCanvas::TOOL_NONE);
        QVERIFY(!bar.btn_eraser->selected);
        QCOMPARE(in.canvas().cursor().shape(), Qt::ArrowCursor);
    }

    void colour_dialog()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        QPushButton* swatch = in.toolbar().btn_color;
        const QString before = swatch->styleSheet();
        swatch->click();  // cancelled
        // Compares the whole list, so it proves that exactly one dialog was opened and under which
        // title. No answer has been set yet, which the fake treats as cancelling: colour and
        // swatch must stay as they were.
        QCOMPARE(fake.desktop.color_calls, QStringList{"Seleccionar color del lápiz"});
        QCOMPARE(in.pen_color(), PEN_COLOR);
        QCOMPARE(swatch->styleSheet(), before);

        fake.desktop.color_answer = QColor(0xAB, 0xCD, 0xEF);
        swatch->click();
        // The colour has to reach three places: the window, the canvas state that new strokes use,
        // and the swatch's style sheet.
        QCOMPARE(in.pen_color(), QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(in.canvas_state().pen_color(), QColor(0xAB, 0xCD, 0xEF));
        QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #abcdef;")));
        QCOMPARE(swatch->styleSheet(), color_swatch_style(QColor(0xAB, 0xCD, 0xEF)));
    }

    void tool_keys_and_the_shapes_menu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QString>("glyph");  // what btn_shapes shows after
        QTest::newRow("F") << int(Qt::Key_F) << Tool::Arrow << "arrow";
        QTest::newRow("L") << int(Qt::Key_L) << Tool::Line << "line";
        QTest::newRow("R") << int(Qt::Key_R) << Tool::Rectangle << "rectangle";
        QTest::newRow("E") << int(Qt::Key_E) << Tool::Ellipse << "ellipse";
        QTest::newRow("X") << int(Qt::Key_X) << Tool::Cover << "arrow";
        QTest::newRow("N") << int(Qt::Key_N) << Tool::Number << "number";
        QTest::newRow("T") << int(Qt::Key_T) << Tool::Text << "text";
    }
    void tool_keys_and_the_shapes_menu()
    {
        QFETCH(int, key);
        QFETCH(Tool, tool);
        QFETCH(QString, glyph);
        SnippedWindow s;
        ToolbarRow& bar = s.in.toolbar();
        bar.btn_pen->click();
        QTest::keyClick(&s.window, Qt::Key(key));
        QCOMPARE(s.in.canvas_state().tool(), tool);
        QCOMPARE(bar.btn_shapes->selected, tool != Tool::Cover);
        QCOMPARE(bar.btn_cover->selected, tool == Tool::Cover);
        QCOMPARE(bar.btn_shapes->tool_type, glyph);
        QVERIFY(!bar.btn_pen->selected && !bar.btn_highlighter->selected && !bar.btn_eraser->selected);
        // The menu offers the shapes, each with its name, its glyph and its key, then
        // re-framing with its key.
        const QList<QAction*> items = bar.shapes_menu->actions();
        const QVector<Tool> shapes = shape_tools();
        QCOMPARE(items.size(), shapes.size() + 2);
        QVERIFY(items[shapes.size()]->isSeparator());
        QCOMPARE(items.last()->text() + " " + items.last()->shortcut().toString(), QStringLiteral("Reencuadrar C"));
        for (int i = 0; i < shapes.size(); ++i) {
            QCOMPARE(items[i]->text(), tool_label(shapes[i]));
            QCOMPARE(items[i]->shortcut().toString(), tool_key_text(shapes[i]));
            QVERIFY(!items[i]->icon().isNull());
        }
        QVERIFY(shapes.contains(tool) == (tool != Tool::Cover));
        items[shapes.indexOf(Tool::Line)]->trigger();
        QCOMPARE(s.in.canvas_state().tool(), Tool::Line);
        QVERIFY(bar.btn_shapes->selected && !bar.btn_cover->selected);
    }

    void tool_keys_need_a_snip()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        QTest::keyClick(&window, Qt::Key_R);
        // The same key picks the rectangle in the test above, where a snip exists; here it must do
        // nothing.
        QCOMPARE(in.canvas_state().tool(), Tool::None);
    }

    void delete_and_redo_keys()
    {
        SnippedWindow s;  // a 40 x 30 snip with a pen stroke
        // Removes the fixture's own stroke, so the rectangle added next is the only one and has
        // index 0.
        s.in.canvas_state().strokes().clear();
        s.in.canvas_state().add_stroke({Tool::Rectangle, Qt::red, 3, {QPoint(5, 5), QPoint(30, 25)}});
        s.window.show();
        s.window.activateWindow();
        // The test goes on only once the window is active, so that the key presses find it ready
        // to take them.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        // selected() gives write access to the index of the picked-up stroke, which spares the
        // test a mouse click on the shape.
        s.in.canvas_state().selected() = 0;
        QTest::keyClick(&s.window, Qt::Key_Delete);
        QCOMPARE(s.strokes(), 0);
        QVERIFY(s.in.toolbar().btn_undo->isEnabled());  // the deletion can be undone
        QVERIFY(!s.in.toolbar().btn_clear->isEnabled());
        QTest::keyClick(&s.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.strokes(), 1);
        QTest::keyClick(&s.window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.strokes(), 0);
        // The stroke count runs 0 after Delete, 1 after Ctrl+Z, 0 after Ctrl+Y, 1 after this
        // Ctrl+Z and 0 after Ctrl+Shift+Z, so both redo shortcuts are covered.
        QTest::keyClick(&s.window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&s.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.strokes(), 0);
    }

    void right_click_menu()
    {
        SnippedWindow s;
        AnnotationCanvas& canvas = s.in.canvas();
        QMenu menu;
        Tool chosen = Tool::None;
        bool keys_shown = false;
        fill_canvas_menu(menu, canvas, [&](Tool tool) { chosen = tool; }, [&]() { keys_shown = true; });
        QStringList texts, expected;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                texts << action->text() + (action->isEnabled() ? "" : " (off)") +
                             (action->shortcut().isEmpty() ? "" : " " + action->shortcut().toString());
        for (const ToolPresentation& row : tool_presentations())
            expected << tool_label(row.tool) + (row.key ? " " + tool_key_text(row.tool) : "");
        expected << "Deshacer"
                 << "Rehacer (off)"
                 << "Eliminar (off)"
                 << "Reencuadrar C"
                 << "Atajos de teclado F1";
        QCOMPARE(texts, expected);
        menu.actions().last()->trigger();
        QVERIFY(keys_shown);
        int cover = 0;
        while (tool_presentations()[cover].tool != Tool::Cover)
            ++cover;
        menu.actions()[cover]->trigger();
        QCOMPARE(chosen, Tool::Cover);
        menu.actions()[tool_presentations().size() + 1]->trigger();  // Deshacer, after the separator
        QCOMPARE(s.strokes(), 0);
    }

    // F1 opens one sheet of keys, which names every tool's letter; a second F1 brings
    // the same sheet back rather than another.
    void keys_sheet()
    {
        SnippedWindow s;
        s.window.show();
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QTest::keyClick(&s.window, Qt::Key_F1);
        QTest::keyClick(&s.window, Qt::Key_F1);
        const QList<KeysSheet*> sheets = s.window.findChildren<KeysSheet*>();
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets[0]->isVisible());
        QCOMPARE(sheets[0]->windowTitle(), QStringLiteral("Atajos de teclado"));
        QStringList keys;
        for (const KeyLine& line : key_lines())
            keys << line.keys;
        for (const ToolPresentation& row : tool_presentations())
            QVERIFY(!row.key || keys.contains(tool_key_text(row.tool)));
        QVERIFY(keys.contains("F1") && keys.contains("Ctrl+1"));
    }

    // A colour chosen while a shape is picked up goes to the shape too, as one edit.
    void colour_recolours_the_selected_shape()
    {
        SnippedWindow s;
        s.in.canvas_state().add_stroke({Tool::Ellipse, PEN_COLOR, 3, {QPoint(5, 5), QPoint(30, 25)}});
        // Index 1 is the ellipse just added; index 0 is the fixture's red pen stroke, which must
        // keep its colour.
        s.in.canvas_state().selected() = 1;
        s.fake.desktop.color_answer = QColor(0xAB, 0xCD, 0xEF);
        s.in.toolbar().btn_color->click();
        QCOMPARE(s.in.canvas_state().strokes()[1].color, QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(s.in.canvas_state().strokes()[0].color, QColor(Qt::red));
        // One undo brings the old colour back while the ellipse itself stays, so the recolouring
        // is a step of its own, separate from adding the shape.
        s.window._undo();
        QCOMPARE(s.in.canvas_state().strokes()[1].color, PEN_COLOR);
    }
};

// Supplies main() with the application object that widgets need and runs each private slot as a
// test; the slot ending in _data only feeds rows to its namesake. The include after it is needed
// because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestAnnotationControls)
#include "tst_annotation_controls.moc"
