// KWin's raw pixels read as a picture: in place where they already are opaque
// 32-bit pixels, converted otherwise, refused where the answer and the bytes differ.
#include "platform/kwin_screenshot.h"

#include <QtTest>

class TestKwinScreenshot : public QObject {
    Q_OBJECT

private slots:
    void pixels_read_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("in_place");
        const int argb = QImage::Format_ARGB32, pre = QImage::Format_ARGB32_Premultiplied,
                  rgba = QImage::Format_RGBA8888, rgb888 = QImage::Format_RGB888;
        // 4 x 3 pictures; a stride may carry padding.
        QTest::newRow("ARGB32") << argb << 4 << 16 << 48 << true << true;
        QTest::newRow("premultiplied, padded rows") << pre << 4 << 20 << 60 << true << true;
        QTest::newRow("RGBA8888") << rgba << 4 << 16 << 48 << true << false;
        QTest::newRow("24 bits a pixel") << rgb888 << 4 << 12 << 36 << true << false;
        QTest::newRow("cut short") << argb << 4 << 16 << 47 << false << false;
        QTest::newRow("a stride too small for the width") << argb << 4 << 12 << 48 << false << false;
        QTest::newRow("no width") << argb << 0 << 16 << 48 << false << false;
        QTest::newRow("no such format") << 9999 << 4 << 16 << 48 << false << false;
        QTest::newRow("invalid format") << int(QImage::Format_Invalid) << 4 << 16 << 48 << false << false;
    }
    void pixels_read()
    {
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, stride);
        QFETCH(int, bytes);
        QFETCH(bool, read);
        QFETCH(bool, in_place);
        // Every pixel's bytes a navy opaque colour in the format's own order.
        QImage source(4, 3, format > 0 && format < QImage::NImageFormats ? QImage::Format(format)
                                                                           : QImage::Format_ARGB32);
        source.fill(QColor(0x12, 0x34, 0x56));
        QByteArray pixels(bytes, '\0');
        for (int y = 0; y < 3 && (y + 1) * stride <= bytes; ++y)
            memcpy(pixels.data() + y * stride, source.constScanLine(y), size_t(qMin(stride, int(source.bytesPerLine()))));
        const char* const where = pixels.constData();
        const QVariantMap answer = {{"width", width}, {"height", 3}, {"stride", stride}, {"format", format}};
        QString failure;
        const QImage picture = kwin_picture(answer, std::move(pixels), &failure);
        QCOMPARE(!picture.isNull(), read);
        QCOMPARE(failure.isEmpty(), read);
        if (!read)
            return;
        QCOMPARE(picture.size(), QSize(4, 3));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.pixel(3, 2), QColor(0x12, 0x34, 0x56).rgb());
        QCOMPARE(reinterpret_cast<const char*>(picture.constBits()) == where, in_place);
    }
};

QTEST_GUILESS_MAIN(TestKwinScreenshot)
#include "tst_kwin_screenshot.moc"
