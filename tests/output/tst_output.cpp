/*
 * Exercises the ways a snip leaves the program: clipboard, saved file, mail and print, with the
 * names, folders and sweeping of the temporary files behind the last two. A fake desktop takes the
 * place of dialogs, message boxes and program starts: a test sets what the dialog returns or which
 * program may start, runs the action, then reads the recorded calls and the files on disk.
 * BASE_DIR, XDG_RUNTIME_DIR and TMPDIR are process-wide and decide where temporary files go.
 * init() sets only BASE_DIR anew; the other two keep whatever a test leaves in them.
 */
#include "common/identity.h"
#include "common/theme.h"
#include "output/output_actions.h"
#include "output/output_files.h"
#include "support/snipped_window.h"

#include <QClipboard>
#include <QMimeData>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as empty, so a comparison with known text also fails when the
// file is gone.
QByteArray file_text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class TestOutput : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The flattened image of a 40 x 30 white snip with one red stroke across it.
    static QPixmap marked_up()
    {
        QPixmap image(40, 30);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(0, 14, 40, 3, Qt::red);
        p.end();
        return image;
    }

private slots:
    // Qt Test calls this before every test function and data row, so a test may point BASE_DIR
    // elsewhere without putting it back.
    void init() { BASE_DIR = dir.path(); }

    void names()
    {
        // Month, day, hour and second have one digit each here, so the expected stamp also pins
        // the zero padding: 3 becomes 03 and 9 becomes 09.
        const QDateTime when(QDate(2025, 3, 14), QTime(9, 30, 5));
        QCOMPARE(time_stamp(when), QStringLiteral("20250314_093005"));
        QCOMPARE(default_save_name(when), QStringLiteral("Velquin_20250314_093005.png"));
        // The process id goes last, just before the suffix, where temporary_file_owner() reads it
        // back.
        QCOMPARE(temporary_name("temp_snip_", when, 4321),
                 QStringLiteral("temp_snip_20250314_093005_4321.png"));
        QCOMPARE(QString::fromUtf8(SAVE_FILTER),
                 QStringLiteral("Imágenes PNG (*.png);;Imágenes JPEG (*.jpg);;Imágenes BMP "
                                "(*.bmp);;Todos los archivos (*)"));
    }

    void temporary_file_owners_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("owner");  // 0: none
        QTest::newRow("ours") << "temp_snip_20250314_093005_4321.png" << qint64(4321);
        QTest::newRow("print") << "temp_print_20250314_093005_77.png" << qint64(77);
        // With no id after the time, 093005 must not be taken for one.
        QTest::newRow("older runs: no id") << "temp_snip_20250314_093005.png" << qint64(0);
        // The whole last part has to be a number; the digit at the end of x1 is not enough.
        QTest::newRow("not a number") << "temp_snip_20250314_093005_x1.png" << qint64(0);
        QTest::newRow("not png") << "temp_print_20250314_093005_77.txt" << qint64(0);
        QTest::newRow("other prefix") << "Velquin_20250314_093005_77.png" << qint64(0);
    }
    void temporary_file_owners()
    {
        QFETCH(QString, name);
        QFETCH(qint64, owner);
        QCOMPARE(temporary_file_owner(name).value_or(0), owner);
    }

    // The sweep goes by prefix, kind of entry and owner. Files with no id in their name are taken,
    // as is temp_print_notes.txt; a name with an id stays only if that process is another one and
    // still running.
    void sweep_takes_prefixed_entries_only()
    {
        QTemporaryDir base;
        // QVERIFY returns from the lambda, not from the test: a failed open is recorded as a
        // failure, but the lines after the call still run.
        auto touch = [&](const char* name) {
            QFile f(base.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch("temp_snip_20250101_000000.png");
        touch("temp_print_notes.txt");
        touch("xtemp_snip_a.png");
        touch("Temp_snip_upper.png");
        touch("temp_snip_20250101_000000_100.png");   // our own
        touch("temp_print_20250101_000000_200.png");  // another copy, still running
        touch("temp_snip_20250101_000000_300.png");   // a copy that has quit
        // A folder is left alone although its name has the prefix.
        QDir(base.path()).mkdir("temp_snip_dir");
        // 100 counts as running but is the caller's own id, so its file goes; 200 is another live
        // process and keeps its file; 300 is not running, so its file goes too.
        sweep_temporary_files(base.path(), 100, [](qint64 pid) { return pid == 100 || pid == 200; });
        QStringList left = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The sort is case-sensitive and puts capitals first, hence Temp_snip_upper.png at the
        // head of the expected list.
        left.sort();
        QCOMPARE(left, (QStringList{"Temp_snip_upper.png", "temp_print_20250101_000000_200.png",
                                    "temp_snip_dir", "xtemp_snip_a.png"}));
        sweep_temporary_files(base.filePath("does-not-exist"), 100);  // nothing to list: no harm
        // The sweeps above judge made-up ids; here the real check is asked about the one process
        // sure to be alive, this one.
        QVERIFY(process_running(QCoreApplication::applicationPid()));
    }

    void nothing_before_a_snip()
    {
        FakeDesktopScope fake;
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        window.activateWindow();
        // Key clicks trigger the window's shortcuts only while it is active. Without this wait the
        // checks below could pass merely because no key arrived.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The clipboard is shared by all tests in the process, so an earlier copy would otherwise
        // look like one made here.
        QApplication::clipboard()->clear();
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        window._email_snip();
        window._print_snip();
        QVERIFY(QApplication::clipboard()->pixmap().isNull());
        QVERIFY(fake.desktop.save_calls.isEmpty());
        QVERIFY(fake.desktop.started.isEmpty());
        QCOMPARE(in.title_bar().title_label->text(), QStringLiteral("Velquin v 1.0"));
        QCOMPARE(program_title(), QStringLiteral("Velquin v 1.0"));
    }

    void copy_and_flash_timing()
    {
        SnippedWindow s;
        s.window._copy_to_clipboard();
        // Offered as PNG bytes alone: an image in the data would be encoded again by
        // Qt for every paste.
        const QMimeData* offered = QApplication::clipboard()->mimeData();
        QCOMPARE(offered->formats(), QStringList{QStringLiteral("image/png")});
        QVERIFY(!offered->hasImage());
        const QByteArray png = offered->data(QStringLiteral("image/png"));
        QCOMPARE(offered->data(QStringLiteral("image/png")), png);  // a second paste: the same bytes
        const QImage copied = QImage::fromData(png, "PNG");
        QCOMPARE(copied.size(), QSize(40, 30));
        // The pixel lies on the red stroke, so the clipboard holds the marked-up image and not the
        // bare white snip.
        QCOMPARE(copied.pixel(20, 15), qRgb(255, 0, 0));
        QCOMPARE(s.title(), QStringLiteral("¡Copiado!"));
        // A flash lasts 2000 ms. The second copy comes 1500 ms into the first, whose timer fires
        // 500 ms later. The 1000 ms limit below ends well before the second copy's own timer, so
        // only the first can satisfy it.
        QTest::qWait(1500);
        s.window._copy_to_clipboard();
        // The first flash's own timer restores the title 500 ms after the second copy.
        QTRY_COMPARE_WITH_TIMEOUT(s.title(), QStringLiteral("Velquin v 1.0"), 1000);
        s.window._print_snip();
        QCOMPARE(s.title(), QStringLiteral("Velquin v 1.0"));  // print never flashes
    }

    void save_format_choice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("format");
        // A known suffix in the name wins; the filter decides only when the suffix is missing or
        // unknown, and png is left when neither names a format.
        QTest::newRow("suffix beats filter") << "a.bmp" << "Imágenes PNG (*.png)" << QByteArray("bmp");
        QTest::newRow("upper-case suffix") << "A.JPG" << "Imágenes PNG (*.png)" << QByteArray("jpg");
        // The suffix comes back as typed, jpeg and not jpg; both name the same image format to Qt.
        QTest::newRow("jpeg suffix") << "a.jpeg" << "Imágenes BMP (*.bmp)" << QByteArray("jpeg");
        QTest::newRow("no suffix, JPEG filter") << "captura" << "Imágenes JPEG (*.jpg)" << QByteArray("jpg");
        QTest::newRow("no suffix, BMP filter") << "captura" << "Imágenes BMP (*.bmp)" << QByteArray("bmp");
        QTest::newRow("unknown suffix, PNG filter") << "a.txt" << "Imágenes PNG (*.png)" << QByteArray("png");
        QTest::newRow("unknown suffix, all files") << "a.txt" << "Todos los archivos (*)" << QByteArray("png");
        // The dot belongs to the folder x.d. Searching the whole path for a suffix would find one
        // there, so only the last part counts.
        QTest::newRow("dot in folder only") << "/tmp/x.d/captura" << "Imágenes BMP (*.bmp)" << QByteArray("bmp");
    }
    void save_format_choice()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QByteArray, format);
        QCOMPARE(save_format(name, filter), format);
    }

    void transparency_by_format_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QRgb>("under_transparent");  // what a viewer shows there
        // Zero in all four channels, so the alpha comparison tells kept transparency from a
        // flattened background; the other two rows expect alpha 255.
        QTest::newRow("png keeps it") << QByteArray("png") << qRgba(0, 0, 0, 0);
        QTest::newRow("jpeg on white") << QByteArray("jpg") << qRgb(255, 255, 255);
        QTest::newRow("bmp on white") << QByteArray("bmp") << qRgb(255, 255, 255);
    }
    void transparency_by_format()
    {
        QFETCH(QByteArray, format);
        QFETCH(QRgb, under_transparent);
        // Transparent on the left, red on the right, each a whole JPEG block.
        QImage image(32, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 32; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        const QString path = dir.filePath("t." + format);
        QVERIFY(write_image_file(image, path, format));
        // JPEG and BMP may load in a format without alpha; after conversion such pixels read as
        // alpha 255, and one comparison serves all three rows.
        const QImage read = QImage(path).convertToFormat(QImage::Format_ARGB32);
        const QRgb shown = read.pixel(4, 8);
        QCOMPARE(qAlpha(shown), qAlpha(under_transparent));
        for (int channel : {qRed(shown), qGreen(shown), qBlue(shown)})  // JPEG may be off by one
            QVERIFY2(qAbs(channel - qRed(under_transparent)) <= 2, qPrintable(QString::number(shown, 16)));
        // JPEG shifts the red a little as well, so this asks only for clearly red. Together with
        // the left side it shows that just the transparent pixels were replaced.
        QVERIFY(qRed(read.pixel(27, 8)) > 200 && qGreen(read.pixel(27, 8)) < 60);
    }

    void failed_write_leaves_the_old_file()
    {
        const QString path = dir.filePath("old.png");
        QImage old(8, 8, QImage::Format_RGB32);
        old.fill(Qt::green);
        QVERIFY(write_image_file(old, path, "png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // An unknown format makes the write fail after a good file is already in place; the old
        // green pixels must survive it.
        QVERIFY(!write_image_file(image, path, "no-such-format"));
        QCOMPARE(QImage(path).pixel(0, 0), qRgb(0, 255, 0));
        // The wildcard also matches a temporary file named after the target, so a half-written
        // leftover beside old.png would fail the test.
        QCOMPARE(QDir(dir.path()).entryList({"old.png*"}, QDir::Files), QStringList{"old.png"});
    }

    void save_formats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bmp whatever the filter") << "a.bmp" << "Imágenes PNG (*.png)" << QByteArray("bmp");
        // Qt's reader reports jpeg for any JPEG file, so the expected value differs from the jpg
        // that save_format() gives for the same name.
        QTest::newRow("jpg whatever the filter") << "a.jpg" << "Imágenes BMP (*.bmp)" << QByteArray("jpeg");
        QTest::newRow("png") << "a.png" << "Imágenes JPEG (*.jpg)" << QByteArray("png");
        QTest::newRow("no suffix, JPEG filter") << "captura" << "Imágenes JPEG (*.jpg)" << QByteArray("jpeg");
        // The name stays notes.txt, but its content is PNG: the reader finds the format from the
        // data when the suffix does not help.
        QTest::newRow("unknown suffix, all files") << "notes.txt" << "Todos los archivos (*)" << QByteArray("png");
        QTest::newRow("no suffix, BMP filter") << "captura" << "Imágenes BMP (*.bmp)" << QByteArray("bmp");
    }
    void save_formats()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QByteArray, format);
        SnippedWindow s;
        s.fake.desktop.save_path = dir.filePath(name);
        s.fake.desktop.save_filter = filter;
        s.window.show();  // the window's keys work while it is the active window
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QTest::keyClick(&s.window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(s.fake.desktop.save_calls.size(), 1);
        // Only the start is compared, because the rest of the suggested name holds the current
        // time.
        QVERIFY(s.fake.desktop.save_calls[0].startsWith("Guardar recorte|Velquin_"));
        QImageReader reader(dir.filePath(name));
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.read().size(), QSize(40, 30));
        QCOMPARE(s.title(), QStringLiteral("¡Guardado!"));
        // Two rows save as captura, once as JPEG and once as BMP, so neither may leave its file
        // for the other.
        QFile::remove(dir.filePath(name));
    }

    void save_failure_and_cancel()
    {
        SnippedWindow s;
        // An empty path means the user closed the dialog: that is no error, so there is neither a
        // message nor a flash.
        s.fake.desktop.save_path = QString();  // cancelled
        s.window._save_snip();
        QVERIFY(s.fake.desktop.messages.isEmpty());
        QCOMPARE(s.title(), QStringLiteral("Velquin v 1.0"));

        // The folder does not exist; it is not created for the user, and the warning gives both
        // the full path and the reason.
        const QString path = dir.filePath("missing-dir/a.png");
        s.fake.desktop.save_path = path;
        s.window._save_snip();
        QCOMPARE(s.fake.desktop.messages,
                 QStringList{"warning|Guardar|No se pudo guardar la imagen en:\n" + path +
                             "\n\nLa carpeta no existe."});
        QCOMPARE(s.title(), QStringLiteral("Velquin v 1.0"));
    }

    // In a shared folder (sticky, writable by all, as /tmp) a link another user
    // planted is not followed: the save is refused and its target left alone. The
    // user's own link is followed, as editors do.
    void save_refuses_a_planted_link()
    {
        if (::geteuid() != 0)
            QSKIP("making a link another user owns needs root");
        QTemporaryDir shared;
        // 01777 is write access for all plus the sticky bit, the same mode as /tmp.
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QString target = dir.filePath("thesis.png");
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write("the user's own words") > 0);
        victim.close();
        const QString planted = shared.filePath("snip.png"), own = shared.filePath("mine.png");
        // The user's own link points at a file that does not exist yet; saving through it has to
        // create that file.
        QVERIFY(QFile::link(target, planted) && QFile::link(dir.filePath("mine-target.png"), own));
        // lchown changes the owner of the link itself, where chown would follow it and change the
        // target. The id only has to differ from the user running the test.
        QVERIFY(::lchown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
        QVERIFY(is_planted_link(planted));
        QVERIFY(!is_planted_link(own));

        SnippedWindow s;
        s.fake.desktop.save_path = planted;
        s.window._save_snip();
        QCOMPARE(s.fake.desktop.messages.size(), 1);
        QVERIFY(s.fake.desktop.messages[0].startsWith("warning|Guardar|No se pudo guardar la imagen en:\n" + planted));
        QVERIFY(s.fake.desktop.messages[0].contains(QStringLiteral("enlace de otro usuario")));
        // The refusal has to come before anything is opened for writing, since opening through the
        // link would already cut the target short.
        QCOMPARE(file_text(target), QByteArray("the user's own words"));
        s.fake.desktop.save_path = own;
        s.window._save_snip();
        QCOMPARE(s.title(), QStringLiteral("¡Guardado!"));
        // The image is found under the link's target, which shows that the link was followed and
        // the save went through it.
        QCOMPARE(QImage(dir.filePath("mine-target.png")).size(), QSize(40, 30));
    }

    void mail_hands_encoded_path()
    {
        // Characters that would cut or change an unencoded path in the URL.
        QTemporaryDir odd(QDir::tempPath() + "/a&b #c%41 XXXXXX");
        BASE_DIR = odd.path();
        FakeDesktop desktop;
        desktop.startable = QStringList{"xdg-open"};
        QCOMPARE(email_image(marked_up(), desktop, nullptr), Flash(QStringLiteral("¡Enviando!")));
        QCOMPARE(desktop.started.size(), 1);
        const QStringList call = desktop.started[0];
        QCOMPARE(call.size(), 2);
        QCOMPARE(call[0], QStringLiteral("xdg-open"));
        const QString prefix = QStringLiteral("mailto:?subject=Velquin&attachment=");
        QVERIFY(call[1].startsWith(prefix));
        const QString encoded = call[1].mid(prefix.size());
        for (const char* raw : {"&", "#", " "})
            QVERIFY2(!encoded.contains(QLatin1String(raw)), raw);
        // Decoding must give back the exact path, with %41 still in it, so the percent sign itself
        // has to be encoded as well.
        const QString file = QUrl::fromPercentEncoding(encoded.toLatin1());
        QVERIFY(file.startsWith(odd.path() + "/temp_snip_"));
        QCOMPARE(QImage(file).size(), QSize(40, 30));
        QCOMPARE(mail_url("/x/a b"), QStringLiteral("mailto:?subject=Velquin&attachment=/x/a%20b"));
    }

    void mail_and_print_without_opener()
    {
        FakeDesktop desktop;
        QCOMPARE(email_image(marked_up(), desktop, nullptr), Flash(QStringLiteral("¡Enviando!")));
        // No program may start here, yet each attempt is recorded: first the URL with the
        // attachment, then a bare one without it. When both fail, a message tells the user where
        // the snip was saved.
        QCOMPARE(desktop.started.size(), 2);
        QCOMPARE(desktop.started[1], (QStringList{"xdg-open", "mailto:?subject=Velquin"}));
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(desktop.messages[0].startsWith("info|Enviar|El recorte se guardó en:\n" +
                                               dir.path() + "/temp_snip_"));

        QCOMPARE(print_image(marked_up(), desktop, nullptr), Flash());
        // The list keeps growing across both calls, so print's single attempt is the third entry,
        // at index 2.
        QCOMPARE(desktop.started.size(), 3);
        QVERIFY(desktop.started[2][1].startsWith(dir.path() + "/temp_print_"));
        QVERIFY(desktop.messages[1].startsWith("info|Imprimir|Imagen guardada en:\n"));
        // The message has just named this file to the user, so it must not be deleted when the
        // opener fails.
        QVERIFY(QFile::exists(desktop.started[2][1]));
    }

    void unwritable_base_dir_falls_back_to_the_runtime_dir()
    {
        // A system-wide install: the program's folder takes no files of the user's.
        BASE_DIR = dir.filePath("no-such-dir");
        QTemporaryDir runtime;
        // The runtime folder is looked up through the environment, so it has to be set before
        // print_image() picks a place to write.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        FakeDesktop desktop;
        desktop.startable = QStringList{"xdg-open"};
        QCOMPARE(print_image(marked_up(), desktop, nullptr), Flash());
        QVERIFY(desktop.messages.isEmpty());
        QCOMPARE(desktop.started.size(), 1);
        const QString file = desktop.started[0].value(1);
        QVERIFY2(file.startsWith(runtime.path() + "/velquin/temp_print_"), qPrintable(file));
        QCOMPARE(QImage(file).size(), QSize(40, 30));
        // The mask 0x0077 covers Qt's group and other permission bits; all must be clear, leaving
        // the folder to its owner alone.
        QCOMPARE(QFileInfo(runtime.path() + "/velquin").permissions() & 0x0077, QFileDevice::Permissions());
        // Swept at quit like the files beside the program.
        sweep_temporary_files(private_temporary_dir(false), QCoreApplication::applicationPid());
        // The file name carries this process's id, which is the id given to the sweep, so it goes
        // although the process is still running.
        QVERIFY(!QFile::exists(file));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void nowhere_to_write_is_reported()
    {
        BASE_DIR = dir.filePath("no-such-dir");
        qunsetenv("XDG_RUNTIME_DIR");
        // Kept for restoring at the end, because QTemporaryDir in later tests uses the same
        // variable. If it was unset it comes back empty, which Qt treats as not set.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("no-such-tmp")));
        FakeDesktop desktop;
        desktop.startable = QStringList{"xdg-open"};
        QCOMPARE(email_image(marked_up(), desktop, nullptr), Flash());
        QCOMPARE(print_image(marked_up(), desktop, nullptr), Flash());
        QVERIFY(desktop.started.isEmpty());
        QCOMPARE(desktop.messages.size(), 2);
        // The message names the path under BASE_DIR, the first choice, and not one of the
        // fallbacks that failed after it.
        QVERIFY(desktop.messages[0].startsWith(
            "info|Enviar|No se pudo escribir el archivo temporal:\n" + BASE_DIR + "/temp_snip_"));
        QVERIFY(desktop.messages[1].startsWith(
            "info|Imprimir|No se pudo escribir el archivo temporal:\n"));
        qputenv("TMPDIR", tmpdir);
    }

    void window_flashes_only_what_output_confirms()
    {
        // Through the window: a failed mail leaves the title alone.
        BASE_DIR = dir.filePath("no-such-dir");
        qunsetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("no-such-tmp")));
        SnippedWindow s;
        s.window._email_snip();
        // The one message shows that the mail was tried and failed; without it, an unchanged title
        // could also mean that nothing ran.
        QCOMPARE(s.fake.desktop.messages.size(), 1);
        QCOMPARE(s.title(), QStringLiteral("Velquin v 1.0"));
        qputenv("TMPDIR", tmpdir);
    }

    void save_dialog_starts_where_the_user_can_write_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<QString>("start");
        // A bare file name leaves the dialog in the current folder; the other rows give a full
        // path.
        QTest::newRow("a terminal's folder") << true << "/home/ana/Imágenes" << "V.png";
        QTest::newRow("started in /") << false << "/home/ana/Imágenes" << "/home/ana/Imágenes/V.png";
        // With no Pictures folder the start is the home folder, and the empty string must not turn
        // into a path like /V.png.
        QTest::newRow("no Pictures folder") << false << "" << "/home/ana/V.png";
    }
    void save_dialog_starts_where_the_user_can_write()
    {
        QFETCH(bool, writable);
        QFETCH(QString, pictures);
        QFETCH(QString, start);
        QCOMPARE(save_dialog_start("V.png", writable, pictures, "/home/ana"), start);
    }

    void refused_private_folder_is_named_with_why_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("why");
        QTest::newRow("a planted link") << "link" << "es un enlace";
        QTest::newRow("open to others") << "0777" << "otros usuarios";
        QTest::newRow("a file") << "file" << "no es una carpeta";
        // Made first by someone else, private to them (only root can plant it here).
        QTest::newRow("another user's") << "other" << "pertenece a otro usuario";
    }
    // Each row plants something at the velquin path inside the runtime folder before the program
    // can make that folder itself. The print must then stop with a message instead of using what
    // it finds there.
    void refused_private_folder_is_named_with_why()
    {
        QFETCH(QString, plant);
        QFETCH(QString, why);
        // A missing BASE_DIR forces the fallback to the runtime folder, the only place where the
        // planted entry matters.
        BASE_DIR = dir.filePath("no-such-dir");
        QTemporaryDir runtime;
        const QString planted = runtime.filePath("velquin");
        // The link leads to a real folder the user can write to, so being a link is the only thing
        // that can get it refused.
        if (plant == "link")
            QVERIFY(QFile::link(dir.path(), planted));
        else if (plant == "file")
            QVERIFY(QFile(planted).open(QIODevice::WriteOnly));
        else if (plant == "other") {
            if (::getuid() != 0)
                QSKIP("giving a folder to another user needs root");
            // Mode 0700 is right for a private folder, so ownership alone is left as the reason.
            // In the last branch chmod is needed as well, since the umask would take bits away
            // from a plain mkdir.
            QVERIFY(QDir().mkdir(planted) && ::chmod(QFile::encodeName(planted).constData(), 0700) == 0);
            QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
        } else
            QVERIFY(QDir().mkdir(planted) && ::chmod(QFile::encodeName(planted).constData(), 0777) == 0);
        // Set only after the skip above, so a skipped row leaves the environment as it was.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        FakeDesktop desktop;
        desktop.startable = QStringList{"xdg-open"};
        QCOMPARE(print_image(marked_up(), desktop, nullptr), Flash());
        QVERIFY(desktop.started.isEmpty());
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY2(desktop.messages[0].contains(planted) && desktop.messages[0].contains(why),
                 qPrintable(desktop.messages[0]));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void system_folders_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<bool>("system");
        QTest::newRow("usr lib") << "/usr/lib/velquin" << true;
        QTest::newRow("usr local") << "/usr/local/lib/velquin" << true;
        QTest::newRow("opt") << "/opt/velquin" << true;
        // The path is tidied before it is judged: /home/../usr/lib is /usr/lib, although the text
        // begins with /home.
        QTest::newRow("usr, untidy") << "/home/../usr/lib/velquin" << true;
        QTest::newRow("home") << "/home/ana/velquin/build" << false;
        // The match is on whole folder names, so /usrdata does not count as lying under /usr.
        QTest::newRow("usr as a word") << "/usrdata/velquin" << false;
        QTest::newRow("tmp") << "/tmp/velquin" << false;
    }
    void system_folders()
    {
        // This local string hides the temporary folder member of the same name for the rest of the
        // function.
        QFETCH(QString, dir);
        QFETCH(bool, system);
        QCOMPARE(is_system_location(dir), system);
    }
};

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
