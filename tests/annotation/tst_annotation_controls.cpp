#include "annotation/annotation_canvas.h"
#include "annotation/annotation_controls.h"
#include "support/snipped_window.h"
#include "widgets/flat_controls.h"
#include "widgets/toolbar_row.h"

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
        MainWindowTestAccess{window}.canvas_state().add_stroke(
            {AnnotationCanvas::TOOL_PEN, Qt::red, 3, {QPoint(1, 1), QPoint(5, 5)}});
        QVERIFY(bar.btn_undo->isEnabled() && bar.btn_clear->isEnabled());

        // A new snip drops the strokes silently: both stay enabled, Undo does nothing.
        window._on_snip_taken(snip);
        QVERIFY(bar.btn_undo->isEnabled() && bar.btn_clear->isEnabled());
        window._undo();
        QVERIFY(bar.btn_undo->isEnabled());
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
        QVERIFY(bar.btn_highlighter->selected && !bar.btn_pen->selected);
        bar.btn_highlighter->click();  // no toggling off
        QVERIFY(bar.btn_highlighter->selected);
        bar.btn_eraser->click();
        QVERIFY(bar.btn_eraser->selected && !bar.btn_highlighter->selected);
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
        QCOMPARE(fake.desktop.color_calls, QStringList{"Seleccionar color del lápiz"});
        QCOMPARE(in.pen_color(), PEN_COLOR);
        QCOMPARE(swatch->styleSheet(), before);

        fake.desktop.color_answer = QColor(0xAB, 0xCD, 0xEF);
        swatch->click();
        QCOMPARE(in.pen_color(), QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(in.canvas_state().pen_color(), QColor(0xAB, 0xCD, 0xEF));
        QVERIFY(swatch->styleSheet().contains(QStringLiteral("background: #abcdef;")));
        QCOMPARE(swatch->styleSheet(), color_swatch_style(QColor(0xAB, 0xCD, 0xEF)));
    }
};

QTEST_MAIN(TestAnnotationControls)
#include "tst_annotation_controls.moc"
