#include "app/logo.h"

#include <QFileInfo>
#include <QImageReader>

QImage load_logo_image(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QImage();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LOGO_MAX_SIDE || size.height() > LOGO_MAX_SIDE))
        return QImage();
    return reader.read();
}
