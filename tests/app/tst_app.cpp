#include "app/about_dialog.h"
#include "app/command_line.h"
#include "app/keys_sheet.h"
#include "app/logo.h"
#include "app/splash.h"
#include "app/startup.h"
#include "common/theme.h"
#include "app/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestApp : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Saves a solid red image over the shared logo.png, so a second call replaces the first logo.
    // The colour matters: callers tell the logo from the white splash by looking for red.
    QString write_logo(const QSize& size)
    {
        QImage logo(size, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        logo.save(path);
        return path;
    }

private slots:
    // Setting BASE_DIR again each time also undoes the change made by
    // base_dir_ignores_working_directory.
    void init() { BASE_DIR = dir.path(); QFile::remove(dir.filePath("logo.png")); }

    void logo_placement_data()
    {
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<QRect>("expected");
        // The longer side is scaled to 130: 400 x 200 becomes 130 x 65, and a left edge of 35
        // centres it in a width of 200.
        QTest::newRow("wide") << QSize(400, 200) << QRect(35, 8, 130, 65);
        // The width becomes 65, and (200 - 65) / 2 = 67.5 is cut to 67.
        QTest::newRow("tall, rounds down") << QSize(200, 400) << QRect(67, 8, 65, 130);
        QTest::newRow("small is enlarged") << QSize(50, 50) << QRect(35, 8, 130, 130);
    }
    void logo_placement()
    {
        QFETCH(QSize, logo);
        QFETCH(QRect, expected);
        QCOMPARE(splash_logo_rect(logo), expected);

        // And the painted splash really puts it there: red inside, white outside.
        const QImage splash = paint_splash(write_logo(logo)).toImage();
        QCOMPARE(QColor(splash.pixel(expected.center())), QColor(Qt::red));
        // Sampled two pixels outside the edge, so a blended pixel right at the border cannot
        // decide the result.
        QCOMPARE(QColor(splash.pixel(expected.left() - 2, expected.center().y())),
                 QColor(Qt::white));
    }

    void unusable_logo_draws_the_fallback_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not an image") << QByteArray("this is not a png");
        // A PNG header that claims 20000 x 20000: refused before anything is decoded.
        QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a");
        huge += QByteArray::fromHex("0000000d4948445200004e2000004e200806000000e3704639");
        QTest::newRow("huge") << huge;
    }
    void unusable_logo_draws_the_fallback()
    {
        QFETCH(QByteArray, content);
        // Painted while no logo.png exists, so this is the reference picture; it has to be taken
        // before the file is written below.
        const QImage missing = paint_splash(dir.filePath("logo.png")).toImage();
        QFile file(dir.filePath("logo.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The loader reports failure as a null image, and the splash must then match the one
        // painted with no file, pixel for pixel.
        QVERIFY(load_logo_image(file.fileName()).isNull());
        QCOMPARE(paint_splash(file.fileName()).toImage(), missing);
        // The fallback disc: plain accent navy on its rim, white outside it.
        QCOMPARE(QColor(missing.pixel(100, 145)), QColor(OLIVE_ACCENT));
        QCOMPARE(QColor(missing.pixel(20, 20)), QColor(Qt::white));
        QCOMPARE(QColor(missing.pixel(100, 195)), QColor(OLIVE_ACCENT));  // accent bar
    }

    void logo_edge_cases()
    {
        // A named pipe would block the read forever: only regular files are opened.
        const QString fifo = dir.filePath("logo.png");
        // mkfifo fails if the path already exists, so this relies on init() having removed
        // logo.png.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(load_logo_image(fifo).isNull());
        // The pipe has to go before write_logo uses the same path, as opening it for writing could
        // block with no reader.
        QFile::remove(fifo);
        // A large logo is decoded at about the size it is shown at.
        const QImage big = load_logo_image(write_logo(QSize(4000, 2000)));
        // The longer side is brought down to LOGO_DECODE_SIDE and the 2:1 shape is kept.
        QCOMPARE(big.size(), QSize(LOGO_DECODE_SIDE, LOGO_DECODE_SIDE / 2));
        QCOMPARE(QColor(big.pixel(10, 10)), QColor(Qt::red));
        // Loading only shrinks: 200 x 100 keeps its size here, and enlarging is left to the
        // placement in splash_logo_rect.
        QCOMPARE(load_logo_image(write_logo(QSize(200, 100))).size(), QSize(200, 100));
        // A 16-bit one is decoded whole: past a bound, by its header, the fallback.
        QImage wide(2100, 2100, QImage::Format_RGBA64);
        wide.fill(Qt::red);
        QVERIFY(wide.save(dir.filePath("logo.png")));
        // Checks the test's own input: had the file been saved with 8-bit channels, the refusal
        // below would not be about 16-bit images.
        QCOMPARE(QImageReader(dir.filePath("logo.png")).imageFormat(), QImage::Format_RGBA64);
        QVERIFY(load_logo_image(dir.filePath("logo.png")).isNull());
        QImage small_wide(600, 300, QImage::Format_RGBA64);
        small_wide.fill(Qt::red);
        QVERIFY(small_wide.save(dir.filePath("logo.png")));
        // The same format at 600 x 300 is under the bound, so it is accepted and still ends up at
        // the reduced size.
        QCOMPARE(load_logo_image(dir.filePath("logo.png")).size(), QSize(LOGO_DECODE_SIDE, LOGO_DECODE_SIDE / 2));
    }

    void qt_speaks_spanish()
    {
        // Comes before the button box so that the buttons look up their texts with the translators
        // already installed.
        QVERIFY(install_spanish_translations(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                             QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        // The '&' marks the keyboard mnemonic, and its place is up to the translation, so it is
        // stripped before comparing.
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove('&'), QStringLiteral("Sí"));
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text().remove('&'), QStringLiteral("Aceptar"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Cancelar"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove('&'), QStringLiteral("Guardar"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
        // translate() returns the source text when it finds no entry, so any difference proves
        // that a translation was found.
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != QLatin1String("File &name:"));
    }

    void base_dir_ignores_working_directory()
    {
        const QString before = QDir::currentPath();
        QDir::setCurrent(QDir::tempPath());
        // BASE_DIR is worked out twice from two different working directories; equal results show
        // that the current directory plays no part.
        init_base_dir();
        const QString from_temp = BASE_DIR;
        QDir::setCurrent(QDir::rootPath());
        init_base_dir();
        // Restored before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        QDir::setCurrent(before);
        QCOMPARE(BASE_DIR, from_temp);
        QCOMPARE(BASE_DIR, QCoreApplication::applicationDirPath());
        QVERIFY(QDir::isAbsolutePath(BASE_DIR));
    }

    void palette_roles()
    {
        install_palette(*qApp);
        const QPalette palette = QApplication::palette();
        // All three groups are checked so that a window keeps its colours when it loses focus or
        // is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(palette.color(group, QPalette::Window), QColor(FLAT_BG));
            QCOMPARE(palette.color(group, QPalette::Base), QColor(CREAM_INPUT));
            QCOMPARE(palette.color(group, QPalette::Highlight), QColor(FLAT_ACCENT_BG));
            QCOMPARE(palette.color(group, QPalette::HighlightedText), QColor(Qt::white));
            QCOMPARE(palette.color(group, QPalette::ToolTipBase), QColor(FLAT_TOOLBAR));
        }
    }

    void about_logo()
    {
        {
            // The dialog picks up the logo when it is built, so each case gets a new dialog in its
            // own scope. With no file it shows a drawn 92 x 92 disc.
            AboutDialog missing;
            QCOMPARE(missing.logo_label->pixmap(Qt::ReturnByValue).size(), QSize(92, 92));
            const QImage disc = missing.logo_label->pixmap(Qt::ReturnByValue).toImage();
            QCOMPARE(qAlpha(disc.pixel(1, 1)), 0);
            // A point near the bottom on the vertical centre line (92 / 2 = 46): opaque and
            // clearly blue, while the corner outside the disc is transparent.
            const QColor rim(disc.pixel(46, 84));
            QCOMPARE(rim.alpha(), 255);
            QVERIFY(rim.blue() > 2 * rim.red());
        }
        write_logo(QSize(200, 100));
        {
            AboutDialog with_logo;
            // 200 x 100 fitted into a 92-pixel square gives 92 x 46.
            QCOMPARE(with_logo.logo_label->pixmap(Qt::ReturnByValue).size(), QSize(92, 46));
        }
        QFile file(dir.filePath("logo.png"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbage");
        file.close();
        {
            AboutDialog unreadable;
            // A file that exists but cannot be read leaves the label empty, unlike the splash,
            // which draws its fallback disc in that case.
            QVERIFY(unreadable.logo_label->pixmap(Qt::ReturnByValue).isNull());
        }
    }

    // --help and --version are answered wherever they stand; Qt's options, and a
    // value that only looks like one, start the program as ever.
    void command_line_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer_starts");  // empty: no answer
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("version") << QStringList{"--version"} << QString("Velquin " VELQUIN_VERSION "\n");
        QTest::newRow("help") << QStringList{"--help"} << QString("Uso: velquin");
        QTest::newRow("short help after Qt's") << QStringList{"-platform", "xcb", "-h"} << QString("Uso: velquin");
        QTest::newRow("Qt's only") << QStringList{"-display", ":1"} << QString();
        QTest::newRow("near miss") << QStringList{"--versions", "-help"} << QString();
    }
    void command_line()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer_starts);
        std::vector<std::string> args;
        for (const QString& a : arguments)
            args.push_back(a.toStdString());
        const auto answer = command_line_answer(args);
        QCOMPARE(answer.has_value(), !answer_starts.isEmpty());
        if (answer)
            QVERIFY2(QString::fromStdString(*answer).startsWith(answer_starts), answer->c_str());
    }

    // The keys sheet is the list: the README's table and the manual's KEYS name each
    // of its keys, and the manual names no key the sheet lacks.
    void keys_agree_with_readme_and_manual()
    {
        const auto read = [](const char* path) {
            QFile file(QStringLiteral(VELQUIN_SOURCE_DIR "/") + QLatin1String(path));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString readme = read("README.md");
        QString manual = read("resources/velquin.1.in");
        manual = manual.mid(manual.indexOf(QLatin1String(".SH KEYS")));
        manual = manual.left(manual.indexOf(QLatin1String(".SH"), 4));
        manual.replace(QLatin1String("\\(mi"), QStringLiteral("−")).replace(QLatin1String("\\-"), QStringLiteral("-"));
        QVERIFY(!readme.isEmpty() && !manual.isEmpty());
        const QString using_it = readme.mid(readme.indexOf(QLatin1String("## Using it")));
        // The sheet's Spanish names of keys, as the English texts write them.
        const QList<QPair<QString, QString>> english = {
            {QStringLiteral("Mayús al arrastrar"), QStringLiteral("Shift while dragging")},
            {QStringLiteral("Botón central al arrastrar"), QStringLiteral("middle button drag")},
            {QStringLiteral("Mayús"), QStringLiteral("Shift")},
            {QStringLiteral("rueda"), QStringLiteral("wheel")},
        };
        QSet<QString> sheet;
        for (const KeyLine& line : key_lines()) {
            QString keys = line.keys;
            for (const auto& [es, en] : english)
                keys.replace(es, en);
            for (const QString& key : keys.split(QRegularExpression(QStringLiteral(",\\s*|\\s{2,}")), Qt::SkipEmptyParts))
                sheet.insert(key.trimmed());
        }
        for (const QString& key : sheet) {
            QVERIFY2(using_it.contains(key), qPrintable(QStringLiteral("README lacks ") + key));
            QVERIFY2(manual.contains(key), qPrintable(QStringLiteral("the manual lacks ") + key));
        }
        const QRegularExpression entry(QStringLiteral("^\\.B (.+)$"), QRegularExpression::MultilineOption);
        for (auto it = entry.globalMatch(manual); it.hasNext();)
            for (QString key : it.next().captured(1).split(QRegularExpression(QStringLiteral(",\\s*| and "))))
                QVERIFY2(sheet.contains(key.trimmed()), qPrintable(QStringLiteral("the sheet lacks ") + key));
    }

    void about_texts()
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Acerca de Velquin"));
        QCOMPARE(dialog.size(), QSize(483, 437));
        QCOMPARE(dialog.copy_label->text(), rights_notice(QDate::currentDate().year()));
        QCOMPARE(rights_notice(2027),
                 QStringLiteral("© 2027 Tessaline. Todos los derechos reservados."));
        // Without this flag the loop would pass silently if no label held the link.
        bool found_link = false;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().contains(AboutDialog::COMPANY_URL)) {
                found_link = true;
                QVERIFY(label->openExternalLinks());
                QVERIFY(label->text().contains(QStringLiteral("color:") + LINK_COLOR));
            }
        }
        QVERIFY(found_link);
    }

    void about_drag_data()
    {
        QTest::addColumn<QPoint>("press");
        // QPoint(0, 0) counts as null in Qt, so this row catches code that takes a null point to
        // mean that no drag is under way.
        QTest::newRow("top-left pixel") << QPoint(0, 0);
        QTest::newRow("background") << QPoint(200, 300);
    }
    void about_drag()
    {
        QFETCH(QPoint, press);
        AboutDialog dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        QMouseEvent down(QEvent::MouseButtonPress, press, dialog.mapToGlobal(press), Qt::LeftButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &down);
        // A move event names no button of its own; the held ones are in the next argument.
        // Building the events by hand lets the test choose that set exactly.
        QMouseEvent move(QEvent::MouseMove, press + QPoint(30, 20),
                         dialog.mapToGlobal(press + QPoint(30, 20)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
        // A second button held stops the dialog from following.
        QMouseEvent two(QEvent::MouseMove, press + QPoint(60, 60),
                        dialog.mapToGlobal(press + QPoint(60, 60)), Qt::NoButton,
                        Qt::LeftButton | Qt::RightButton, {});
        QApplication::sendEvent(&dialog, &two);
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
        // Releasing the right button ends the drag even though the left one is still reported as
        // held.
        QMouseEvent up(QEvent::MouseButtonRelease, press, dialog.mapToGlobal(press),
                       Qt::RightButton, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &up);
        QVERIFY(!dialog._drag_pos);
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
