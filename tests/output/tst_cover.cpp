// A cover hides for good: two snips that differ only under it give the same bytes
// in every way the snip leaves the program.
#include "common/theme.h"
#include "output/output_actions.h"
#include "support/snipped_window.h"

#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// QRect counts its last pixel in, so 41 x 31 from (30, 20) ends at right 70 and bottom 50.
const QRect HIDDEN(30, 20, 41, 31);  // the pixels the cover spans, corners included

// The same seed gives the same noise, and two seeds give images that can differ only inside
// HIDDEN. Forcing the alpha byte to 0xff keeps the noise opaque.
QImage snip_with_secret(quint32 seed)
{
    QImage image = test_pattern(120, 80);
    QRandomGenerator random(seed);
    for (int y = HIDDEN.top(); y <= HIDDEN.bottom(); ++y)
        for (int x = HIDDEN.left(); x <= HIDDEN.right(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    return image;
}

// A file that cannot be opened reads as empty, which is why the test first checks that there are
// bytes to compare.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestCover : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // What output gives for the snip with a cover over HIDDEN and marks around and over it.
    QByteArray output_of(const QString& output, const QImage& snip, bool covered = true)
    {
        // Declared before the window, so it is destroyed after it.
        FakeDesktopScope fake;
        fake.desktop.startable = QStringList{"xdg-open"};
        MainWindow window;
        MainWindowTestAccess in{window};
        window._on_snip_taken(QPixmap::fromImage(snip));
        AnnotationCanvasTestAccess marks = in.canvas_state();
        if (covered)
            marks.add_stroke({Tool::Cover, COVER_COLOR, 0, {HIDDEN.topLeft(), HIDDEN.bottomRight()}});
        // These marks come after the cover and cross or surround it: the arrow ends inside HIDDEN
        // at (50, 35) and the highlighter runs through it at y = 40. If they blended with the
        // pixels beneath the cover, the noise would tint them.
        marks.add_stroke({Tool::Arrow, Qt::red, 3, {QPoint(5, 5), QPoint(50, 35)}});
        marks.add_stroke({Tool::Highlighter, HIGHLIGHTER_COLOR, 3, {QPoint(0, 40), QPoint(119, 40)}});
        marks.add_stroke({Tool::Ellipse, Qt::green, 3, {QPoint(25, 15), QPoint(75, 55)}});
        if (output == QLatin1String("clipboard")) {
            window._copy_to_clipboard();
            return QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
        }
        if (output == QLatin1String("mail") || output == QLatin1String("print")) {
            if (output == QLatin1String("mail"))
                window._email_snip();
            else
                window._print_snip();
            // A started call holds the program and then its argument; value() yields an empty
            // string when nothing was started, so the result is empty bytes.
            const QString argument = fake.desktop.started.value(0).value(1);
            // In a mailto URL the path follows the second equals sign, after subject and
            // attachment, and is percent-encoded; print passes the path as it is.
            const QString path = argument.startsWith(QLatin1String("mailto:"))
                                     ? QUrl::fromPercentEncoding(argument.section('=', 2).toLatin1())
                                     : argument;
            const QByteArray bytes = file_bytes(path);
            // Removed so that the next call cannot read this call's file.
            QFile::remove(path);
            return bytes;
        }
        const QString path = dir.filePath(QStringLiteral("snip.") + output);
        fake.desktop.save_path = path;
        window._save_snip();
        const QByteArray bytes = file_bytes(path);
        QFile::remove(path);
        return bytes;
    }

private slots:
    void init() { BASE_DIR = dir.path(); }

    void same_bytes_whatever_lies_under_data()
    {
        QTest::addColumn<QString>("output");
        for (const char* output : {"clipboard", "png", "jpg", "bmp", "mail", "print"})
            QTest::newRow(output) << QString::fromLatin1(output);
    }
    void same_bytes_whatever_lies_under()
    {
        QFETCH(QString, output);
        const QImage one = snip_with_secret(1), other = snip_with_secret(2);
        // The uncovered runs come first to prove that the secret does reach this output; without
        // that, equal covered bytes would show nothing.
        const QByteArray shown = output_of(output, one, false);
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown != output_of(output, other, false), "the two secrets must show uncovered");
        QCOMPARE(output_of(output, one), output_of(output, other));
    }
};

QTEST_MAIN(TestCover)
#include "tst_cover.moc"
