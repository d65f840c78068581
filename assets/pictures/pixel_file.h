// pixel_file.h: pictures stored ready to draw, as their pixels: written by the board's generator, read by the main window.
//
// A PNG must be decoded before it is drawn, and the board's takes longer to
// decode than the rest of the window takes to build. The pictures of the
// main window's first frame are therefore also embedded as pixel files, at
// one and two times their size: a 16-byte header (the magic "WPX1", then the width, the height and the
// kind, each an unsigned 32-bit number in the machine's order) and the rows,
// top first, each pixel one 32-bit number as QImage keeps it: 0xffRRGGBB for
// an opaque picture, premultiplied 0xAARRGGBB for one with transparency.
// Reading one costs nothing: the image reads the file's bytes where they
// lie. The files are made and read on the same machine kind, as the program
// is built where it runs.
#pragma once

#include <QByteArray>
#include <QImage>

namespace pixelfile {

// The pixels of an image exactly as they are drawn: an opaque image as
// RGB32, any other as premultiplied ARGB32.
QByteArray Encode(const QImage& image);

// The image a pixel file holds, reading the file's bytes (which it keeps)
// where they are suitably aligned and a copy of them where not; null for
// anything that is not a whole, well-formed pixel file.
QImage Decode(const QByteArray& file);

}  // namespace pixelfile
