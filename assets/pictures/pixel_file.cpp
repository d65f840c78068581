// pixel_file.cpp: writing and reading pictures stored as their pixels.
#include "pixel_file.h"

#include <cstdint>
#include <cstring>

namespace pixelfile {

namespace {

constexpr char kMagic[4] = {'W', 'P', 'X', '1'};
constexpr std::uint32_t kOpaque = 0;
constexpr std::uint32_t kPremultiplied = 1;
// Far above any picture of the game; keeps a damaged size from asking for
// gigabytes.
constexpr std::uint32_t kLargestSide = 8192;

struct Header {
  char magic[4];
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t kind;
};
static_assert(sizeof(Header) == 16);

bool IsOpaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return true;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) != 255) return false;
    }
  }
  return true;
}

}  // namespace

QByteArray Encode(const QImage& image) {
  if (image.isNull()) return {};
  const bool opaque = IsOpaque(image);
  const QImage pixels = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<std::uint32_t>(pixels.width());
  header.height = static_cast<std::uint32_t>(pixels.height());
  header.kind = opaque ? kOpaque : kPremultiplied;
  const qsizetype row = qsizetype{pixels.width()} * 4;
  QByteArray file(reinterpret_cast<const char*>(&header), sizeof header);
  file.reserve(sizeof header + row * pixels.height());
  for (int y = 0; y < pixels.height(); ++y) file.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), row);
  return file;
}

QImage Decode(const QByteArray& file) {
  Header header;
  if (file.size() < qsizetype{sizeof header}) return {};
  std::memcpy(&header, file.constData(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return {};
  if (header.width == 0 || header.height == 0 || header.width > kLargestSide || header.height > kLargestSide) return {};
  if (header.kind != kOpaque && header.kind != kPremultiplied) return {};
  const qsizetype row = qsizetype{header.width} * 4;
  if (file.size() != qsizetype{sizeof header} + row * header.height) return {};

  const int width = static_cast<int>(header.width);
  const int height = static_cast<int>(header.height);
  const QImage::Format format = header.kind == kOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
  const char* rows = file.constData() + sizeof header;

  // The image reads the file's own bytes, which it keeps alive: for a
  // resource built into the program that is the program's mapped file, so
  // the picture costs neither a copy nor memory of its own.
  if (reinterpret_cast<quintptr>(rows) % alignof(std::uint32_t) == 0) {
    auto* kept = new QByteArray(file);
    return QImage(
        reinterpret_cast<const uchar*>(kept->constData() + sizeof header), width, height, row, format,
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, kept);
  }
  QImage image(width, height, format);
  if (image.isNull()) return {};  // no memory for it
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), rows + row * y, row);
  return image;
}

}  // namespace pixelfile
