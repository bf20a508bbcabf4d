#include "output/png_encoder.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <zlib.h>

class TestPngEncoder : public QObject {
    Q_OBJECT

    // A picture every pixel of which differs from its neighbours, in `format`; with
    // alpha, half of it translucent and a corner fully transparent.
    static QImage pattern(QSize size, QImage::Format format)
    {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba((x * 7 + y) & 255, (x ^ y * 3) & 255, (y * 5) & 255,
                                           x < size.width() / 2 ? 255 : (x + y * 11) & 255));
        if (size.width() > 2 && size.height() > 2)
            image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        return image.convertToFormat(format);
    }

    // The bytes as a decoder other than ours reads them: every chunk's CRC and the
    // zlib stream's Adler-32 are checked on the way.
    static QImage decoded(const QByteArray& png)
    {
        QImage image;
        return image.loadFromData(png, "PNG") ? image : QImage();
    }

    // The IDAT chunks' data in order, and each chunk's length.
    static QByteArray idat_stream(const QByteArray& png, QVector<int>* lengths = nullptr)
    {
        QByteArray stream;
        for (int at = 8; at + 8 <= png.size();) {
            const int length = int(qFromBigEndian<quint32>(png.constData() + at));
            if (png.mid(at + 4, 4) == "IDAT") {
                stream += png.mid(at + 8, length);
                if (lengths)
                    lengths->append(length);
            }
            at += 12 + length;
        }
        return stream;
    }

private slots:
    // Any picture, any number of bands: a decoder reads back the same pixels (a
    // premultiplied picture as its straight-alpha equivalent, as Qt writes it).
    void decodes_to_the_same_pixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("level");
        const auto premultiplied = int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("4K premultiplied, two bands") << QSize(3840, 2160) << premultiplied << 2 << 1;
        QTest::newRow("odd size, three bands") << QSize(333, 257) << premultiplied << 3 << 1;
        QTest::newRow("one band") << QSize(97, 61) << premultiplied << 1 << 1;
        QTest::newRow("more bands than rows") << QSize(5, 3) << premultiplied << 8 << 1;
        QTest::newRow("one pixel") << QSize(1, 1) << premultiplied << 2 << 1;
        QTest::newRow("opaque: RGB") << QSize(640, 480) << int(QImage::Format_RGB32) << 2 << 1;
        QTest::newRow("straight alpha, level 9") << QSize(200, 150) << int(QImage::Format_ARGB32) << 4 << 9;
        QTest::newRow("one a core") << QSize(300, 700) << premultiplied << 0 << 6;
    }
    void decodes_to_the_same_pixels()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(int, bands);
        QFETCH(int, level);
        const QImage image = pattern(size, QImage::Format(format));
        const QImage read = decoded(encode_png(image, level, bands));
        QVERIFY(!read.isNull());
        QCOMPARE(read.hasAlphaChannel(), image.hasAlphaChannel());
        const QImage::Format straight =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(read.convertToFormat(straight), image.convertToFormat(straight));
    }

    // The stream is one zlib stream whose Adler-32 covers every band: zlib itself
    // must inflate it whole, to the filtered rows' exact length.
    void one_zlib_stream_across_bands()
    {
        const QImage image = pattern(QSize(128, 300), QImage::Format_ARGB32_Premultiplied);
        const QByteArray png = encode_png(image, 1, 3);
        const QByteArray stream = idat_stream(png);
        QVERIFY(!stream.isEmpty());
        QByteArray rows(300 * (128 * 4 + 1) + 1, '\0');
        uLongf out = uLongf(rows.size());
        QCOMPARE(uncompress(reinterpret_cast<Bytef*>(rows.data()), &out,
                            reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
                 Z_OK);
        QCOMPARE(int(out), 300 * (128 * 4 + 1));
    }

    void band_count_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("bands");
        QTest::newRow("4K, two cores") << 2160 << 2 << 2;
        QTest::newRow("4K, one core") << 2160 << 1 << 1;
        QTest::newRow("thin picture: one band") << 100 << 8 << 1;
        QTest::newRow("no band under 64 rows") << 640 << 16 << 10;
        QTest::newRow("no core count known") << 2160 << -1 << 1;
    }
    void band_count()
    {
        QFETCH(int, height);
        QFETCH(int, cores);
        QFETCH(int, bands);
        QCOMPARE(png_band_count(height, cores), bands);
    }

    void null_picture_gives_nothing() { QVERIFY(encode_png(QImage(), 1).isEmpty()); }

    // An 8K snip: its stream goes in IDAT chunks of at most a megabyte, and libpng
    // (through Qt's reader) reads it back whole without a word of complaint.
    void large_picture_in_chunks_libpng_reads_quietly()
    {
        QImage image(7680, 4320, QImage::Format_RGB32);
        QRandomGenerator noise(7);  // hardly compressible: a stream of over 100 MB
        for (int y = 0; y < image.height(); ++y)
            noise.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
        const QByteArray png = encode_png(image, 1);
        QVector<int> lengths;
        idat_stream(png, &lengths);
        QVERIFY(lengths.size() > 1);
        QVERIFY(*std::max_element(lengths.begin(), lengths.end()) <= PNG_IDAT_CHUNK_BYTES);
        static QStringList complaints;
        complaints.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { complaints << text; });
        const QImage back = decoded(png);
        qInstallMessageHandler(previous);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join('\n')));
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back.pixel(7679, 4319) | 0xff000000, image.pixel(7679, 4319) | 0xff000000);
    }
};

QTEST_MAIN(TestPngEncoder)
#include "tst_png_encoder.moc"
