// generated_pictures.h: the main window's pictures as PNGs in the build tree, which the program itself does not carry.
#pragma once

#include <QImage>
#include <QString>

// "<name>.png" or "<name>@2x.png" as the board's generator drew it beside
// the pixel files the program shows; null when it is missing.
inline QImage GeneratedPicture(const QString& fileName) {
  return QImage(QStringLiteral(WIRANGGA_PICTURE_DIR "/") + fileName, "PNG");
}
