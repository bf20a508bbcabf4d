#pragma once
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <future>
#include "common/qt_versions.h"

// A picture on the clipboard as "image/png" bytes only: encoded once, off the GUI
// thread, from the moment it is copied. A paste asked for before the bytes are
// ready waits for them; every later paste gets the same bytes. (Offering the image
// itself would make Qt encode it again for every paste.)
class PngMimeData : public QMimeData {
public:
    explicit PngMimeData(const QImage& image);

    QStringList formats() const override;
    bool hasFormat(const QString& mime_type) const override;

protected:
    QVariant retrieveData(const QString& mime_type, MimeTypeId type) const override;

private:
    std::shared_future<QByteArray> _png;
};
