#include "app/splash.h"

#include "app/logo.h"
#include "app/monogram.h"
#include "common/theme.h"

#include <QPainter>

QRect splash_logo_rect(const QSize& logo)
{
    // A 200 x 400 logo becomes 65 x 130 and lands at x = 67 (135 / 2 rounded down); one smaller
    // than 130 x 130 is enlarged.
    const QSize scaled = logo.scaled(130, 130, Qt::KeepAspectRatio);
    // Floor division: the logo is never pushed right by a half pixel.
    const int x = (200 - scaled.width()) / 2;
    return QRect(x, 8, scaled.width(), scaled.height());
}

namespace {

void draw_byline(QPainter& p)
{
    QFont byline(UI_FONT, 10);
    byline.setBold(true);
    p.setPen(QColor(OLIVE_ACCENT));
    p.setFont(byline);
    p.drawText(QRect(0, 145, 200, 22), Qt::AlignCenter, QStringLiteral("BY Kelmaro"));

    p.setFont(QFont(UI_FONT, 7));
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
        // Scaled to the same box and aspect mode as in splash_logo_rect, so the image fills the
        // target although only its corner is passed on.
        const QImage scaled =
            logo.scaled(130, 130, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(target.topLeft(), scaled);
    } else {
        // The gradient's centre sits 3 px above the disc's, so its rim is plain accent.
        draw_monogram_disc(p, {QRect(30, 8, 140, 140), QPointF(100, 75), 65,
                               QColor(OLIVE_BRIGHT), QColor(OLIVE_ACCENT), 50});
    }
    // After the disc, whose square reaches down to y = 147 while the byline's box starts at 145.
    draw_byline(p);
    p.end();
    return pixmap;
}
