// picture_reader_test.cpp: the pictures read on a thread of their own while the main window is built, and the window they end up in.
#include <QIcon>

#include "board_widgets.h"
#include "form1_harness.h"

namespace {

TEST(PictureReader, HandsOverEachPictureAndFileOnceAtItsOwnSize) {
  PictureReader reader({"board", "stone1", "dez"}, {":/icons/16x16.png", ":/icons/256x256.png"}, 1.0);
  const struct {
    QString key;
    bool file;
    QSize size;
  } kCases[] = {
      {"board", false, QImage(":/pictures/board.png").size()},
      {"stone1", false, QSize(44, 44)},
      {"dez", false, QImage(":/pictures/dez.png").size()},
      {":/icons/16x16.png", true, QSize(16, 16)},
      {":/icons/256x256.png", true, QSize(256, 256)},
  };
  for (const auto& c : kCases) {
    const QPixmap first = c.file ? reader.File(c.key) : reader.Picture(c.key);
    EXPECT_FALSE(first.isNull()) << c.key.toStdString();
    EXPECT_EQ(first.size(), c.size) << c.key.toStdString();
    EXPECT_EQ(first.devicePixelRatio(), 1.0) << c.key.toStdString();
    const QPixmap again = c.file ? reader.File(c.key) : reader.Picture(c.key);
    EXPECT_TRUE(again.isNull()) << c.key.toStdString() << " handed over twice";
  }
  EXPECT_TRUE(reader.Picture("stone2").isNull()) << "a picture nobody asked for";
}

TEST(PictureReader, TakesTheSharpTwinOnADenseScreenAndFallsBackToNothingForAMissingPicture) {
  PictureReader reader({"board", "no such picture"}, {":/icons/no such icon.png"}, 2.0);
  const QPixmap board = reader.Picture("board");
  const QImage twin(":/pictures/board@2x.png");
  ASSERT_FALSE(twin.isNull());
  EXPECT_EQ(board.size(), twin.size());
  EXPECT_EQ(board.devicePixelRatio(), 2.0);
  EXPECT_EQ(board.deviceIndependentSize(), QSizeF(QImage(":/pictures/board.png").size()));
  EXPECT_TRUE(reader.Picture("no such picture").isNull());
  EXPECT_TRUE(reader.File(":/icons/no such icon.png").isNull());
}

TEST(PictureReader, EndsQuietlyWhenNothingIsTaken) {
  for (int i = 0; i < 3; ++i) {
    PictureReader reader({"board", "history"}, {":/icons/256x256.png"}, 1.0);
  }
  SUCCEED();
}

// Whatever is read on the side, the window is complete once it is made:
// before it is ever shown it carries the 32-pixel icon, draws the board
// picture and shows the plain stone in every pit and Dez's face; the rest
// of the icon set follows its first frame.
TEST(PictureReader, TheMainWindowHasEveryPictureOnceItIsMade) {
  Form1Harness h;
  Form1& f = *h.form;
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});

  const QImage board = QImage(":/pictures/board.png").convertToFormat(QImage::Format_RGB32);
  const QImage drawn = f.Board()->grab(QRect(0, 0, 40, 40)).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), QSize(40, 40));
  EXPECT_EQ(drawn, board.copy(0, 0, 40, 40)) << "the board picture is not drawn";

  const QImage stone = QImage(":/pictures/stone1.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(f.Box(i)->Picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), stone)
        << "Box" << i;
  }
  EXPECT_EQ(f.Pic(1).cacheKey(), f.Box(1)->Picture().cacheKey());
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(f.Pic(k).isNull()) << "Pic" << k;
  EXPECT_EQ(f.monsterpic()->Picture().size(), QImage(":/pictures/dez.png").size());

  h.Show();
  auto wholeSet = [&f] {
    const QList<QSize> sizes = f.windowIcon().availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      if (!sizes.contains(QSize(size, size))) return false;
    }
    return true;
  };
  EXPECT_TRUE(Form1Harness::RunUntil(wholeSet)) << "the whole icon set did not follow the first frame";
}

}  // namespace
