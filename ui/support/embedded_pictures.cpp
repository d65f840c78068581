// embedded_pictures.cpp: loading the pictures built into the program, sharp on a high-density screen.
#include "embedded_pictures.h"

#include <QGuiApplication>
#include <QResource>

#include <utility>

#include "pixel_file.h"
#include "ui_log.h"

namespace {

// A picture kept as pixels, at the given device pixel ratio; null where
// there is none. At a ratio of 1 the picture reads the program's own bytes
// where they lie; marking a sharp twin's ratio makes Qt copy them once.
QImage ReadPixelFile(const QString& path, qreal devicePixelRatio) {
  const QResource file(path);
  if (!file.isValid()) return QImage();
  QImage image = pixelfile::Decode(file.uncompressedData());
  if (!image.isNull() && devicePixelRatio != 1.0) image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

}  // namespace

// The sharp twin first on a dense screen, then the picture at its own size.
// The main window's pictures are kept as pixels ("<name>.pixels"): they
// need no decoding, and reading a PNG would also bring in Qt's list of
// image plugins. The side windows' pictures are PNGs ("<name>.png"), read
// as PNG outright: guessing the format would load every image plugin there
// is. Pixmaps are read as pixmaps, not made from images: Qt keeps those it
// read from a file in its pixmap cache, so a side window opened again does
// not decode its picture again.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio) {
  for (const qreal ratio : {2.0, 1.0}) {
    if (ratio > 1.0 && devicePixelRatio <= 1.0) continue;
    const QString file = ":/pictures/" + name + (ratio > 1.0 ? "@2x" : "");
    QImage pixels = ReadPixelFile(file + ".pixels", ratio);
    if (!pixels.isNull()) return QPixmap::fromImage(std::move(pixels));
    QPixmap png(file + ".png", "PNG");
    if (!png.isNull()) {
      png.setDevicePixelRatio(ratio);
      return png;
    }
  }
  // Built into the program: missing only from a damaged copy of it.
  qCWarning(uiLog, "the picture %s is missing from the program; reinstalling the package wirangga mends it.",
            qUtf8Printable(name));
  return QPixmap();
}

QPixmap LoadPicture(const QString& name) { return LoadPicture(name, qApp ? qApp->devicePixelRatio() : 1.0); }
