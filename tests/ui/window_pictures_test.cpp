// window_pictures_test.cpp: the main window's pictures as the program reads them, and the window they end up in.
#include <QIcon>
#include <QResource>

#include "asset_lists.h"
#include "embedded_pictures.h"
#include "form1_harness.h"
#include "generated_pictures.h"

namespace {

QImage AsDrawn(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The first frame's pictures come from their pixel files, at both sizes:
// the same pixels as the PNGs drawn beside them, kept uncompressed so that
// reading them is no work, and the opaque board kept opaque so it is drawn
// as a plain copy. The PNGs themselves stay out of the program.
TEST(WindowPictures, AreReadFromPixelFilesHoldingTheirPngsAsDrawn) {
  for (const qreal ratio : {1.0, 2.0}) {
    const QString size = ratio > 1.0 ? QStringLiteral("@2x") : QString();
    for (const char* name : {"board", "stone1", "stone2", "stone3", "stone4", "dez", "icon"}) {
      SCOPED_TRACE(QStringLiteral("%1%2").arg(name, size).toStdString());
      const QResource pixels(QStringLiteral(":/pictures/%1%2.pixels").arg(name, size));
      ASSERT_TRUE(pixels.isValid());
      EXPECT_EQ(pixels.compressionAlgorithm(), QResource::NoCompression);
      EXPECT_FALSE(QResource(QStringLiteral(":/pictures/%1%2.png").arg(name, size)).isValid())
          << "the program carries a PNG it never reads";

      const QImage png = GeneratedPicture(QStringLiteral("%1%2.png").arg(name, size));
      ASSERT_FALSE(png.isNull());
      const QPixmap loaded = LoadPicture(name, ratio);
      EXPECT_EQ(AsDrawn(loaded.toImage()), AsDrawn(png));
      EXPECT_EQ(loaded.devicePixelRatio(), ratio);
      EXPECT_EQ(loaded.deviceIndependentSize(), QSizeF(GeneratedPicture(QStringLiteral("%1.png").arg(name)).size()));
    }
  }
  EXPECT_EQ(LoadPicture("board", 1.0).toImage().format(), QImage::Format_RGB32);
  EXPECT_EQ(LoadPicture("stone1", 1.0).toImage().format(), QImage::Format_ARGB32_Premultiplied);
  // Drawn straight from the program's own bytes: no copy, no memory of its own.
  const QResource board(":/pictures/board.pixels");
  EXPECT_EQ(LoadPicture("board", 1.0).toImage().constBits(), board.data() + 16);
}

TEST(WindowPictures, SidePicturesComeFromTheirPngsAndAMissingPictureIsNothing) {
  EXPECT_EQ(LoadPicture("history", 1.0).size(), QImage(":/pictures/history.png").size());
  EXPECT_EQ(LoadPicture("history", 2.0).devicePixelRatio(), 2.0);
  EXPECT_TRUE(LoadPicture("no such picture", 1.0).isNull());
  EXPECT_TRUE(LoadPicture("no such picture", 2.0).isNull());
}

// The window is complete once it is made: before it is ever shown it
// carries the 32-pixel icon, draws the board picture and shows the plain
// stone in every pit and Dez's face; the rest of the icon set follows its
// first frame.
TEST(WindowPictures, TheMainWindowHasEveryPictureOnceItIsMade) {
  Form1Harness h;
  Form1& f = *h.form;
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
  EXPECT_EQ(AsDrawn(f.windowIcon().pixmap(32, 32).toImage()), AsDrawn(QImage(":/icons/32x32.png", "PNG")));

  const QImage board = GeneratedPicture("board.png").convertToFormat(QImage::Format_RGB32);
  const QImage drawn = f.Board()->grab(QRect(0, 0, 40, 40)).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), QSize(40, 40));
  EXPECT_EQ(drawn, board.copy(0, 0, 40, 40)) << "the board picture is not drawn";

  const QImage stone = AsDrawn(GeneratedPicture("stone1.png"));
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(AsDrawn(f.Box(i)->Picture().toImage()), stone) << "Box" << i;
  EXPECT_EQ(f.Pic(1).cacheKey(), f.Box(1)->Picture().cacheKey());
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(f.Pic(k).isNull()) << "Pic" << k;
  EXPECT_EQ(f.monsterpic()->Picture().size(), GeneratedPicture("dez.png").size());

  h.Show();
  auto wholeSet = [&f] {
    const QList<QSize> sizes = f.windowIcon().availableSizes();
    for (int size : kIconSizes) {
      if (!sizes.contains(QSize(size, size))) return false;
    }
    return true;
  };
  EXPECT_TRUE(Form1Harness::RunUntil(wholeSet)) << "the whole icon set did not follow the first frame";
}

}  // namespace
