#include "app/splash.h"

#include "app/logo.h"
#include "app/main_window.h"
#include "app/monogram.h"
#include "app/theme.h"

#include <QApplication>
#include <QPainter>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QRect splash_logo_rect(const QSize& logo)
{
    const QSize scaled = logo.scaled(130, 130, Qt::KeepAspectRatio);
    // Floor division: the logo is never pushed right by a half pixel.
    const int x = (200 - scaled.width()) / 2;
    return QRect(x, 8, scaled.width(), scaled.height());
}

namespace {

void draw_byline(QPainter& p)
{
    QFont byline("Segoe UI", 10);
    byline.setBold(true);
    p.setPen(QColor(OLIVE_ACCENT));
    p.setFont(byline);
    p.drawText(QRect(0, 145, 200, 22), Qt::AlignCenter, QStringLiteral("BY Kelmaro"));

    p.setFont(QFont("Segoe UI", 7));
    p.setPen(QColor(OLIVE_SIENNA));
    p.drawText(QRect(0, 167, 200, 18), Qt::AlignCenter, QStringLiteral("Cargando..."));
}

}  // namespace

QPixmap paint_splash(const QString& logo_path)
{
    QPixmap pixmap(200, 200);
    pixmap.fill(QColor("#FFFFFF"));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(pixmap.rect(), QBrush(QColor("#FFFFFF")));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(OLIVE_ACCENT));
    p.drawRect(QRect(0, 188, 200, 12));

    const QImage logo = load_logo_image(logo_path);
    if (!logo.isNull()) {
        const QRect target = splash_logo_rect(logo.size());
        const QImage scaled =
            logo.scaled(130, 130, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(target.topLeft(), scaled);
    } else {
        // The gradient's centre sits 3 px above the disc's, so its rim is plain accent.
        draw_monogram_disc(p, {QRect(30, 8, 140, 140), QPointF(100, 75), 65,
                               QColor(OLIVE_BRIGHT), QColor(OLIVE_ACCENT), 50});
    }
    draw_byline(p);
    p.end();
    return pixmap;
}

void install_palette(QApplication& app)
{
    QPalette palette = app.palette();
    const struct {
        QPalette::ColorRole role;
        QColor color;
    } roles[] = {
        {QPalette::Window, QColor(FLAT_BG)},
        {QPalette::WindowText, QColor(FLAT_TEXT)},
        {QPalette::Base, QColor(CREAM_INPUT)},
        {QPalette::Text, QColor(FLAT_TEXT)},
        {QPalette::Button, QColor(FLAT_TOOLBAR)},
        {QPalette::ButtonText, QColor(FLAT_TEXT)},
        {QPalette::Highlight, QColor(FLAT_ACCENT_BG)},
        {QPalette::HighlightedText, QColor(Qt::white)},
        {QPalette::ToolTipBase, QColor(FLAT_TOOLBAR)},
        {QPalette::ToolTipText, QColor(FLAT_TEXT)},
    };
    for (const auto& r : roles)
        palette.setColor(r.role, r.color);  // all colour groups
    app.setPalette(palette);
}

int run_velquin(int& argc, char** argv)
{
    // Velquin never draws with OpenGL. Left alone, Qt's X11 plugin loads Mesa's
    // software renderer and LLVM (some 45 MB resident) only to ask what it could do.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Screen-sized buffers come and go with every capture. Left to glibc's sliding
    // threshold they end up in the heap, which then keeps 33 MB (at 4K) after each one.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
#endif
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    init_base_dir();
    install_font_substitutions();

    const QString logo_path = base_path(QStringLiteral("logo.png"));
    QSplashScreen splash(paint_splash(logo_path));
    splash.setWindowFlags(Qt::WindowStaysOnTopHint | Qt::SplashScreen);
    splash.show();
    app.processEvents();

    MainWindow* window = nullptr;
    QTimer timer;
    timer.setSingleShot(true);
    // _show_main: the window exists whenever the timer's timeout is delivered.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        window->show();
        splash.finish(window);
    });
    timer.start(3000);

    install_palette(app);
    MainWindow main_window;
    window = &main_window;
    return app.exec();
}
