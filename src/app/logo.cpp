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
    const bool large =
        size.isValid() && (size.width() > LOGO_DECODE_SIDE || size.height() > LOGO_DECODE_SIDE);
    if (!large)
        return reader.read();
    const QSize shown = size.scaled(LOGO_DECODE_SIDE, LOGO_DECODE_SIDE, Qt::KeepAspectRatio);
    // Qt decodes 8-bit images straight to the smaller size, row by row. A 16-bit one
    // it decodes whole whatever we ask: then thin it out by sampling first, so that
    // smoothing works on a small copy instead of a converted full-size one.
    const QImage::Format format = reader.imageFormat();
    if (format != QImage::Format_RGBA64 && format != QImage::Format_RGBX64 &&
        format != QImage::Format_RGBA64_Premultiplied) {
        reader.setScaledSize(shown);
        return reader.read();
    }
    if (qint64(size.width()) * size.height() * 8 > LOGO_MAX_WIDE_BYTES)
        return QImage();
    return reader.read()
        .scaled(shown * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon program_icon()
{
    // Built into the static library: its resources are registered by hand.
    Q_INIT_RESOURCE(icons);
    QIcon built_in;
    for (const int side : {48, 64, 128, 256})
        built_in.addFile(QStringLiteral(":/icons/%1.png").arg(side), QSize(side, side));
    return built_in;
}
