// pixel_file_test.cpp: pictures stored as their pixels: written and read back alike, and nothing read from a damaged file.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstring>

#include "pixel_file.h"

namespace {

// Makes a 7 × 5 picture whose channels change with position, so any swapped row, column or channel
// changes the pixels. With holes, alpha is (40x + 3y) mod 256, e.g. 0 at (0,0), 43 at (1,1) and
// 160 at (4,0); without holes every pixel is opaque.
QImage Sample(QImage::Format format, bool holes) {
  QImage image(7, 5, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = holes ? (x * 40 + y * 3) % 256 : 255;
      image.setPixel(x, y, qRgba(x * 30, y * 50, 200 - x * y, alpha));
    }
  }
  return image.convertToFormat(format);
}

// Pictures are compared in premultiplied ARGB32, so two that differ only in how they are stored
// compare equal.
QImage AsDrawn(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

TEST(PixelFile, GivesBackThePicturesPixelsAsDrawn) {
  const struct {
    const char* what;
    QImage image;
    QImage::Format read;
  } kCases[] = {
      {"opaque, with an alpha channel", Sample(QImage::Format_ARGB32, false), QImage::Format_RGB32},
      {"opaque, without one", Sample(QImage::Format_RGB888, false), QImage::Format_RGB32},
      {"with transparency", Sample(QImage::Format_ARGB32, true), QImage::Format_ARGB32_Premultiplied},
      {"premultiplied", Sample(QImage::Format_ARGB32_Premultiplied, true), QImage::Format_ARGB32_Premultiplied},
      {"in a colour table", Sample(QImage::Format_ARGB32, true).convertToFormat(QImage::Format_Indexed8),
       QImage::Format_ARGB32_Premultiplied},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const QByteArray file = pixelfile::Encode(c.image);
    // Every case has the same size, whatever the source format, including the colour table: 16
    // header bytes plus 4 bytes for each of the 35 pixels, 156 bytes.
    ASSERT_EQ(file.size(), 16 + 7 * 5 * 4);
    const QImage read = pixelfile::Decode(file);
    // Opaque pictures come back as RGB32 and pictures with transparency as premultiplied ARGB32.
    // The indexed case counts as transparent because its colours keep their alpha below 255.
    EXPECT_EQ(read.format(), c.read);
    EXPECT_EQ(AsDrawn(read), AsDrawn(c.image));
  }
  // A null picture encodes to an empty array, not to a bare header.
  EXPECT_TRUE(pixelfile::Encode(QImage()).isEmpty());
}

// The image reads the file's bytes in place where they are aligned for it,
// keeping them alive, and copies them where they are not.
TEST(PixelFile, ReadsTheBytesInPlaceOrCopiesThem) {
  const QImage picture = Sample(QImage::Format_ARGB32, true);
  QImage inPlace;
  {
    const QByteArray file = pixelfile::Encode(picture);
    inPlace = pixelfile::Decode(file);
    // The pixels begin right after the 16-byte header, so an equal pointer shows no copy was made.
    EXPECT_EQ(inPlace.constBits(), reinterpret_cast<const uchar*>(file.constData()) + 16);
  }
  EXPECT_EQ(AsDrawn(inPlace), AsDrawn(picture)) << "the bytes did not outlive their file";

  // One leading byte, viewed past with fromRawData, moves the pixel data off its alignment without
  // a copy, which makes Decode copy the pixels.
  const QByteArray padded = QByteArray(1, '\0') + pixelfile::Encode(picture);
  const QByteArray unaligned = QByteArray::fromRawData(padded.constData() + 1, padded.size() - 1);
  const QImage copied = pixelfile::Decode(unaligned);
  EXPECT_NE(copied.constBits(), reinterpret_cast<const uchar*>(unaligned.constData()) + 16);
  EXPECT_EQ(AsDrawn(copied), AsDrawn(picture));
}

TEST(PixelFile, ReadsNothingFromADamagedFile) {
  const QByteArray good = pixelfile::Encode(Sample(QImage::Format_ARGB32, true));
  ASSERT_FALSE(pixelfile::Decode(good).isNull());
  // Returns a copy of the good file with the four bytes at `at` replaced by `value` in host byte
  // order, damaging one header word.
  auto withWord = [&good](int at, std::uint32_t value) {
    QByteArray file = good;
    std::memcpy(file.data() + at, &value, sizeof value);
    return file;
  };
  const struct {
    const char* what;
    QByteArray file;
  } kCases[] = {
      {"empty", QByteArray()},
      {"a header cut short", good.left(15)},
      {"a header alone", good.left(16)},
      {"another magic", QByteArray("WPX2") + good.mid(4)},
      {"a PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + good.mid(8)},
      {"no width", withWord(4, 0)},
      {"no height", withWord(8, 0)},
      {"a width too large to be a picture", withWord(4, 70000)},
      {"a width that wraps the size around", withWord(4, 0x40000001)},
      {"an unknown kind", withWord(12, 2)},
      {"a row missing", good.left(good.size() - 7 * 4)},
      {"a byte missing", good.left(good.size() - 1)},
      {"a byte too many", good + QByteArray(1, '\0')},
  };
  // Each variant must decode to a null image. The cases cover a short or missing header, a wrong
  // magic, a zero or oversized width or height, a width whose byte size wraps, an unknown kind at
  // offset 12, and pixel data one byte or one row short or one byte long.
  for (const auto& c : kCases) EXPECT_TRUE(pixelfile::Decode(c.file).isNull()) << c.what;
}

}  // namespace
