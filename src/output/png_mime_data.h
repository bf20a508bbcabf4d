#pragma once
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <future>

// How hard the clipboard's PNG is compressed: zlib's fastest level (Qt's quality 80).
// A copy is passed on at once and seldom kept; the file is a little larger.
constexpr int CLIPBOARD_PNG_QUALITY = 80;

// The PNG bytes of an image at the given Qt quality (-1: the writer's default).
QByteArray encode_png(const QImage& image, int quality);

// A picture on the clipboard as "image/png" bytes only: encoded once, off the GUI
// thread, from the moment it is copied. A paste asked for before the bytes are
// ready waits for them; every later paste gets the same bytes. (Offering the image
// itself would make Qt encode it again for every paste.)
class PngMimeData : public QMimeData {
public:
    explicit PngMimeData(const QImage& image);

    QStringList formats() const override;
    bool hasFormat(const QString& mime_type) const override;
    // The PNG bytes, once they are ready.
    QByteArray png() const;

protected:
    QVariant retrieveData(const QString& mime_type, QVariant::Type type) const override;

private:
    std::shared_future<QByteArray> _png;
};
