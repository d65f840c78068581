// embedded_pictures.cpp: loading the pictures built into the program, sharp on a high-density screen.
#include "embedded_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>

#include <type_traits>
#include <utility>

#include "pixel_file.h"
#include "ui_log.h"

namespace {

// One reading for images and pixmaps alike. The main window's pictures are
// also kept as pixels, taken first at their own size: they need no
// decoding, and reading a PNG would also bring in Qt's list of image
// plugins. A PNG is read as PNG outright: guessing the format would load
// every image plugin there is.
template <typename Picture>
Picture Read(const QString& name, qreal devicePixelRatio) {
  const QString base = ":/pictures/" + name;
  if (devicePixelRatio > 1.0 && QFile::exists(base + "@2x.png")) {
    Picture twice(base + "@2x.png", "PNG");
    if (!twice.isNull()) {
      twice.setDevicePixelRatio(2.0);
      return twice;
    }
  }
  const QResource pixels(base + ".pixels");
  if (pixels.isValid()) {
    QImage image = pixelfile::Decode(pixels.uncompressedData());
    if (!image.isNull()) {
      if constexpr (std::is_same_v<Picture, QPixmap>) {
        return QPixmap::fromImage(std::move(image));
      } else {
        return image;
      }
    }
  }
  Picture plain(base + ".png", "PNG");
  // Built into the program: missing only from a damaged copy of it.
  if (plain.isNull()) {
    qCWarning(uiLog, "the picture %s is missing from the program; reinstalling the package wirangga mends it.",
              qUtf8Printable(name));
  }
  return plain;
}

}  // namespace

QImage ReadPicture(const QString& name, qreal devicePixelRatio) { return Read<QImage>(name, devicePixelRatio); }

// Pixmaps are read as pixmaps, not made from images: Qt keeps those it read
// from a file in its pixmap cache, so a side window opened again does not
// decode its picture again.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio) { return Read<QPixmap>(name, devicePixelRatio); }

QPixmap LoadPicture(const QString& name) { return LoadPicture(name, qApp ? qApp->devicePixelRatio() : 1.0); }
