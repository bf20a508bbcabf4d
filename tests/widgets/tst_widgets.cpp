#include "common/theme.h"
#include "support/fake_desktop.h"
#include "support/test_access.h"
#include "widgets/flat_controls.h"
#include "widgets/output_glyphs.h"
#include "widgets/title_bar.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {
QColor pixel(QWidget* w, int x, int y)
{
    return QColor(w->grab().toImage().pixel(x, y));
}
// Converting to one format without alpha lets two grabs be compared with == and gives plain RGB
// values to test.
QImage image_of(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
// Delivers the event synchronously without moving the real pointer, so the widget has handled it
// before the next grab.
void enter(QWidget* w)
{
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}
void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}
}  // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void title_bar_gradient_and_buttons()
    {
        // Declared before the window so that it is destroyed after it.
        FakeDesktopScope fake;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CustomTitleBar* bar = &MainWindowTestAccess{window}.title_bar();
        QCOMPARE(bar->height(), 37);
        const QColor top = pixel(bar, 300, 0);
        QVERIFY(qAbs(top.red() - QColor(OLIVE_SADDLE).red()) <= 1);
        QVERIFY(qAbs(top.blue() - QColor(OLIVE_SADDLE).blue()) <= 2);
        // The bottom row sits half a step above the end colour.
        const QColor bottom = pixel(bar, 300, 36);
        QVERIFY(qAbs(bottom.red() - QColor(OLIVE_TITLE).red()) <= 1);
        QVERIFY(qAbs(bottom.blue() - QColor(OLIVE_TITLE).blue()) <= 2);
        QCOMPARE(bar->title_label->text(), QStringLiteral("Velquin v 1.0"));
        QCOMPARE(bar->btn_close->geometry().topLeft(), QPoint(12, 10));
    }

    void coloured_button_shows_symbol_only_hovered()
    {
        MacTitleButton button("#FF5F57", "#FF3B30", "×");
        const QImage rest = image_of(&button);
        enter(&button);
        QVERIFY(button.hovered);
        const QImage hovered = image_of(&button);
        // White symbol strokes in the middle only under the pointer.
        auto whites = [](const QImage& img) {
            int n = 0;
            // Scans the 8x8 square from 4 to 11 on both axes, 64 pixels, counting those lighter
            // than 200 out of 255.
            for (int y = 4; y < 12; ++y)
                for (int x = 4; x < 12; ++x)
                    n += QColor(img.pixel(x, y)).lightness() > 200;
            return n;
        };
        QCOMPARE(whites(rest), 0);
        QVERIFY(whites(hovered) > 3);
        leave(&button);
        // Equality of the full image shows that leaving undoes every visible effect of hovering.
        QCOMPARE(image_of(&button), rest);
    }

    void selected_bars_data()
    {
        QTest::addColumn<bool>("tool_button");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The numbers are the outermost accent columns, both inclusive. Here 3 to 31 in a width of
        // 35 leaves three columns free on each side; 2 to 34 in 37 leaves two.
        QTest::newRow("FlatToolIconButton 35x32") << true << 3 << 31;
        QTest::newRow("FlatIconButton 37x32") << false << 2 << 34;
    }
    void selected_bars()
    {
        QFETCH(bool, tool_button);
        QFETCH(int, first);
        QFETCH(int, last);
        // Owns whichever button is built. The flag is set through the concrete pointer first,
        // because QPushButton has no such member.
        std::unique_ptr<QPushButton> button;
        if (tool_button) {
            auto* b = new FlatToolIconButton("nothing");
            b->selected = true;
            button.reset(b);
        } else {
            auto* b = new FlatIconButton("", "");
            b->selected = true;
            button.reset(b);
        }
        const QImage image = image_of(button.get());
        const QColor accent(FLAT_ACCENT_BG);
        QCOMPARE(QColor(image.pixel(first, 30)), accent);
        QCOMPARE(QColor(image.pixel(last, 30)), accent);
        QVERIFY(QColor(image.pixel(first - 1, 30)) != accent);
        QVERIFY(QColor(image.pixel(last + 1, 30)) != accent);
        QVERIFY(QColor(image.pixel(first + 5, 28)) != accent);  // two rows high: 29 and 30
    }

    void icon_button_background_precedence_data()
    {
        // Values in each row must follow this column order, and QFETCH must repeat the same names
        // and types.
        QTest::addColumn<bool>("accent");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QString>("expected");  // colour at (18, 10)
        QTest::newRow("accent rest") << true << false << false << false << FLAT_ACCENT_BG;
        QTest::newRow("accent hover") << true << false << true << false << "#0E2F5A";
        QTest::newRow("accent pressed wins over hover")
            << true << false << true << true << FLAT_ACCENT_HOVER;
        QTest::newRow("accent ignores selected") << true << true << false << false << FLAT_ACCENT_BG;
        QTest::newRow("selected") << false << true << false << false << FLAT_BTN_HOVER;
        QTest::newRow("hover wins over press") << false << false << true << true << FLAT_BTN_HOVER;
        QTest::newRow("press alone") << false << false << false << true << FLAT_BTN_PRESS;
    }
    void icon_button_background_precedence()
    {
        QFETCH(bool, accent);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(QString, expected);
        FlatIconButton button("", "", "", nullptr, accent);
        // Writing the flags directly reaches combinations without depending on event handling.
        button.selected = selected;
        button.hovered = hovered;
        button.pressed = pressed;
        // name() returns lowercase hex, so "#0E2F5A" must become "#0e2f5a" to match.
        QCOMPARE(QColor(image_of(&button).pixel(18, 10)).name(), expected.toLower());
    }

    void icon_button_flags_follow_events()
    {
        FlatIconButton button("", "");
        // The right button sets the flag too. No release is sent, so it is the leave event that
        // has to clear it.
        QTest::mousePress(&button, Qt::RightButton);
        QVERIFY(button.pressed);
        enter(&button);
        leave(&button);
        QVERIFY(!button.pressed);
        QVERIFY(!button.hovered);
    }

    void disabled_paints_like_enabled()
    {
        FlatIconButton enabled("📋", "", "Copiar");
        FlatIconButton disabled("📋", "", "Copiar");
        disabled.setEnabled(false);
        enter(&enabled);
        enter(&disabled);
        QCOMPARE(image_of(&disabled), image_of(&enabled));
    }

    void magnifier_replaces_icon_text()
    {
        FlatIconButton a("🔍", "", "", nullptr, true, true);
        FlatIconButton b("X", "", "", nullptr, true, true);
        // Equal sizes are needed for the images to compare equal, and they fix where the handle
        // pixel falls.
        a.setFixedSize(41, 32);
        b.setFixedSize(41, 32);
        QCOMPARE(image_of(&a), image_of(&b));
        // The handle is filled with its first stop's colour.
        QCOMPARE(QColor(image_of(&a).pixel(29, 24)), QColor(200, 180, 100));
    }

    // A character no font has is told apart from one a font draws; each output
    // button's emoji has a flat stand-in of its own, and nothing else has one.
    void output_glyphs_stand_in()
    {
        const QFont font(UI_FONT, 14);
        QVERIFY(fonts_draw(QStringLiteral("A"), font));
        QVERIFY(!fonts_draw(QString(QChar(0x0378)), font));  // unassigned: no font has it
        QVERIFY(!fonts_draw(QString(), font));
        QSet<QByteArray> drawings;
        for (const char* emoji : {"📋", "💾", "✉", "🖨"}) {
            QImage image(37, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            QVERIFY(draw_output_glyph(p, QString::fromUtf8(emoji), QPoint(18, 16)));
            p.end();
            drawings.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
            if (qEnvironmentVariableIsSet("VELQUIN_KEEP_GLYPHS"))
                image.scaled(148, 128).save(QStringLiteral("/tmp/glyph-%1.png").arg(drawings.size()));
        }
        QCOMPARE(drawings.size(), 4);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter none(&image);
        QVERIFY(!draw_output_glyph(none, QStringLiteral("✂"), QPoint(4, 4)));
    }

    void dropdown_paints_text_and_arrow()
    {
        FlatDropdown combo;
        combo.addItem("Sin retardo");
        // The fixed width puts the sampled column at 115 - 13 = 102.
        combo.setFixedWidth(115);
        const QImage image = image_of(&combo);
        QVERIFY(QColor(image.pixel(115 - 13, 10)).lightness() < 180);  // arrow's top edge
        QCOMPARE(QColor(image.pixel(115 - 13, 12)), QColor(FLAT_TOOLBAR));  // arrow's inside
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class lives in a source file.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
