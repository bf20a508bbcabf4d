#include "capture/overlay_geometry.h"
#include "capture/snip_overlay.h"
#include "support/fake_desktop.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QBitmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Outline = QVector<QPoint>;
using Alphas = QVector<QPair<QPoint, int>>;  // a snip pixel and the alpha it must have

class TestOverlay : public QObject {
    Q_OBJECT
    QImage pattern = test_pattern(800, 600);

    // An overlay started on the test pattern, with a spy on its snips.
    struct Started {
        // Members are destroyed in reverse order: the spy goes first, then the overlay, and the
        // fake desktop outlives both.
        FakeDesktopScope fake;
        std::unique_ptr<SnipOverlay> overlay;
        std::unique_ptr<QSignalSpy> spy;
        // The picture has to be in place before start(), and the spy is connected before it too,
        // so that no emission can be missed.
        Started(SnipMode mode, const QPixmap& picture)
        {
            fake.desktop.picture = picture;
            overlay = std::make_unique<SnipOverlay>(mode);
            spy = std::make_unique<QSignalSpy>(overlay.get(), &SnipOverlay::snip_taken);
            overlay->start();
        }
        // Takes the first argument of the first emission. QList::at needs a valid index, so call
        // this only once a snip has been emitted.
        QImage snip() const { return spy->at(0).at(0).value<QPixmap>().toImage(); }
    };


private slots:
    // The drag runs up and to the left, so the selection has to be normalised: x from 40 to 100
    // and y from 70 to 100 give 60 x 30 pixels at (40, 70).
    void rectangle_drag_copies_exact_pixels()
    {
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        QVERIFY(s.overlay->isVisible());
        QCOMPARE(s.overlay->geometry(), QRect(0, 0, 800, 600));
        bool visible_during_emission = false;
        // The overlay must still be visible while its listeners run and hidden only afterwards.
        // The flag starts false, so a missing emission would fail the check as well.
        connect(s.overlay.get(), &SnipOverlay::snip_taken, this,
                [&]() { visible_during_emission = s.overlay->isVisible(); });
        send_drag(s.overlay.get(), {QPoint(100, 100), QPoint(70, 90), QPoint(40, 70)});
        QCOMPARE(s.spy->count(), 1);
        // QImage equality also compares the pixel format, hence the conversion first.
        QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(40, 70, 60, 30));
        QVERIFY(visible_during_emission);
        QVERIFY(!s.overlay->isVisible());
    }

    // A selection needs at least 6 pixels on both sides: 6 x 6 is taken, 5 on either side drops
    // it. The last row asks for 110 pixels, of which 10 lie on the 800 wide screen, and that is
    // still enough.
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
        // The cancel comes in the middle of a drag whose 190 x 190 selection is large enough to
        // take, so the empty spy shows that the cancel, not the size rule, stopped the snip.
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

    // The 50 x 20 label sits 5 pixels above the selection: top 70 gives 70 - 20 - 5 = 45. Top 36
    // gives 11 and stays; top 35 would give 10, so the label goes 6 pixels below the selection
    // instead, to 71.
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
        // This point is on the left side of the selection, which spans x 100 to 300 and y 200 to
        // 400. It has to fall on a dash, not in a gap.
        QCOMPARE(QColor(shown.pixel(100, 250)), QColor(0x0D, 0x2B, 0x52));  // dashed border
    }

    // Cells are a third of the screen in whole pixels: 900 / 3 = 300, but 800 / 3 = 266, which
    // leaves two columns over. 799 / 266 is 3, one past the last column, so it is held at 2 and
    // the cell starts at 532.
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
        if (screen == QSize(800, 600))  // columns 798 and 799 lie in no cell
            QCOMPARE(grid_cell(QPoint(799, 599), screen).right(), 797);
    }

    void window_mode_takes_highlighted_cell_or_fallback_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QRect>("taken");
        // A move highlights the cell under it; the press takes that cell wherever it is.
        QTest::newRow("highlighted cell") << true << QRect(532, 400, 266, 200);
        // Without a move, 400 x 300 around the press, cut at the picture's edge.
        QTest::newRow("fallback region") << false << QRect(0, 0, 250, 200);
    }
    // With a move, (700, 500) falls in column 2, row 2, and the press at (10, 10) must still take
    // that cell. Without one, 400 x 300 centred on (50, 50) starts at (-150, -100), which leaves
    // 250 x 200 on the picture.
    void window_mode_takes_highlighted_cell_or_fallback()
    {
        QFETCH(bool, moved);
        QFETCH(QRect, taken);
        Started s(SnipOverlay::WINDOW_SNIP, QPixmap::fromImage(pattern));
        if (moved) {
            send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(700, 500));
            QCOMPARE(*SnipOverlayTestAccess{*s.overlay}.highlighted_cell(), taken);
        }
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, moved ? QPoint(10, 10) : QPoint(50, 50));
        QCOMPARE(s.spy->count(), 1);
        QCOMPARE(s.snip().size(), taken.size());
        QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(taken));
    }

    // Its own screen's edge holds a drag that goes on to the next screen: the
    // size label and the snip never count pixels of another screen.
    void drag_held_at_the_screen_edge_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("held");
        QTest::newRow("past the right edge") << QPoint(790, 10) << QPoint(900, 40) << QRect(790, 10, 10, 30);
        QTest::newRow("past the bottom") << QPoint(10, 580) << QPoint(40, 700) << QRect(10, 580, 30, 20);
        QTest::newRow("past the top-left corner") << QPoint(20, 30) << QPoint(-50, -80) << QRect(0, 0, 20, 30);
    }
    // The selection is checked while the button is still down and the snip after the release, as
    // both must be held at the edge: x = 900 becomes 800, so a drag from 790 is 10 wide.
    void drag_held_at_the_screen_edge()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, held);
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, from);
        send_mouse(s.overlay.get(), QEvent::MouseMove, to);
        QCOMPARE(SnipOverlayTestAccess{*s.overlay}.selection(), held);
        send_mouse(s.overlay.get(), QEvent::MouseButtonRelease, to);
        QCOMPARE(s.spy->count(), 1);
        QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(held));
    }

    void window_mode_forgets_the_cell_the_pointer_left()
    {
        Started s(SnipOverlay::WINDOW_SNIP, QPixmap::fromImage(pattern));
        send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(700, 500));
        QVERIFY(SnipOverlayTestAccess{*s.overlay}.highlighted_cell());
        QEvent leave(QEvent::Leave);  // on to another screen's overlay
        QApplication::sendEvent(s.overlay.get(), &leave);
        QVERIFY(!SnipOverlayTestAccess{*s.overlay}.highlighted_cell());
        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(50, 50));
        // A size of 266 x 200 here would mean that the old cell was still kept.
        QCOMPARE(s.snip().size(), QSize(250, 200));  // the fallback around the press
    }

    // A null pixmap stands for a desktop without a picture; the whole drag is still sent, with
    // nothing to cut from.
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
        // At ratio 2 the picture covers 800 x 600 logical pixels, so this drag's 10 x 20 logical
        // pixels at (10, 10) are 20 x 40 device pixels at (20, 20).
        send_drag(s.overlay.get(), {QPoint(10, 10), QPoint(20, 30)});
        QCOMPARE(s.spy->count(), 1);
        const QPixmap snip = s.spy->at(0).at(0).value<QPixmap>();
        QCOMPARE(snip.devicePixelRatio(), 1.0);
        QCOMPARE(snip.toImage().convertToFormat(QImage::Format_ARGB32), big.copy(20, 20, 20, 40));
        // The edges are scaled, not the width and height: the near edges 4.5 and 7.5 go down to 4
        // and 7, the far ones land on 15 and 21, which makes 11 x 14.
        QCOMPARE(to_device_rect(QRect(3, 5, 7, 9), 1.5), QRect(4, 7, 11, 14));
    }

    void device_selection_at_scale_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QPoint>("from");  // device pixels; the pointer reports them / dpr
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("device");
        QTest::newRow("1") << 1.0 << QPoint(100, 100) << QPoint(400, 300) << QRect(100, 100, 300, 200);
        QTest::newRow("2") << 2.0 << QPoint(200, 200) << QPoint(500, 400) << QRect(200, 200, 300, 200);
        QTest::newRow("1.25") << 1.25 << QPoint(101, 99) << QPoint(401, 299) << QRect(101, 99, 300, 200);
        QTest::newRow("1.5") << 1.5 << QPoint(101, 101) << QPoint(401, 301) << QRect(101, 101, 300, 200);
        QTest::newRow("1.5, backwards") << 1.5 << QPoint(401, 301) << QPoint(101, 101) << QRect(101, 101, 300, 200);
    }
    // Pointer positions have to stay fractional: at 1.5, device pixel 101 is reported as 67.33,
    // and rounding that to 67 would lead back to 100.5, not 101.
    void device_selection_at_scale()
    {
        QFETCH(qreal, dpr);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, device);
        QCOMPARE(device_selection(QPointF(from) / dpr, QPointF(to) / dpr, dpr), device);
    }

    void freeform_point_count_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("taken");
        QTest::newRow("5 points") << 5 << false;
        QTest::newRow("6 points") << 6 << true;
    }
    // The first five points already span the full 40 x 40 bounding box, so only the number of
    // points differs between the rows.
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

    // Each size is the outline's bounding box cut at the picture's edges, and the alpha positions
    // count from its corner. The triangle's long side runs from (100, 50) to (300, 150): at snip
    // column 190 it is 95 pixels down, so pixel (190, 5) lies outside. In the last row, x up to
    // 240 and y up to 140 remain.
    void freeform_cuts_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Alphas>("alphas");
        QTest::newRow("rectangle: the bounding box, all inside")
            << Outline{{100, 50}, {300, 50}, {300, 150}, {200, 150}, {100, 150}, {100, 100}}
            << QSize(200, 100) << Alphas{{{50, 50}, 255}, {{199, 99}, 255}, {{0, 0}, 255}};
        QTest::newRow("triangle: the corner it leaves out is transparent")
            << Outline{{100, 50}, {300, 150}, {200, 150}, {100, 150}, {100, 100}, {100, 60}}
            << QSize(200, 100) << Alphas{{{190, 5}, 0}, {{10, 90}, 255}};
        // Around the same square twice: the inside is covered twice, so it stays out.
        QTest::newRow("odd-even fill")
            << Outline{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100},
                       {200, 100}, {200, 200}, {100, 200}}
            << QSize(100, 100) << Alphas{{{50, 50}, 0}};
        QTest::newRow("outside the picture: cut at its edges, still masked")
            << Outline{{-40, 50}, {100, -40}, {240, 50}, {100, 140}, {-40, 50}, {-30, 50}}
            << QSize(240, 140) << Alphas{{{0, 0}, 0}, {{100, 50}, 255}};
    }
    void freeform_cuts()
    {
        QFETCH(Outline, outline);
        QFETCH(QSize, size);
        QFETCH(Alphas, alphas);
        Started s(SnipOverlay::FREEFORM, QPixmap::fromImage(pattern));
        send_drag(s.overlay.get(), outline);
        QCOMPARE(s.spy->count(), 1);
        const QImage snip = s.snip().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(snip.size(), size);
        // Opaque pixels are the picture's own, from the bounding box's corner on.
        const QRect bounds = outline_bounds(outline);
        // A negative bound is cut to 0. For the rectangle the corner is (100, 50), so snip pixel
        // (50, 50) is picture pixel (150, 100).
        const QPoint corner(qMax(bounds.x(), 0), qMax(bounds.y(), 0));
        for (const auto& [pixel, alpha] : alphas) {
            QCOMPARE(qAlpha(snip.pixel(pixel)), alpha);
            if (alpha == 255)
                QCOMPARE(snip.pixel(pixel) & 0xFFFFFF, pattern.pixel(pixel + corner) & 0xFFFFFF);
        }
    }

    void outline_mask_at_scale_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("1.5") << 1.5;
    }
    void outline_mask_at_scale()
    {
        // A 100 x 50 logical rectangle's triangle: the mask always fits the cut it is
        // made for, and the triangle's far corner is out at any scale.
        QFETCH(qreal, dpr);
        const Outline triangle{{10, 10}, {110, 10}, {10, 60}};
        const QRect cut = to_device_rect(outline_bounds(triangle), dpr);
        const QBitmap mask = outline_mask(triangle, dpr, cut);
        // QPixmap::setMask needs a mask of the pixmap's own size, so this is checked first. At 1.5
        // the cut is 150 x 75 at (15, 15).
        QCOMPARE(mask.size(), cut.size());
        QPixmap masked(cut.size());
        masked.fill(Qt::white);
        masked.setMask(mask);
        const QImage image = masked.toImage();
        QCOMPARE(qAlpha(image.pixel(2, 2)), 255);
        QCOMPARE(qAlpha(image.pixel(cut.width() - 2, cut.height() - 2)), 0);
    }

    // The loupe goes beside the pointer, on the other side near an edge, and never
    // over the point; it shows the pixels round the one a press there would take.
    void loupe_placement_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("room below right") << QPointF(100, 100) << QPoint(124, 124);
        QTest::newRow("at the right edge") << QPointF(790, 100) << QPoint(790 - 24 - 120, 124);
        QTest::newRow("at the bottom") << QPointF(100, 590) << QPoint(124, 590 - 24 - 120 - 22);
        QTest::newRow("bottom right corner") << QPointF(799, 599) << QPoint(799 - 144, 599 - 166);
    }
    void loupe_placement()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QPoint, corner);
        const QRect box = loupe_box(pointer, QSize(800, 600));
        QCOMPARE(box.topLeft(), corner);
        QCOMPARE(box.size(), QSize(LOUPE_SPAN * LOUPE_ZOOM, LOUPE_SPAN * LOUPE_ZOOM));
        QVERIFY(!box.adjusted(-2, -2, 2, 24).contains(pointer.toPoint()));
        QCOMPARE(loupe_source(QPointF(100.4, 50.6), 1.0), QRect(93, 44, 15, 15));
        QCOMPARE(loupe_source(QPointF(100, 50), 2.0).center(), QPoint(200, 100));
    }

    // Z shows the loupe and keeps the choice for the next capture; the arrow keys
    // move the corner being dragged a device pixel at a time (Shift: ten), and show
    // the loupe while they are used.
    void loupe_and_keys()
    {
        QTemporaryDir dir;
        Started s(SnipOverlay::RECTANGULAR, QPixmap::fromImage(pattern));
        s.fake.desktop.settings_path = dir.filePath(QStringLiteral("velquin.conf"));
        send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(100, 100));
        QVERIFY(!s.overlay->loupe_shown());
        QTest::keyClick(s.overlay.get(), Qt::Key_Z);
        QVERIFY(s.overlay->loupe_shown());
        QVERIFY(load_loupe_choice(s.fake.desktop.settings_path));
        QTest::keyClick(s.overlay.get(), Qt::Key_Z);
        QVERIFY(!s.overlay->loupe_shown());

        send_mouse(s.overlay.get(), QEvent::MouseButtonPress, QPoint(100, 100));
        send_mouse(s.overlay.get(), QEvent::MouseMove, QPoint(200, 150), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(s.overlay.get(), Qt::Key_Right);
        QTest::keyClick(s.overlay.get(), Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(s.overlay->loupe_shown());  // while the keys are used
        send_mouse(s.overlay.get(), QEvent::MouseButtonRelease, QPoint(203, 160));
        QCOMPARE(s.spy->count(), 1);
        QCOMPARE(s.snip().convertToFormat(QImage::Format_ARGB32), pattern.copy(100, 100, 103, 60));

        s.overlay->reset(SnipOverlay::RECTANGULAR);  // the next capture: as kept, hidden
        QVERIFY(!load_loupe_choice(s.fake.desktop.settings_path));
    }

    // The outline is closed only for the cut. During the drag, the side from (100, 300) back to
    // the start at (100, 100) stays undrawn, while (300, 200) lies on a side the pointer has
    // already drawn.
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
