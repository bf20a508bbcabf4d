#include "output/png_mime_data.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThreadPool>

#include <memory>

namespace {
const QString PNG_TYPE = QStringLiteral("image/png");
}  // namespace

QByteArray encode_png(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

PngMimeData::PngMimeData(const QImage& image)
{
    auto promise = std::make_shared<std::promise<QByteArray>>();
    _png = promise->get_future().share();
    // The image is shared, not copied: the worker only reads it.
    QThreadPool::globalInstance()->start(
        [promise, image]() { promise->set_value(encode_png(image, CLIPBOARD_PNG_QUALITY)); });
}

QStringList PngMimeData::formats() const
{
    return {PNG_TYPE};
}

bool PngMimeData::hasFormat(const QString& mime_type) const
{
    return mime_type == PNG_TYPE;
}

QByteArray PngMimeData::png() const
{
    return _png.get();
}

QVariant PngMimeData::retrieveData(const QString& mime_type, QVariant::Type type) const
{
    Q_UNUSED(type);
    if (mime_type != PNG_TYPE)
        return QVariant();
    return png();
}
