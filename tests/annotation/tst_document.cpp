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
