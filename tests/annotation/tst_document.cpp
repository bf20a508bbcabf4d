#include "annotation/mark_document.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

Mark box(int x, QColor color = Qt::red)
{
    return {Tool::Rectangle, color, 3, {QPoint(x, 10), QPoint(x + 20, 30)}};
}

QPixmap white(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::white);
    return p;
}

}  // namespace

Q_DECLARE_METATYPE(QVector<Mark>)


class TestDocument : public QObject {
    Q_OBJECT
private slots:
    // Each edit from three marks [a b c], forward and back: forward leaves `after`,
    // undo gives the three back, redo `after` again, and the reported area covers
    // every mark the edit touched.
    void edits_walk_both_ways_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QVector<Mark>>("after");
        const Mark a = box(0), b = box(40), c = box(80);
        Edit add(3, std::nullopt, box(120));
        QTest::newRow("added on top") << add << QVector<Mark>{a, b, c, box(120)};
        QTest::newRow("added under") << Edit(0, std::nullopt, box(120)) << QVector<Mark>{box(120), a, b, c};
        QTest::newRow("restyled") << Edit(1, b, box(40, Qt::blue)) << QVector<Mark>{a, box(40, Qt::blue), c};
        QTest::newRow("deleted") << Edit(1, b, std::nullopt) << QVector<Mark>{a, c};
        Edit clear;
        clear.changes = {{2, c, std::nullopt}, {1, b, std::nullopt}, {0, a, std::nullopt}};
        QTest::newRow("clear") << clear << QVector<Mark>{};
        Edit several;  // one moved, one deleted below it, one added
        several.changes = {{2, c, box(90)}, {0, a, std::nullopt}, {2, std::nullopt, box(5)}};
        QTest::newRow("several marks") << several << QVector<Mark>{b, box(90), box(5)};
    }
    void edits_walk_both_ways()
    {
        QFETCH(Edit, edit);
        QFETCH(QVector<Mark>, after);
        MarkDocument doc;
        doc.start(white(200, 100));
        const QVector<Mark> start{box(0), box(40), box(80)};
        for (int i = 0; i < start.size(); ++i)
            QVERIFY(doc.commit(Edit(i, std::nullopt, start[i])));
        QSignalSpy changed(&doc, &MarkDocument::changed);

        QVERIFY(doc.commit(edit));
        QCOMPARE(doc.marks(), after);
        QVERIFY(doc.undo());
        QCOMPARE(doc.marks(), start);
        QVERIFY(doc.redo());
        QCOMPARE(doc.marks(), after);
        QCOMPARE(changed.count(), 3);
        for (const MarkChange& c : edit.changes) {
            const QRectF area = edit_area(changed.last()[0].value<Edit>());
            if (c.before)
                QVERIFY(area.contains(mark_bounds(*c.before)));
            if (c.after)
                QVERIFY(area.contains(mark_bounds(*c.after)));
        }
        // Hit-testing follows the marks as they are now.
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(doc.bounds(i), mark_bounds(after[i]));
    }

    // An edit whose "before" is not what the marks hold changes nothing, not even
    // the part of it that would fit; undo past the history's start removes marks put
    // there from outside, newest first; a new snip forgets it all.
    void guard_and_history_ends()
    {
        MarkDocument doc;
        doc.start(white(200, 100));
        QVERIFY(!doc.undo() && !doc.redo() && !doc.clear());
        QVERIFY(doc.commit(Edit(0, std::nullopt, box(0))));
        Edit wrong;
        wrong.changes = {{0, box(0), box(50)}, {0, box(99), std::nullopt}};
        QVERIFY(!doc.commit(wrong));
        QCOMPARE(doc.marks(), QVector<Mark>{box(0)});
        QVERIFY(!doc.commit(Edit(3, box(0), std::nullopt)));

        QVERIFY(doc.clear());
        QVERIFY(doc.can_undo() && !doc.can_redo());
        QVERIFY(doc.undo());
        QCOMPARE(doc.marks(), QVector<Mark>{box(0)});

        doc.start(white(10, 10));
        QVERIFY(doc.marks().isEmpty() && !doc.can_undo() && !doc.can_redo());
    }

    // A change shown while a gesture runs is not recorded until it settles, and
    // settles only onto what the marks hold.
    // A snip framed anew on its picture: cropped or grown, the marks stay on the
    // picture's pixels (one the frame leaves out is kept, unseen), and undo and redo
    // give back the snip, its frame and the marks; frames off the picture are refused.
    void reframing()
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                picture.setPixel(x, y, qRgb(x, y, 7));
        const QRect first(50, 20, 100, 60);
        MarkDocument doc;
        doc.start(QPixmap::fromImage(picture.copy(first)), Surroundings(QPixmap::fromImage(picture), first));
        const Mark dot{Tool::Number, Qt::red, 3, {QPoint(10, 10)}, 1};
        const Mark far{Tool::Rectangle, Qt::blue, 3, {QPoint(90, 50), QPoint(99, 59)}};
        QVERIFY(doc.commit(Edit(0, std::nullopt, dot)));
        QVERIFY(doc.commit(Edit(1, std::nullopt, far)));
        QSignalSpy changed(&doc, &MarkDocument::changed);

        const QRect grown(10, 0, 150, 100);  // outward, left and up
        QVERIFY(doc.reframe(grown));
        QCOMPARE(doc.snip()->toImage(), picture.copy(grown));
        QCOMPARE(doc.surroundings().frame(), grown);
        QCOMPARE(doc.marks()[0].points[0], QPoint(50, 30));  // the same picture pixel
        QVERIFY(changed.last().first().value<Edit>().snip);

        const QRect cropped(12, 2, 40, 40);  // leaves the rectangle out
        QVERIFY(doc.reframe(cropped));
        QCOMPARE(doc.snip()->size(), QSize(40, 40));
        QCOMPARE(doc.marks().size(), 2);
        QCOMPARE(doc.marks()[0].points[0], QPoint(48, 28));
        QCOMPARE(doc.marks()[0].number, 1);

        QVERIFY(doc.undo());
        QVERIFY(doc.undo());
        QCOMPARE(doc.snip()->toImage(), picture.copy(first));
        QCOMPARE(doc.surroundings().frame(), first);
        QCOMPARE(doc.marks()[0], dot);
        QCOMPARE(doc.marks()[1], far);
        QVERIFY(doc.redo());
        QCOMPARE(doc.surroundings().frame(), grown);

        for (const QRect& refused : {grown, QRect(-1, 0, 50, 50), QRect(150, 0, 51, 10), QRect(0, 0, 0, 5)})
            QVERIFY2(!doc.reframe(refused), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(refused.x()).arg(refused.y()).arg(refused.width()).arg(refused.height())));

        // Packed while nobody looks, and the same picture when framed again.
        doc.surroundings().pack();
        QVERIFY(doc.surroundings().packed());
        QVERIFY(doc.surroundings().kept_bytes() < 200 * 100 * 4);
        QVERIFY(doc.reframe(QRect(0, 0, 200, 100)));
        QCOMPARE(doc.snip()->toImage(), picture);
    }

    // A snip that came with no picture round it is its own: it can be cropped only.
    void reframing_a_snip_of_its_own()
    {
        QPixmap snip(80, 60);
        snip.fill(Qt::transparent);
        MarkDocument doc;
        doc.start(snip);
        QVERIFY(!doc.reframe(QRect(-5, 0, 85, 60)));
        QVERIFY(doc.reframe(QRect(5, 5, 20, 20)));
        QVERIFY(doc.snip()->hasAlphaChannel());
        QCOMPARE(doc.snip()->size(), QSize(20, 20));
    }

    void shown_changes_settle_once()
    {
        MarkDocument doc;
        doc.start(white(200, 100));
        QVERIFY(doc.commit(Edit(0, std::nullopt, box(0))));
        QVERIFY(doc.show(Edit(0, box(0), box(10))));
        QVERIFY(doc.show(Edit(0, box(10), box(20))));
        QVERIFY(!doc.settle(Edit(0, box(0), box(10))));  // the marks hold box(20)
        QVERIFY(doc.settle(Edit(0, box(0), box(20))));
        QVERIFY(doc.undo());
        QCOMPARE(doc.marks(), QVector<Mark>{box(0)});
        QVERIFY(doc.undo());
        QVERIFY(doc.marks().isEmpty());
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
