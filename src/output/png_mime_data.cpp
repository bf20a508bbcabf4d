#include "output/png_mime_data.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThreadPool>

#include <memory>

namespace {

const QString PNG_TYPE = QStringLiteral("image/png");

// How hard the clipboard's PNG is compressed: zlib's fastest level (Qt's quality 80).
// A copy is passed on at once and seldom kept; the file is a little larger.
constexpr int CLIPBOARD_PNG_QUALITY = 80;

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

}  // namespace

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

QVariant PngMimeData::retrieveData(const QString& mime_type, QVariant::Type type) const
{
    Q_UNUSED(type);
    if (mime_type != PNG_TYPE)
        return QVariant();
    return _png.get();
}
