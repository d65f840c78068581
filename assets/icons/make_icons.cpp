// make_icons.cpp: draws the desktop's icons of the game, Dez's face close up, afresh at each size asked for.
//
// Usage: make_icons <outdir> <size>... writes <outdir>/<size>x<size>.png for
// each size. Each one is vector drawing at its own size (never one bitmap
// scaled), so small icons keep crisp outlines and large ones their detail.
// The drawing has no random part and no fonts: each run writes the same bytes.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "board_faces.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons <outdir> <size>...\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  if (!QDir(outDir).exists()) {
    std::fprintf(stderr, "make_icons: no folder %s\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "make_icons: no icon of size %s\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    boardpics::drawIconFaceAt(p, size);
    p.end();
    const QString file = QStringLiteral("%1/%2x%2.png").arg(outDir).arg(size);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
