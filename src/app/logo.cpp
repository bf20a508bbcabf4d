#include "app/logo.h"

#include <QFileInfo>
#include <QImageReader>

QImage load_logo_image(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LOGO_MAX_SIDE || size.height() > LOGO_MAX_SIDE))
        return QImage();
    if (size.isValid() && (size.width() > LOGO_DECODE_SIDE || size.height() > LOGO_DECODE_SIDE))
        reader.setScaledSize(size.scaled(LOGO_DECODE_SIDE, LOGO_DECODE_SIDE, Qt::KeepAspectRatio));
    return reader.read();
}
