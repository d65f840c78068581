// make_board_pictures.cpp: draws the main window's pictures (board, stones, Dez's face, icon) at one and two times their size.
//
// Usage: make_board_pictures <outdir>. Everything is vector drawing with a
// fixed-seed random source and fonts loaded from files, so each run writes
// the same bytes. Each picture is written as "<name>.png" and
// "<name>@2x.png", and also as "<name>.pixels" and "<name>@2x.pixels",
// ready to draw in the window's first frame.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <functional>

#include "board_faces.h"
#include "board_kit.h"
#include "board_picture.h"
#include "board_stones.h"
#include "pixel_file.h"

namespace {

using boardpics::StoneLook;

// One picture to make: `name` gives its file names, `width` and `height` are in 1x pixels, `draw`
// paints in those same units, and `sixteenColours` sends both of its renders through the palette
// reduction before anything is written.
struct Picture {
  const char* name;
  int width;
  int height;
  std::function<void(QPainter&)> draw;
  bool sixteenColours = false;
};

// Makes the image `scale` times the picture's size in each direction and scales the painter by the
// same factor, so `draw` always works in 1x units. At scale 2 the board becomes 860 by 814 pixels.
// Drawing starts from fully transparent premultiplied pixels and ends in straight ARGB32.
QImage render(const Picture& picture, int scale) {
  QImage image(picture.width * scale, picture.height * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(scale, scale);
  picture.draw(p);
  // The painter is ended before the image is converted and returned.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// ------------------------------------------------------- 16 colours ----

// Index 0 is transparent: pixels less than half covered become holes, the
// rest take the nearest of the icon's fifteen colours.
QImage toSixteenColours(const QImage& argb) {
  // Index 0 is the hole, so the palette's own colours take indices from 1 upward, in the order
  // `iconPalette` gives them.
  QList<QRgb> table{qRgba(0, 0, 0, 0)};
  for (QRgb c : boardpics::iconPalette()) table.push_back(c);

  QImage out(argb.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb c = argb.pixel(x, y);
      int best = 0;
      // Half coverage is 128 of 255: a pixel with alpha 127 stays index 0, and one with alpha 128
      // gets a colour.
      if (qAlpha(c) >= 128) {
        long bestDistance = -1;
        // Index 0 is left out of the search, so a covered pixel never becomes a hole.
        for (int i = 1; i < table.size(); ++i) {
          const long dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                     db = qBlue(c) - qBlue(table[i]);
          // Weighted towards green, as the eye is.
          const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
          // A negative `bestDistance` means no entry has been tried yet. The strict `<` keeps the
          // earlier entry when two are equally near.
          if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
          }
        }
      }
      // Each indexed pixel stores a table position, not a colour.
      out.setPixel(x, y, static_cast<uint>(best));
    }
  return out;
}

bool loadFonts(boardpics::Fonts& fonts) {
  // All four files are read from this one folder, and any that fails to load ends the program.
  const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
  const char* files[] = {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSans.ttf",
                         "DejaVuSans-Bold.ttf"};
  QStringList families;
  for (const char* file : files) {
    const int id = QFontDatabase::addApplicationFont(dir + QString::fromLatin1(file));
    if (id < 0) {
      std::fprintf(stderr, "make_board_pictures: cannot load the font %s%s\n",
                   qPrintable(dir), file);
      return false;
    }
    // `value(0)` yields an empty name if the font reports no family.
    families.push_back(QFontDatabase::applicationFontFamilies(id).value(0));
  }
  // Only the regular serif and sans files supply family names; the two bold files are registered
  // but their names are not kept.
  fonts.serif = families[0];
  fonts.sans = families[2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object exists before any font is loaded or any image is painted.
  QGuiApplication app(argc, argv);
  // Exit code 2 means wrong usage; exit code 1 means a failure while working.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_board_pictures <outdir>\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  if (!QDir(outDir).exists()) {
    std::fprintf(stderr, "make_board_pictures: no folder %s\n", argv[1]);
    return 1;
  }
  boardpics::Fonts fonts;
  if (!loadFonts(fonts)) return 1;
  // The drawing functions read these fonts, so they are set before any picture is rendered.
  boardpics::setFonts(fonts);

  const std::array<Picture, 7> pictures = {{
      {"board", 430, 407, boardpics::drawBoard},
      {"stone1", 44, 44, [](QPainter& p) { boardpics::drawStone(p, StoneLook::Plain); }},
      {"stone2", 44, 44, [](QPainter& p) { boardpics::drawStone(p, StoneLook::Lit); }},
      {"stone3", 44, 44, [](QPainter& p) { boardpics::drawStone(p, StoneLook::Pressed); }},
      {"stone4", 44, 44, [](QPainter& p) { boardpics::drawStone(p, StoneLook::Chosen); }},
      {"dez", 65, 90, boardpics::drawDez},
      {"icon", 32, 32, boardpics::drawIconFace, true},
  }};
  for (const Picture& picture : pictures) {
    for (int scale : {1, 2}) {
      QImage image = render(picture, scale);
      // The 1x and 2x icons are each reduced separately from their own render.
      if (picture.sixteenColours) image = toSixteenColours(image);
      const QString file = QStringLiteral("%1/%2%3.png")
                               .arg(outDir, QString::fromLatin1(picture.name),
                                    scale == 2 ? QStringLiteral("@2x") : QString());
      if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "make_board_pictures: cannot write %s\n", qPrintable(file));
        return 1;
      }
      {
        QFile pixels(QStringLiteral("%1/%2%3.pixels")
                         .arg(outDir, QString::fromLatin1(picture.name),
                              scale == 2 ? QStringLiteral("@2x") : QString()));
        // `Encode` turns the indexed icon back into 32-bit pixels. Its transparent index makes the
        // image have alpha, so the icon is stored premultiplied.
        const QByteArray bytes = pixelfile::Encode(image);
        // A short write counts as failure, as do a failed open and a failed flush; any one of them
        // stops the run with exit code 1.
        if (!pixels.open(QIODevice::WriteOnly) || pixels.write(bytes) != bytes.size() || !pixels.flush()) {
          std::fprintf(stderr, "make_board_pictures: cannot write %s\n", qPrintable(pixels.fileName()));
          return 1;
        }
      }
    }
  }
  return 0;
}
