#include "app/monogram.h"

#include "common/theme.h"

#include <QPainter>
#include <QRadialGradient>

void draw_monogram_disc(QPainter& p, const MonogramDisc& m)
{
    QRadialGradient gradient(m.centre, m.radius, m.centre);
    gradient.setColorAt(0, m.inner);
    gradient.setColorAt(1, m.outer);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(m.disc);

    p.setPen(Qt::white);
    QFont font(UI_FONT, m.point_size);
    font.setBold(true);
    p.setFont(font);
    p.drawText(m.disc, Qt::AlignCenter, QStringLiteral("Vq"));
}

QPixmap monogram_pixmap(int side, const MonogramDisc& m)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw_monogram_disc(p, m);
    // The painter must let go of the pixmap before it is returned.
    p.end();
    return pixmap;
}
