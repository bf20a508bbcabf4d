/*
 * Checks the main window's toolbar row: its starting contents and layout, its behaviour on
 * resizing, and how its dropdowns share the keyboard with the window's shortcuts. Tests build
 * their own widgets, so no state passes between them and they can run in any order. Those needing
 * a whole window put it under a fake desktop and reach its private parts through the access
 * structs, while the font test makes do with a bare row. Effects are read from outside, through
 * the title text, recorded save calls, the stroke count and the minimized state.
 */
#include "support/snipped_window.h"
#include "support/test_access.h"
#include "widgets/flat_controls.h"
#include "widgets/title_bar.h"
#include "widgets/toolbar_row.h"

#include <QAbstractItemView>
#include <QLabel>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    // Pins down the row as first built, before any snip is taken. Texts, sizes and positions are
    // compared literally, so a deliberate change to the toolbar has to be repeated here.
    void items_and_initial_states()
    {
        // Declared before the window so that it is destroyed after it: the fake desktop is in
        // place for the window's whole life.
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        ToolbarRow& bar = in.toolbar();
        QStringList modes;
        for (int i = 0; i < bar.combo_mode->count(); ++i)
            modes << bar.combo_mode->itemText(i);
        QCOMPARE(modes, (QStringList{"▭  Rectangular", "✎  Forma libre", "◫  Ventana",
                                     "⬜  Pantalla completa"}));
        // Index and seconds coincide: entry 0 means no delay and entry 10 ten seconds, which makes
        // eleven. Only the first two and the last texts are checked.
        QCOMPARE(bar.combo_delay->count(), 11);
        QCOMPARE(bar.combo_delay->itemText(0), QStringLiteral("Sin retardo"));
        QCOMPARE(bar.combo_delay->itemText(1), QStringLiteral("1 seg"));
        QCOMPARE(bar.combo_delay->itemText(10), QStringLiteral("10 seg"));
        QCOMPARE(bar.combo_mode->currentIndex(), 0);
        QCOMPARE(bar.combo_delay->currentIndex(), 0);
        QCOMPARE(in.snip_mode(), SnipMode::Rectangular);
        QCOMPARE(bar.btn_new->size(), QSize(41, 32));
        QCOMPARE(bar.btn_color->size(), QSize(23, 23));
        // The whole string is compared, so even a change of spacing or property order in the style
        // sheet fails here.
        QCOMPARE(bar.btn_color->styleSheet(),
                 QStringLiteral("QPushButton { background: #0d2b52; border: 1px solid #D0D8E0; "
                                "border-radius: 4px; }QPushButton:hover { border: 1px solid "
                                "#0D2B52; }"));
        // The casts give the list one element type. These four start disabled as there is no
        // picture yet, whereas undo and clear are enabled from the start.
        for (QPushButton* b : {(QPushButton*)bar.btn_copy, (QPushButton*)bar.btn_save,
                               (QPushButton*)bar.btn_email, (QPushButton*)bar.btn_print})
            QVERIFY(!b->isEnabled());
        QVERIFY(bar.btn_undo->isEnabled());
        QVERIFY(bar.btn_clear->isEnabled());
        QCOMPARE(bar.btn_email->icon_text, QStringLiteral("\u2709"));
        QCOMPARE(bar.btn_print->toolTip(), QStringLiteral("Imprimir"));

        // Left-to-right order of the row's widgets.
        auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
        // Spacers and nested layouts have no widget and are skipped, so the indexes below count
        // widgets only and don't shift when stretch or spacing is added.
        QVector<QWidget*> order;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget())
                order << w;
        QCOMPARE(order.size(), 19);
        QCOMPARE(order[0], bar.btn_new);
        QCOMPARE(order[2], bar.combo_mode);
        QCOMPARE(order[5], bar.btn_pen);
        QCOMPARE(order[8], bar.btn_color);
        QCOMPARE(order[10], bar.btn_undo);
        QCOMPARE(order[13], bar.btn_shapes);
        QCOMPARE(order[14], bar.btn_cover);
        QCOMPARE(order[18], bar.btn_print);
        QCOMPARE(bar.btn_shapes->size(), QSize(35, 32));
        QCOMPARE(bar.btn_cover->size(), QSize(35, 32));
        QCOMPARE(bar.btn_shapes->toolTip(), QStringLiteral("Formas"));
        QCOMPARE(bar.btn_cover->toolTip(), QStringLiteral("Tapar: oculta para siempre"));
    }

    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // for each row.
    void output_buttons_stay_right_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("805") << 805;
        QTest::newRow("1400") << 1400;
    }
    void output_buttons_stay_right()
    {
        QFETCH(int, width);
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        ToolbarRow& bar = in.toolbar();
        window.resize(width, 78);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A resize may reach the row only after events are processed, so this polls until the
        // width has arrived before the geometry is read.
        QTRY_COMPARE(bar.width(), width);
        // QRect::right() is left + width - 1, hence the extra 1 beside the 7 px margin: at width
        // 805 the button's last pixel column is 797, at 1400 it is 1392.
        QCOMPARE(bar.btn_print->geometry().right(), width - 7 - 1);
    }

    // Opening and dismissing a dropdown with the mouse must not leave it holding the focus, and
    // Ctrl+C must still copy afterwards.
    void dropdowns_leave_shortcuts_working()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        ToolbarRow& bar = in.toolbar();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTest::mouseClick(bar.combo_delay, Qt::LeftButton);
        // Escape goes to the popup's list view, which has the keyboard while the list is open.
        QTest::keyClick(bar.combo_delay->view(), Qt::Key_Escape);  // close the list
        QVERIFY(!bar.combo_delay->hasFocus());
        QPixmap snip(20, 20);
        snip.fill(Qt::red);
        window._on_snip_taken(snip);
        // With the dropdown unfocused there may be no focus widget at all; the key then goes to
        // the window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(in.title_bar().title_label->text(), QStringLiteral("¡Copiado!"));
    }

    void window_keys_work_from_a_focused_dropdown_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "copy";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "save";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << "undo";
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "capture";
    }
    void window_keys_work_from_a_focused_dropdown()
    {
        QFETCH(int, key);
        QFETCH(QString, effect);
        // Starts with a snip and one stroke, so copy and save have a picture and undo has
        // something to remove.
        SnippedWindow s;
        s.window.show();
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        ToolbarRow& bar = s.in.toolbar();
        // Focus is set directly because a mouse click, as the test above shows, doesn't leave it
        // on the dropdown.
        bar.combo_delay->setFocus(Qt::TabFocusReason);  // as Tab leaves it
        QVERIFY(bar.combo_delay->hasFocus());
        QTest::keyClick(bar.combo_delay, Qt::Key(key), Qt::ControlModifier);
        // All four effects are checked for each key, so a shortcut must do its own work and none
        // of the others': Ctrl+Z leaves 0 strokes, no copied title, no save call and the window
        // not minimized.
        QCOMPARE(s.title() == QStringLiteral("¡Copiado!"), effect == "copy");
        QCOMPARE(s.fake.desktop.save_calls.size(), effect == "save" ? 1 : 0);
        QCOMPARE(s.strokes(), effect == "undo" ? 0 : 1);
        QCOMPARE(s.window.isMinimized(), effect == "capture");
        QCOMPARE(bar.combo_delay->currentIndex(), 0);  // not taken as type-ahead
    }

    void choosing_current_mode_does_nothing()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        ToolbarRow& bar = in.toolbar();
        window.show();
        // The string form names the int signature explicitly, which stays unambiguous where the
        // signal is overloaded.
        QSignalSpy spy(bar.combo_mode, SIGNAL(currentIndexChanged(int)));
        // Index 0 is already current, so the combo box emits nothing; moving to 1 then proves that
        // a real change does reach the window's mode.
        bar.combo_mode->setCurrentIndex(0);
        QCOMPARE(spy.count(), 0);
        bar.combo_mode->setCurrentIndex(1);
        QCOMPARE(in.snip_mode(), SnipMode::Freeform);
        QVERIFY(!window.isMinimized());  // only full screen starts a capture at once
    }

    // Every mode's name fits the mode box's fixed width whole; the short ones keep
    // their 10 pt.
    void mode_names_fit_the_box()
    {
        ToolbarRow row;
        FlatDropdown* combo = row.combo_mode;
        QCOMPARE(combo->width(), 161);
        // Guards the literal 161 used next: if the box's width changes, this fails before the room
        // is worked out wrongly. The room comes to 131 px.
        const int room = 161 - 7 - 23;  // the painted text's area
        const QFont base("Segoe UI", 10);
        for (int i = 0; i < combo->count(); ++i) {
            const QString name = combo->itemText(i);
            // Each name is fitted from the same 10 pt base, so one shrunk for a long name doesn't
            // carry over to the next.
            const QFont font = font_to_fit(base, name, room);
            QVERIFY2(QFontMetrics(font).horizontalAdvance(name) <= room, qPrintable(name));
        }
        QCOMPARE(font_to_fit(base, combo->itemText(0), room).pointSizeF(), 10.0);
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
