#include "annotation/annotation_canvas.h"
#include "app/main_window.h"
#include "support/fake_desktop.h"
#include "widgets/flat_controls.h"

#include <QtTest>

class TestAnnotationControls : public QObject {
    Q_OBJECT
private slots:
    void undo_and_clear_follow_strokes()
    {
        FakeDesktopScope fake;
        MainWindow window;
        // At start: both enabled; Undo does nothing, Clear disables both.
        QVERIFY(window.btn_undo->isEnabled());
        window.btn_undo->click();
        QVERIFY(window.btn_undo->isEnabled());
        window.btn_clear->click();
        QVERIFY(!window.btn_undo->isEnabled() && !window.btn_clear->isEnabled());

        QPixmap snip(100, 50);
        snip.fill(Qt::white);
        window._on_snip_taken(snip);
        window.canvas->_annotations.append(
            {AnnotationCanvas::TOOL_PEN, Qt::red, 3, {QPoint(1, 1), QPoint(5, 5)}});
        emit window.canvas->annotation_changed();
        QVERIFY(window.btn_undo->isEnabled() && window.btn_clear->isEnabled());

        // A new snip drops the strokes silently: both stay enabled, Undo does nothing.
        window._on_snip_taken(snip);
        QVERIFY(window.btn_undo->isEnabled() && window.btn_clear->isEnabled());
        window._undo();
        QVERIFY(window.btn_undo->isEnabled());
        window._clear_annotations();
        QVERIFY(!window.btn_undo->isEnabled() && !window.btn_clear->isEnabled());
    }

    void tool_buttons_show_the_tool()
    {
        FakeDesktopScope fake;
        MainWindow window;
        window.btn_highlighter->click();
        QCOMPARE(window.canvas->_current_tool, AnnotationCanvas::TOOL_HIGHLIGHTER);
        QVERIFY(window.btn_highlighter->selected && !window.btn_pen->selected);
        window.btn_highlighter->click();  // no toggling off
        QVERIFY(window.btn_highlighter->selected);
        window.btn_eraser->click();
        QVERIFY(window.btn_eraser->selected && !window.btn_highlighter->selected);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.canvas->_current_tool, AnnotationCanvas::TOOL_NONE);
        QVERIFY(!window.btn_eraser->selected);
        QCOMPARE(window.canvas->cursor().shape(), Qt::ArrowCursor);
    }

    void colour_dialog()
    {
        FakeDesktopScope fake;
        MainWindow window;
        const QString before = window.btn_color->styleSheet();
        window.btn_color->click();  // cancelled
        QCOMPARE(fake.desktop.color_calls, QStringList{"Seleccionar color del lápiz"});
        QCOMPARE(window._pen_color, QColor(13, 43, 82));
        QCOMPARE(window.btn_color->styleSheet(), before);

        fake.desktop.color_answer = QColor(0xAB, 0xCD, 0xEF);
        window.btn_color->click();
        QCOMPARE(window._pen_color, QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(window.canvas->_pen_color, QColor(0xAB, 0xCD, 0xEF));
        QVERIFY(window.btn_color->styleSheet().contains(QStringLiteral("background: #abcdef;")));
    }
};

QTEST_MAIN(TestAnnotationControls)
#include "tst_annotation_controls.moc"
