#pragma once
#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>

class QPainter;

// The "Vq" monogram on a radial-gradient disc, used where no logo image stands in.
// All geometry is in the coordinates of the painter's device.
struct MonogramDisc {
    QRect disc;            // the ellipse's bounding square; the text is centred in it
    QPointF centre;        // gradient centre (also its focal point)
    qreal radius;          // gradient radius; beyond it the outer colour continues
    QColor inner, outer;   // gradient stops 0 and 1
    int point_size;        // the program's face (UI_FONT), bold
};

void draw_monogram_disc(QPainter& painter, const MonogramDisc& m);

// A transparent side x side pixmap with the disc drawn on it (pixmap pixels).
QPixmap monogram_pixmap(int side, const MonogramDisc& m);
