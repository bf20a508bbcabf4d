#include "output/png_mime_data.h"

#include "output/png_encoder.h"

#include <QThreadPool>

#include <memory>

namespace {

const QString PNG_TYPE = QStringLiteral("image/png");

// How hard the clipboard's PNG is compressed: zlib's fastest level. A copy is passed
// on at once and seldom kept; the file is a little larger.
constexpr int CLIPBOARD_PNG_LEVEL = 1;

}  // namespace

PngMimeData::PngMimeData(const QImage& image)
{
    auto promise = std::make_shared<std::promise<QByteArray>>();
    _png = promise->get_future().share();
    // The image is shared, not copied: the worker only reads it.
    QThreadPool::globalInstance()->start(
        [promise, image]() { promise->set_value(encode_png(image, CLIPBOARD_PNG_LEVEL)); });
}

QStringList PngMimeData::formats() const
{
    return {PNG_TYPE};
}

bool PngMimeData::hasFormat(const QString& mime_type) const
{
    return mime_type == PNG_TYPE;
}

QVariant PngMimeData::retrieveData(const QString& mime_type, MimeTypeId type) const
{
    Q_UNUSED(type);
    if (mime_type != PNG_TYPE)
        return QVariant();
    return _png.get();
}
