// window_xvfb_test.cpp: the built program in a real X window: its title, size, menu bar and the stones it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "generated_pictures.h"
#include "xvfb_server.h"
#include "screen_pits.h"

namespace {

constexpr int kClientWidth = 429;
constexpr int kClientHeight = 403;

class ProgramWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    program.setProcessEnvironment(x.ProgramEnvironment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(WIRANGGA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (window.isEmpty() && !deadline.hasExpired()) {
      window = x.RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Wirangga 1\\.0$"}).section('\n', 0, 0);
      if (window.isEmpty()) QThread::msleep(100);
    }
    ASSERT_FALSE(window.isEmpty()) << "no window titled Wirangga 1.0 appeared";
  }
  void TearDown() override {
    program.kill();
    program.waitForFinished(5000);
  }

  XvfbServer x;
  QProcess program;
  QString window;
};

TEST_F(ProgramWindow, ShowsItsTitleAFixedClientAreaBelowAMenuBarAndThirteenStonesBeforeTheFirstGame) {
  EXPECT_EQ(x.RunTool("xdotool", {"getwindowname", window}).trimmed(), "Wirangga 1.0");

  const QString info = x.RunTool("xwininfo", {"-id", window});
  const int width = QRegularExpression("Width: (\\d+)").match(info).captured(1).toInt();
  const int height = QRegularExpression("Height: (\\d+)").match(info).captured(1).toInt();
  EXPECT_EQ(width, kClientWidth);
  const int menuHeight = height - kClientHeight;
  EXPECT_GE(menuHeight, 12) << "no room for a menu bar above the board";
  EXPECT_LE(menuHeight, 60);

  // The window manager is told it cannot be resized.
  const QString hints = x.RunTool("xprop", {"-id", window, "WM_NORMAL_HINTS"});
  EXPECT_TRUE(hints.contains(QString("minimum size: %1 by %2").arg(width).arg(height))) << hints.toStdString();
  EXPECT_TRUE(hints.contains(QString("maximum size: %1 by %2").arg(width).arg(height))) << hints.toStdString();

  const QImage board = GeneratedPicture("board.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage stone = GeneratedPicture("stone1.png");
  ASSERT_FALSE(board.isNull());
  ASSERT_FALSE(stone.isNull());
  auto expectedPit = [&](int i) {
    QImage area = board.copy(QRect(PitCorner(i), QSize(44, 44)));
    QPainter painter(&area);
    painter.drawImage(0, 0, stone);
    painter.end();
    return area.convertToFormat(QImage::Format_RGB32);
  };

  // The first frame may still be on its way: look again until it is there.
  QImage shot;
  auto client = [&] { return shot.copy(0, menuHeight, kClientWidth, kClientHeight); };
  QDeadlineTimer deadline(30000);
  do {
    shot = x.Screenshot(window);
    if (!shot.isNull() && MeanDifference(client().copy(QRect(PitCorner(0), QSize(44, 44))), expectedPit(0)) < 4) break;
    QThread::msleep(200);
  } while (!deadline.hasExpired());
  ASSERT_EQ(shot.size(), QSize(width, height));
  shot.save(QString("%1/wirangga_window.png").arg(QCoreApplication::applicationDirPath()));

  const QImage shown = client();
  for (int i = 0; i < 13; ++i) {
    const QImage at = shown.copy(QRect(PitCorner(i), QSize(44, 44)));
    EXPECT_LT(MeanDifference(at, expectedPit(i)), 4) << "pit " << i + 1 << " does not show the plain stone";
    EXPECT_GT(MeanDifference(at, board.copy(QRect(PitCorner(i), QSize(44, 44))).convertToFormat(QImage::Format_RGB32)),
              8)
        << "pit " << i + 1 << " shows the bare board";
  }
  // Between the pits the board picture lies at the client area's corner,
  // cut at the edges: the left strip, the top strip and the bottom-right
  // corner show the picture pixel for pixel.
  const QImage cut = board.copy(0, 0, kClientWidth, kClientHeight).convertToFormat(QImage::Format_RGB32);
  for (const QRect& r : {QRect(0, 0, 20, 300), QRect(0, 0, 429, 10), QRect(409, 360, 20, 20)}) {
    EXPECT_LT(MeanDifference(shown.copy(r), cut.copy(r)), 4) << r.x() << "," << r.y();
  }
  // The menu bar above is not the board: one plain colour covers most of it.
  const QImage bar = shot.copy(0, 0, width, menuHeight);
  std::map<QRgb, int> counts;
  for (int y = 0; y < bar.height(); ++y) {
    for (int x2 = 0; x2 < bar.width(); ++x2) ++counts[bar.pixel(x2, y)];
  }
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  EXPECT_GT(most, bar.width() * bar.height() * 6 / 10);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
