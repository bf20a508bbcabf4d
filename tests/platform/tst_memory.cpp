#include "platform/memory.h"

#include <QPainter>
#include <QtTest>

class TestMemory : public QObject {
    Q_OBJECT

private slots:
    // The image on large pages is laid out as Qt lays out its own, whatever the
    // format and width, and holds what is painted on it.
    void large_page_image_is_an_ordinary_image_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("4K premultiplied") << QSize(3840, 2160) << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("odd width, 3 bytes a pixel") << QSize(1283, 817) << int(QImage::Format_RGB888);
        QTest::newRow("odd width, 1 byte a pixel") << QSize(2049, 1500) << int(QImage::Format_Grayscale8);
        QTest::newRow("small: an ordinary image") << QSize(31, 7) << int(QImage::Format_RGB32);
        QTest::newRow("empty") << QSize(0, 5) << int(QImage::Format_RGB32);
    }
    void large_page_image_is_an_ordinary_image()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QImage image = image_on_large_pages(size, QImage::Format(format));
        QImage ordinary(size, QImage::Format(format));
        QCOMPARE(image.size(), ordinary.size());
        QCOMPARE(image.format(), ordinary.format());
        QCOMPARE(image.bytesPerLine(), ordinary.bytesPerLine());
        if (size.isEmpty())
            return;
        for (QImage* target : {&image, &ordinary}) {
            target->fill(Qt::white);
            QPainter p(target);
            p.setPen(QPen(Qt::darkBlue, 5));
            p.drawLine(QPoint(0, size.height() - 1), QPoint(size.width() - 1, 0));
        }
        QCOMPARE(image, ordinary);
        const QImage copy = image.copy();  // outlives nothing: the pixels are freed with `image`
        QCOMPARE(copy, ordinary);
    }

    // Kept memory comes back once nobody holds its picture; while one is held (on the
    // clipboard), the other is used; painting into the one given never copies it.
    void kept_images_come_back_when_let_go()
    {
        KeptImages kept;
        const QSize size(1920, 1080);
        const uchar* first = kept.free_image(size, QImage::Format_RGB32).constBits();
        QCOMPARE(kept.free_image(size, QImage::Format_RGB32).constBits(), first);
        const QImage held = kept.free_image(size, QImage::Format_RGB32);
        QImage& next = kept.free_image(size, QImage::Format_RGB32);
        QVERIFY(next.constBits() != first);
        const uchar* second = next.constBits();
        QPainter(&next).fillRect(0, 0, 10, 10, Qt::red);
        QCOMPARE(next.constBits(), second);
        const QImage also_held = next;
        QVERIFY(kept.free_image(size, QImage::Format_RGB32).constBits() != second);
        QCOMPARE(held.constBits(), first);  // a held picture keeps its pixels
        QCOMPARE(also_held.constBits(), second);
        QCOMPARE(kept.free_image(size, QImage::Format_ARGB32_Premultiplied).format(),
                 QImage::Format_ARGB32_Premultiplied);
    }
};

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
