#include "app/main_window.h"
#include "support/fake_desktop.h"
#include "widgets/flat_controls.h"
#include "widgets/title_bar.h"

#include <QAbstractItemView>
#include <QLabel>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void items_and_initial_states()
    {
        FakeDesktopScope fake;
        MainWindow window;
        QStringList modes;
        for (int i = 0; i < window.combo_mode->count(); ++i)
            modes << window.combo_mode->itemText(i);
        QCOMPARE(modes, (QStringList{"▭  Rectangular", "✎  Forma libre", "◫  Ventana",
                                     "⬜  Pantalla completa"}));
        QCOMPARE(window.combo_delay->count(), 11);
        QCOMPARE(window.combo_delay->itemText(0), QStringLiteral("Sin retardo"));
        QCOMPARE(window.combo_delay->itemText(1), QStringLiteral("1 seg"));
        QCOMPARE(window.combo_delay->itemText(10), QStringLiteral("10 seg"));
        QCOMPARE(window.combo_mode->currentIndex(), 0);
        QCOMPARE(window.combo_delay->currentIndex(), 0);
        QCOMPARE(window._snip_mode, 0);
        QCOMPARE(window.btn_new->size(), QSize(41, 32));
        QCOMPARE(window.btn_color->size(), QSize(23, 23));
        QCOMPARE(window.btn_color->styleSheet(),
                 QStringLiteral("QPushButton { background: #0d2b52; border: 1px solid #D0D8E0; "
                                "border-radius: 4px; }QPushButton:hover { border: 1px solid "
                                "#0D2B52; }"));
        for (QPushButton* b : {(QPushButton*)window.btn_copy, (QPushButton*)window.btn_save,
                               (QPushButton*)window.btn_email, (QPushButton*)window.btn_print})
            QVERIFY(!b->isEnabled());
        QVERIFY(window.btn_undo->isEnabled());
        QVERIFY(window.btn_clear->isEnabled());
        QCOMPARE(window.btn_email->icon_text, QStringLiteral("\u2709"));
        QCOMPARE(window.btn_print->toolTip(), QStringLiteral("Imprimir"));

        // Left-to-right order of the row's widgets.
        auto* layout = qobject_cast<QHBoxLayout*>(window.toolbar_row->layout());
        QVector<QWidget*> order;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget())
                order << w;
        QCOMPARE(order.size(), 16);
        QCOMPARE(order[0], window.btn_new);
        QCOMPARE(order[2], window.combo_mode);
        QCOMPARE(order[5], window.btn_pen);
        QCOMPARE(order[8], window.btn_color);
        QCOMPARE(order[10], window.btn_undo);
        QCOMPARE(order[15], window.btn_print);
    }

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
        window.resize(width, 78);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.toolbar_row->width(), width);
        QCOMPARE(window.btn_print->geometry().right(), width - 7 - 1);
    }

    void dropdowns_leave_shortcuts_working()
    {
        FakeDesktopScope fake;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTest::mouseClick(window.combo_delay, Qt::LeftButton);
        QTest::keyClick(window.combo_delay->view(), Qt::Key_Escape);  // close the list
        QVERIFY(!window.combo_delay->hasFocus());
        QPixmap snip(20, 20);
        snip.fill(Qt::red);
        window._on_snip_taken(snip);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window.title_bar->title_label->text(), QStringLiteral("¡Copiado!"));
    }

    void choosing_current_mode_does_nothing()
    {
        FakeDesktopScope fake;
        MainWindow window;
        window.show();
        QSignalSpy spy(window.combo_mode, SIGNAL(currentIndexChanged(int)));
        window.combo_mode->setCurrentIndex(0);
        QCOMPARE(spy.count(), 0);
        window.combo_mode->setCurrentIndex(1);
        QCOMPARE(window._snip_mode, 1);
        QVERIFY(!window.isMinimized());  // only full screen starts a capture at once
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
