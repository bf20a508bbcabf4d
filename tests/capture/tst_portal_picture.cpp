/*
 * Tests the helpers that turn a portal's screenshot URI into a picture of one screen: getting a
 * local path out of the URI, judging the picture's size, cutting out a screen, reading the file
 * and removing it. The files, links and pipes are made in a temporary directory and the helpers
 * are called on them directly, so no portal takes part. A refusal shows as an empty path or a null
 * image.
 */
#include "capture/portal_picture.h"
#include "platform/memory.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// The tests share one temporary directory, deleted with this object, so each file name belongs to
// a single test.
class TestPortalPicture : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write_png(const QString& name, const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(name);
        image.save(path, "png");
        return path;
    }

private slots:
    // An empty path column means refused. Paths with a dot or dot-dot part are refused rather than
    // resolved, and the encoded row shows that %2e counts as a dot in this.
    void names_the_portal_may_give_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "file:///home/ana/Screenshot.png" << "/home/ana/Screenshot.png";
        QTest::newRow("localhost") << "file://localhost/tmp/out.png" << "/tmp/out.png";
        QTest::newRow("encoded blank") << "file:///tmp/a%20b.png" << "/tmp/a b.png";
        QTest::newRow("another host") << "file://host/tmp/out.png" << "";
        QTest::newRow("relative") << "file:out.png" << "";
        QTest::newRow("dot-dot") << "file:///tmp/../home/ana/thesis.odt" << "";
        QTest::newRow("encoded dot-dot") << "file:///tmp/%2e%2e/etc/passwd" << "";
        QTest::newRow("dot") << "file:///tmp/./out.png" << "";
        QTest::newRow("not a file") << "https://example.org/out.png" << "";
        QTest::newRow("root alone") << "file:///" << "";
        QTest::newRow("empty") << "" << "";
    }
    void names_the_portal_may_give()
    {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        // A refused URI gives no value, which becomes a null QString here; QString compares null
        // and empty as equal.
        QCOMPARE(portal_file_path(uri).value_or(QString()), path);
    }

    // The limit is twice the layout on each side: 1920 allows 3840, so 3842 is refused although
    // its height would do. QSize() is (-1, -1), not zero, and a picture is refused against that
    // too.
    void plausible_sizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("layout");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("the screen") << QSize(1920, 1080) << QSize(1920, 1080) << true;
        QTest::newRow("rendered at scale 2") << QSize(3840, 2160) << QSize(1920, 1080) << true;
        QTest::newRow("past scale 2") << QSize(3842, 1080) << QSize(1920, 1080) << false;
        QTest::newRow("header bomb") << QSize(30000, 30000) << QSize(3840, 2160) << false;
        QTest::newRow("empty") << QSize(0, 0) << QSize(1920, 1080) << false;
        QTest::newRow("no screens") << QSize(10, 10) << QSize() << false;
    }
    void plausible_sizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, layout);
        QFETCH(bool, plausible);
        QCOMPARE(plausible_screen_picture(picture, layout), plausible);
    }

    // A picture of two screens side by side, each screen a top and a bottom colour:
    // left red over green, right blue over yellow.
    void screen_cut_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("upper");  // at a quarter of the cut's width and height
        QTest::addColumn<QRgb>("lower");  // at three quarters
        const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
                   yellow = qRgb(255, 255, 0);
        const QRect both(0, 0, 200, 50), left(0, 0, 100, 50), right(100, 0, 100, 50);
        // The picture's scale is its size over the desktop's: 400 x 100 for 200 x 50 is 2. The
        // left screen is thus 200 x 100 of the picture's pixels, halved to 100 x 50 for a screen
        // at ratio 1.
        QTest::newRow("left at 1x, picture at 2x: cut, then halved")
            << QSize(400, 100) << both << left << 1.0 << QSize(100, 50) << red << green;
        QTest::newRow("right at 2x, picture at 2x: cut as it is")
            << QSize(400, 100) << both << right << 2.0 << QSize(200, 100) << blue << yellow;
        QTest::newRow("left at 1.5, picture at 1.5: cut as it is, not at Qt's 2")
            << QSize(300, 75) << both << left << 1.5 << QSize(150, 75) << red << green;
        QTest::newRow("right at 1x, both at 1x")
            << QSize(200, 50) << both << right << 1.0 << QSize(100, 50) << blue << yellow;
        QTest::newRow("one screen: the picture")
            << QSize(200, 50) << both << both << 1.0 << QSize(200, 50) << red << yellow;
        // The width gives a scale of 2 and the height 1, so no single scale fits. The screen's 200
        // x 50 is taken from the corner, which lies in the left half: red over green.
        QTest::newRow("not this desktop: its top-left part")
            << QSize(400, 50) << both << both << 1.0 << QSize(200, 50) << red << green;
        QTest::newRow("smaller than the screen: as it is") << QSize(150, 50) << QRect(0, 0, 200, 100)
                                                           << QRect(0, 0, 200, 100) << 1.0
                                                           << QSize(150, 50) << red << yellow;
    }
    void screen_cut()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, desktop);
        QFETCH(QRect, screen);
        QFETCH(qreal, dpr);
        QFETCH(QSize, size);
        QFETCH(QRgb, upper);
        QFETCH(QRgb, lower);
        QImage whole(picture, QImage::Format_RGB32);
        // These are whole numbers: at 75 rows h is 37 and the last row stays unpainted, but the
        // samples at rows 18 and 56 miss it.
        const int w = picture.width() / 2, h = picture.height() / 2;
        QPainter p(&whole);
        p.fillRect(0, 0, w, h, Qt::red);
        p.fillRect(0, h, w, h, Qt::green);
        p.fillRect(w, 0, w, h, Qt::blue);
        p.fillRect(w, h, w, h, Qt::yellow);
        p.end();
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const QImage cut = ::screen_cut(whole, desktop, screen, dpr);
        // A cut may read the picture's memory: it must not change with the picture,
        // nor outlive it.
        whole.fill(Qt::black);
        whole = QImage();
        QCOMPARE(cut.size(), size);
        QCOMPARE(cut.pixel(cut.width() / 4, cut.height() / 4), upper);
        QCOMPARE(cut.pixel(cut.width() * 3 / 4, cut.height() * 3 / 4), lower);
    }

    // Memory made ready during the wait is what the picture is decoded into, where
    // it fits; otherwise the picture comes in memory of its own, whole.
    void decodes_into_memory_made_ready()
    {
        const QString path = write_png("ready.png", {200, 100});
        const QImage want = QImage(path).convertToFormat(QImage::Format_RGB32);
        QImage ready(200, 100, QImage::Format_RGB32);
        const uchar* memory = ready.constBits();
        // The image is moved in so that no second reference stays here: QImage shares its data,
        // and writing to a shared image copies it first, which would change the address.
        const QImage got = read_portal_picture(path, {200, 100}, std::move(ready));
        QCOMPARE(got.constBits(), memory);
        QCOMPARE(got, want);
        // 50 x 50 cannot hold 200 x 100, so the result has its own memory and possibly another
        // format, hence the conversion before comparing.
        const QImage other = read_portal_picture(path, {200, 100}, QImage(50, 50, QImage::Format_RGB32));
        QCOMPARE(other.convertToFormat(QImage::Format_RGB32), want);
        // A picture with an alpha channel (as GNOME and sway with several outputs give
        // it) in the same memory, opaque; a screen's worth is made ready on large pages,
        // memory that Qt does not own and so will not convert where it lies.
        const QSize large(1024, 600);
        QImage with_alpha(large, QImage::Format_ARGB32);
        with_alpha.fill(qRgba(10, 20, 30, 255));
        with_alpha.setPixel(7, 5, qRgba(40, 50, 60, 128));
        const QString alpha_path = dir.filePath("alpha.png");
        QVERIFY(with_alpha.save(alpha_path, "png"));
        ready = image_on_large_pages(large, QImage::Format_RGB32);
        memory = ready.constBits();
        const QImage opaque = read_portal_picture(alpha_path, large, std::move(ready));
        QCOMPARE(opaque.constBits(), memory);
        QCOMPARE(opaque.format(), QImage::Format_RGB32);
        QCOMPARE(opaque.pixel(5, 5), qRgb(10, 20, 30));
        // The alpha is dropped, not blended in: the pixel written with alpha 128 keeps its colour,
        // where premultiplying would give about (20, 25, 30).
        QCOMPARE(opaque.pixel(7, 5), qRgb(40, 50, 60));
    }

    void reads_only_a_plausible_regular_file()
    {
        const QSize layout(200, 100);
        QCOMPARE(read_portal_picture(write_png("ok.png", {200, 100}), layout).size(), QSize(200, 100));
        // 401 is one pixel past twice the layout's width.
        QVERIFY(read_portal_picture(write_png("big.png", {401, 100}), layout).isNull());
        // A pipe nobody writes to: refused at once, not waited on.
        const QString fifo = dir.filePath("pipe");
        // Opening a pipe for reading normally blocks until a writer comes, so a plain open would
        // hang the test at the read below.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(read_portal_picture(fifo, layout).isNull());
        // A link is not the portal's own file.
        QVERIFY(QFile::link(dir.filePath("ok.png"), dir.filePath("link.png")));
        QVERIFY(read_portal_picture(dir.filePath("link.png"), layout).isNull());
        QVERIFY(read_portal_picture(dir.filePath("missing.png"), layout).isNull());
    }

    void removes_only_a_regular_file()
    {
        const QString file = write_png("shot.png", {4, 4});
        QVERIFY(QFile::link(file, dir.filePath("shot-link.png")));
        QVERIFY(QDir(dir.path()).mkdir("folder.png"));
        const QString fifo = dir.filePath("shot-pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& kept : {dir.filePath("shot-link.png"), dir.filePath("folder.png"), fifo}) {
            remove_portal_file(kept);
            // QFileInfo::exists follows a link and would be false if only its target had gone,
            // while isSymLink still sees the link itself. The check after the loop then shows that
            // removing through the link did not reach its target.
            QVERIFY2(QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(), qPrintable(kept));
        }
        QVERIFY(QFile::exists(file));
        remove_portal_file(file);
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestPortalPicture)
#include "tst_portal_picture.moc"
