// The last rectangle again: where it is kept, which screen still shows it, and the
// capture that cuts it again with no overlay or opens one saying why.
#include "capture/last_region.h"
#include "support/held_pictures.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestLastRegion : public QObject {
    Q_OBJECT
private slots:
    // Which screen still shows a kept region, and whether its picture holds it.
    void last_region_placement_data()
    {
        QTest::addColumn<QRect>("now");    // the screen of the region's name, now
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("on_picture");
        QTest::newRow("as it was") << QRect(0, 0, 800, 600) << QSize(800, 600) << true << true;
        QTest::newRow("moved in the layout") << QRect(800, 0, 800, 600) << QSize(800, 600) << false << false;
        QTest::newRow("another mode") << QRect(0, 0, 640, 480) << QSize(640, 480) << false << false;
        QTest::newRow("a smaller picture (another scale)") << QRect(0, 0, 800, 600) << QSize(400, 300) << true << false;
    }
    void last_region_placement()
    {
        QFETCH(QRect, now);
        QFETCH(QSize, picture);
        QFETCH(bool, found);
        QFETCH(bool, on_picture);
        const ScreenRegion region{"DP-1", QRect(0, 0, 800, 600), QRect(300, 200, 400, 300)};
        const QVector<ScreenPlace> screens{{"HDMI-1", QRect(0, 0, 800, 600)}, {"DP-1", now}};
        QCOMPARE(screen_of_region(region, screens).has_value(), found);
        if (found)
            QCOMPARE(*screen_of_region(region, screens), 1);
        QCOMPARE(found && region_on_picture(region, picture), on_picture);
        QVERIFY(!screen_of_region(region, {{"HDMI-1", QRect(0, 0, 800, 600)}}));  // the screen gone
    }

    // Kept between runs; nothing (and no crash) from a file that is not there, cannot
    // be read or holds no region.
    void last_region_kept_between_runs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("velquin.conf"));
        QVERIFY(!load_last_region(path));
        const ScreenRegion region{"DP-1", QRect(1920, 0, 1280, 720), QRect(10, 20, 300, 200)};
        QVERIFY(save_last_region(region, path));
        QCOMPARE(load_last_region(path), std::optional<ScreenRegion>(region));
        QFile garbage(dir.filePath(QStringLiteral("garbage.conf")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("\x01\x02[last-region]\nrectangle=nonsense\n");
        garbage.close();
        QVERIFY(!load_last_region(garbage.fileName()));
        // A folder that cannot be made (a file stands where it would be).
        QVERIFY(!save_last_region(region, garbage.fileName() + QStringLiteral("/velquin.conf")));
    }

    // The last rectangle again: with none yet the overlay opens and says so; once one
    // is chosen (and kept in the settings) it is cut again from the next pictures
    // with no overlay, the same snip; a region whose screen is gone opens the
    // overlay again, saying that.
    void last_region_again()
    {
        HeldCapture held;
        QTemporaryDir dir;
        held.fake.desktop.settings_path = dir.filePath(QStringLiteral("velquin.conf"));
        QSignalSpy snips(&held.workflow, &CaptureWorkflow::snip_taken);
        QSignalSpy kept(&held.workflow, &CaptureWorkflow::last_region_kept);
        QVERIFY(!held.workflow.has_last_region());
        QCOMPARE(held.workflow.request_last_region(0), CaptureAnswer::Started);
        QTRY_COMPARE_WITH_TIMEOUT(held.asked, 1, 2000);
        held.pictures->answer();
        SnipOverlay* overlay = held.workflow.overlay();
        QVERIFY(overlay && overlay->isVisible());
        QCOMPARE(SnipOverlayTestAccess{*overlay}.notice(), QString::fromUtf8(NO_LAST_REGION_TEXT));
        send_drag(overlay, {QPoint(100, 80), QPoint(200, 150), QPoint(301, 231)});
        QCOMPARE(snips.count(), 1);
        QCOMPARE(kept.count(), 1);
        const QPixmap first = snips.first().first().value<QPixmap>();
        QCOMPARE(first.size(), QSize(201, 151));
        QVERIFY(load_last_region(held.fake.desktop.settings_path));

        QCOMPARE(held.workflow.request_last_region(0), CaptureAnswer::Started);
        QTRY_COMPARE_WITH_TIMEOUT(held.asked, 2, 2000);
        held.pictures->answer();
        QCOMPARE(snips.count(), 2);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(snips.last().first().value<QPixmap>().toImage(), first.toImage());
        QCOMPARE(held.workflow.stage(), CaptureStage::Idle);

        // Kept from a layout that is gone: read by a new run.
        save_last_region({"GONE-1", QRect(0, 0, 800, 600), QRect(1, 1, 50, 50)}, held.fake.desktop.settings_path);
        CaptureWorkflow next{&held.window, &held.presence, std::make_unique<HeldPictures>(held.asked, held.forgotten)};
        QVERIFY(next.has_last_region());
    }

    void last_region_of_a_screen_gone()
    {
        HeldCapture held;
        QTemporaryDir dir;
        held.fake.desktop.settings_path = dir.filePath(QStringLiteral("velquin.conf"));
        save_last_region({"GONE-1", QRect(0, 0, 800, 600), QRect(1, 1, 50, 50)}, held.fake.desktop.settings_path);
        QSignalSpy snips(&held.workflow, &CaptureWorkflow::snip_taken);
        held.workflow.request_last_region(0);
        QTRY_COMPARE_WITH_TIMEOUT(held.asked, 1, 2000);
        held.pictures->answer();
        QCOMPARE(snips.count(), 0);
        QVERIFY(held.workflow.overlay()->isVisible());
        QCOMPARE(SnipOverlayTestAccess{*held.workflow.overlay()}.notice(), QString::fromUtf8(LAST_REGION_GONE_TEXT));
        send_mouse(held.workflow.overlay(), QEvent::MouseButtonPress, QPoint(10, 10));
        QVERIFY(SnipOverlayTestAccess{*held.workflow.overlay()}.notice().isEmpty());  // out of the way
    }

};

QTEST_MAIN(TestLastRegion)
#include "tst_last_region.moc"
