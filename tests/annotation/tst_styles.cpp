// The style of marks: the band's choices reaching the next mark or the one picked
// up (as one edit), and what is kept of them between runs.
#include "annotation/annotation_canvas.h"
#include "annotation/mark_geometry.h"
#include "annotation/tool_styles.h"
#include "common/theme.h"
#include "support/snipped_window.h"
#include "support/widget_events.h"
#include "widgets/style_band.h"
#include "widgets/toolbar_row.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The control of band of kind and value, clicked.
bool click_band(StyleBand& band, StyleBand::Kind kind, int value)
{
    band.set_open(true);  // as the pointer over its pill does
    for (const StyleBand::Item& item : band.items())
        if (item.kind == kind && item.value == value) {
            QTest::mouseClick(&band, Qt::LeftButton, Qt::NoModifier, item.rect.center());
            return true;
        }
    return false;
}

}  // namespace

class TestStyles : public QObject {
    Q_OBJECT
private slots:
    // The band offers what the chosen tool takes, and its choices shape the next
    // mark; on a picked-up mark they are one edit each, undone in order; the palette
    // recolours it; the choices outlive the window in the settings file.
    void band_shapes_marks()
    {
        QTemporaryDir dir;
        SnippedWindow s(QSize(400, 300));
        s.fake.desktop.settings_path = dir.filePath("velquin/velquin.conf");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        AnnotationCanvas& canvas = s.in.canvas();
        StyleBand* band = s.window.findChild<StyleBand*>();
        QVERIFY(band && !band->isVisible());
        QTest::keyClick(&s.window, Qt::Key_R);
        QVERIFY(band->isVisible());
        QVERIFY(!band->is_open() && band->width() == StyleBand::PILL);  // at rest it hides little
        QTest::mouseClick(band, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(band->is_open() && band->width() > 300);
        QVERIFY(click_band(*band, StyleBand::Kind::Width, 2));
        QVERIFY(click_band(*band, StyleBand::Kind::Fill, int(Fill::Highlight)));
        QVERIFY(click_band(*band, StyleBand::Kind::Colour, 4));
        QVERIFY(!click_band(*band, StyleBand::Kind::Size, 0));  // a box has no type size
        const QPoint centre = canvas.rect().center();
        send_drag(&canvas, {centre, centre + QPoint(60, 40)});
        const Mark box = s.in.canvas_state().strokes().last();
        QCOMPARE(box.width, 2 * shape_width(QSize(400, 300)));
        QCOMPARE(box.fill, Fill::Highlight);
        QCOMPARE(box.color, QColor(MARK_PALETTE[4]));

        // Picked up: each choice one edit.
        QTest::keyClick(&s.window, Qt::Key_Escape);
        send_drag(&canvas, {centre + QPoint(30, 20)});
        QVERIFY(canvas.has_selection());
        QCOMPARE(canvas.shown_style().width_level, 2);
        QVERIFY(click_band(*band, StyleBand::Kind::Width, 0));
        QVERIFY(click_band(*band, StyleBand::Kind::Fill, int(Fill::Solid)));
        QVERIFY(click_band(*band, StyleBand::Kind::Colour, 1));
        const Mark restyled = s.in.canvas_state().strokes().last();
        QVERIFY(restyled.width < box.width);
        QCOMPARE(restyled.fill, Fill::Solid);
        QCOMPARE(restyled.color, QColor(MARK_PALETTE[1]));
        for (int i = 0; i < 3; ++i)
            canvas.undo_last();
        QCOMPARE(s.in.canvas_state().strokes().last(), box);

        // Kept: a new window starts with them.
        QCOMPARE(load_tool_styles(s.fake.desktop.settings_path).of(Tool::Rectangle).width_level, 2);
        MainWindow again;
        QCOMPARE(MainWindowTestAccess{again}.canvas().styles().of(Tool::Rectangle).fill, Fill::Highlight);
        QCOMPARE(MainWindowTestAccess{again}.pen_color(), PEN_COLOR);  // the pen starts navy
    }

    // A settings file that cannot be read or written gives the defaults, never a
    // crash; values out of range are left at theirs.
    void unreadable_settings_give_the_defaults_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readable");
        QTest::newRow("garbage") << QByteArray("\\x00\\xff[[[\n=\n") << true;
        QTest::newRow("out of range") << QByteArray("[style]\nrectangle\\width=9\nrectangle\\fill=-1\n") << true;
        QTest::newRow("no read permission") << QByteArray("[style]\nrectangle\\width=2\n") << false;
    }
    void unreadable_settings_give_the_defaults()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath("velquin.conf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        if (!readable)
            file.setPermissions(QFileDevice::Permissions());
        const ToolStyles styles = load_tool_styles(path);
        if (!readable && QFileInfo(path).isReadable())
            QSKIP("root reads every file");
        QCOMPARE(styles.of(Tool::Rectangle), ToolStyle());
        // A folder where the file should be: it cannot be written.
        QVERIFY(QDir(dir.path()).mkpath("blocked/velquin.conf"));
        QVERIFY(!save_tool_styles(styles, dir.filePath("blocked/velquin.conf")));
    }
};

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
