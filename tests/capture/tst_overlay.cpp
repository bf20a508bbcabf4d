#include "capture/overlay_geometry.h"
#include "capture/snip_overlay.h"
#include "support/fake_desktop.h"

#include <QBitmap>
#include <QSignalSpy>
#include "support/widget_events.h"

#include <QtTest>

namespace {
}  // namespace

class TestOverlay : public QObject {
    Q_OBJECT
    QImage pattern = test_pattern(800, 600);

    // An overlay started on the test pattern, with a spy on its snips.
    struct Started {
        FakeDesktopScope fake;
        std::unique_ptr<SnipOverlay> overlay;
        std::unique_ptr<QSignalSpy> spy;
        Started(int mode, const QPixmap& picture)
        {
            fake.desktop.picture = picture;
            overlay = std::make_unique<SnipOverlay>(mode);
            spy = std::make_unique<QSignalSpy>(overlay.get(), &SnipOverlay::snip_taken);
            overlay->start();
        }
        QImage snip() const { return spy->at(0).at(0).value<QPixmap>().toImage(); }
    };


private slots:
    void rectangle_drag_copies_exact_pixels()
    {
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        QVERIFY(s.overlay->isVisible());
        QCOMPARE(s.overlay->geometry(), QRect(0, 0, 800, 600));
        bool visible_during_emission = false;
        connect(s.overlay.get(), &SnipOverlay::snip_taken, this,
                [&]() { visible_during_emission = s.overlay->isVisible(); });
        send_drag(s.overlay.get(), {QPoint(100, 100), QPoint(70, 90), QPoint(40, 70)});
        QCOMPARE(s.spy->count(), 1);
        QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(40, 70, 60, 30));
        QVERIFY(visible_during_emission);
        QVERIFY(!s.overlay->isVisible());
    }

    void selection_size_rule_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same point") << QPoint(50, 50) << QPoint(50, 50) << false;
        QTest::newRow("6 x 6 from the origin") << QPoint(0, 0) << QPoint(6, 6) << true;
        QTest::newRow("6 x 5") << QPoint(10, 10) << QPoint(16, 15) << false;
        QTest::newRow("5 x 6") << QPoint(10, 10) << QPoint(15, 16) << false;
        QTest::newRow("past the right edge is cut") << QPoint(790, 10) << QPoint(900, 40) << true;
    }
    void selection_size_rule()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, taken);
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        send_drag(s.overlay.get(), {from, to});
        QCOMPARE(s.spy->count(), taken ? 1 : 0);
        QVERIFY(!s.overlay->isVisible());
        if (taken) {
            const QRect expected = selection_rect(from, to) & QRect(0, 0, 800, 600);
            QCOMPARE(s.snip().size(), expected.size());
        }
    }

    void cancels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "esc";
        QTest::newRow("right press") << "right";
    }
    void cancels()
    {
        QFETCH(QString, how);
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(10, 10));
        send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(200, 200));
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::MiddleButton);
        QVERIFY(s.overlay->isVisible());  // a middle press does nothing
        QTest::keyClick(s.overlay.get(), Qt::Key_A);
        QVERIFY(s.overlay->isVisible());  // other keys are swallowed
        if (how == "esc")
            QTest::keyClick(s.overlay.get(), Qt::Key_Escape);
        else
            send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton);
        QVERIFY(!s.overlay->isVisible());
        QCOMPARE(s.spy->count(), 0);
    }

    void label_placement_data()
    {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<int>("y");
        QTest::newRow("above") << QRect(40, 70, 60, 30) << 45;
        QTest::newRow("top 36 stays above") << QRect(40, 36, 60, 30) << 11;
        QTest::newRow("top 35 flips below") << QRect(40, 35, 60, 30) << 35 + 30 + 6;
    }
    void label_placement()
    {
        QFETCH(QRect, selection);
        QFETCH(int, y);
        const QPoint origin = dimension_label_origin(selection, QSize(50, 20));
        QCOMPARE(origin, QPoint(40 + 30 - 25, y));
    }

    void painting_dims_outside_only()
    {
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(100, 200));
        send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(300, 400));
        const QImage shown = s.overlay->grab().toImage();
        QCOMPARE(shown.pixel(200, 300), pattern.pixel(200, 300));  // inside: untouched
        const QColor outside(shown.pixel(500, 300));
        const QColor original(pattern.pixel(500, 300));
        QVERIFY(qAbs(outside.red() - original.red() * 155 / 255) <= 1);  // dimmed by alpha 100
        QCOMPARE(QColor(shown.pixel(100, 250)), QColor(0x0D, 0x2B, 0x52));  // dashed border
    }

    void grid_cells_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QRect>("cell");
        QTest::newRow("900x600 corner") << QSize(900, 600) << QPoint(899, 599)
                                        << QRect(600, 400, 300, 200);
        QTest::newRow("900x600 origin") << QSize(900, 600) << QPoint(0, 0) << QRect(0, 0, 300, 200);
        QTest::newRow("800x600 last column clamps") << QSize(800, 600) << QPoint(799, 10)
                                                    << QRect(532, 0, 266, 200);
    }
    void grid_cells()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, pos);
        QFETCH(QRect, cell);
        QCOMPARE(grid_cell(pos, screen), cell);
        if (screen == QSize(800, 600)) {  // columns 798 and 799 lie in no cell
            QCOMPARE(cell.right(), 797);
        }
    }

    void window_mode_takes_highlighted_cell_or_fallback()
    {
        {
            Started s(SnipOverlay::WINDOW_SNIP, QPixmap::fromImage(pattern));
            send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(700, 500));
            QCOMPARE(*s.overlay->_highlighted_window_rect, QRect(532, 400, 266, 200));
            send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(10, 10));  // cell of last move
            QCOMPARE(s.spy->count(), 1);
            QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32),
                     pattern.copy(532, 400, 266, 200));
        }
        {
            Started s(SnipOverlay::WINDOW_SNIP, QPixmap::fromImage(pattern));
            send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(50, 50));
            QCOMPARE(s.spy->count(), 1);
            QCOMPARE(s.snip().size(), QSize(250, 200));
            QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(0, 0, 250, 200));
        }
    }

    void no_screen_gives_no_snip()
    {
        Started s(SnipOverlay::RECTANGULAR, QPixmap());
        send_drag(s.overlay.get(), {QPoint(10, 10), QPoint(100, 100)});
        QCOMPARE(s.spy->count(), 0);
        QVERIFY(!s.overlay->isVisible());
    }

    void scaled_screen_snips_device_pixels()
    {
        // A screen at device pixel ratio 2: the picture holds twice the logical pixels.
        const QImage big = test_pattern(1600, 1200);
        QPixmap picture = QPixmap::fromImage(big);
        picture.setDevicePixelRatio(2.0);
        Started s(SnipOverlay::RECTANGULAR, picture);
        send_drag(s.overlay.get(), {QPoint(10, 10), QPoint(20, 30)});
        QCOMPARE(s.spy->count(), 1);
        const QPixmap snip = s.spy->at(0).at(0).value<QPixmap>();
        QCOMPARE(snip.devicePixelRatio(), 1.0);
        QCOMPARE(snip.toImage().convertToFormat(QImage::Format_ARGB32), big.copy(20, 20, 20, 40));
        QCOMPARE(to_device_rect(QRect(3, 5, 7, 9), 1.5), QRect(4, 7, 11, 14));
    }

    void freeform_point_count_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("taken");
        QTest::newRow("5 points") << 5 << false;
        QTest::newRow("6 points") << 6 << true;
    }
    void freeform_point_count()
    {
        QFETCH(int, points);
        QFETCH(bool, taken);
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        const QVector<QPoint> all{{10, 10}, {50, 10}, {50, 50}, {10, 50}, {12, 12}, {11, 11}};
        send_drag(s.overlay.get(), all.mid(0, points));
        QCOMPARE(s.spy->count(), taken ? 1 : 0);
        QVERIFY(!s.overlay->isVisible());
    }

    void freeform_cuts_bounding_box_with_mask()
    {
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        send_drag(s.overlay.get(), {{100, 50}, {300, 50}, {300, 150}, {200, 150}, {100, 150}, {100, 100}});
        QCOMPARE(s.spy->count(), 1);
        const QImage snip = s.snip().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(snip.size(), QSize(200, 100));
        QCOMPARE(snip.pixel(50, 50), pattern.pixel(150, 100));
        QCOMPARE(snip.pixel(199, 99) & 0xFFFFFF, pattern.pixel(299, 149) & 0xFFFFFF);
        QCOMPARE(snip.pixel(0, 0) & 0xFFFFFF, pattern.pixel(100, 50) & 0xFFFFFF);
        // A triangle: the corner it leaves out is transparent.
        Started t(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        send_drag(t.overlay.get(), {{100, 50}, {300, 150}, {200, 150}, {100, 150}, {100, 100}, {100, 60}});
        const QImage triangle = t.snip();
        QCOMPARE(qAlpha(triangle.pixel(190, 5)), 0);
        QCOMPARE(qAlpha(triangle.pixel(10, 90)), 255);
    }

    void freeform_odd_even_fill()
    {
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        // Around the same square twice: the inside is covered twice, so it stays out.
        send_drag(s.overlay.get(), {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100},
                               {200, 100}, {200, 200}, {100, 200}});
        QCOMPARE(s.spy->count(), 1);
        QCOMPARE(qAlpha(s.snip().pixel(50, 50)), 0);
    }

    void freeform_outside_picture_still_masked()
    {
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        send_drag(s.overlay.get(), {{-40, 50}, {100, -40}, {240, 50}, {100, 140}, {-40, 50}, {-30, 50}});
        QCOMPARE(s.spy->count(), 1);
        const QImage snip = s.snip();
        QCOMPARE(snip.size(), QSize(240, 140));  // cut at the picture's edges
        QCOMPARE(qAlpha(snip.pixel(0, 0)), 0);   // outside the diamond
        QCOMPARE(qAlpha(snip.pixel(100, 50)), 255);
    }

    void freeform_preview_stays_open()
    {
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(100, 100));
        // One point only: the picture shows undimmed.
        QCOMPARE(s.overlay->grab().toImage().pixel(500, 500), pattern.pixel(500, 500));
        for (QPoint p : {QPoint(300, 100), QPoint(300, 300), QPoint(100, 300)})
            send_mouse(s.overlay.get(), QEvent::MouseMove, p);
        const QImage shown = s.overlay->grab().toImage();
        QCOMPARE(QColor(shown.pixel(300, 200)), QColor(0x0D, 0x2B, 0x52));  // a drawn side
        QVERIFY(QColor(shown.pixel(100, 200)) != QColor(0x0D, 0x2B, 0x52));  // no closing side
    }
};

QTEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
