// window_placement_test.cpp: windows are centred with their frames, whatever frame the window manager adds, except where the compositor places them.
#include "window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The centring of real windows needs an application: one for the whole run,
// on the offscreen platform unless the caller chose another.
class QtApplication : public ::testing::Environment {
public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

private:
  int argc_ = 1;
  char name_[22] = "window_placement_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

struct PlacementCase {
  const char* name;
  QRect area;
  QSize client;
  QMargins frame;
  QPoint expected;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CentredFrame : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CentredFrame, PutsTheFramesTopLeftCornerWhereTheWholeWindowIsCentred) {
  const PlacementCase& c = GetParam();
  const QPoint at = CentredFrameTopLeft(c.area, c.client, c.frame);
  EXPECT_EQ(at, c.expected);
  // The frame's centre is the area's centre, to within the half pixel that
  // odd sizes leave over, unless the frame is larger than the area.
  const QRect frame(at, QSize(c.client.width() + c.frame.left() + c.frame.right(),
                              c.client.height() + c.frame.top() + c.frame.bottom()));
  if (frame.width() <= c.area.width() && frame.height() <= c.area.height()) {
    EXPECT_LE(std::abs((frame.left() - c.area.left()) - (c.area.right() - frame.right())), 1);
    EXPECT_LE(std::abs((frame.top() - c.area.top()) - (c.area.bottom() - frame.bottom())), 1);
  }
}

// The client area of the main window is 429 x 403 with a menu bar of 21 on
// top: 429 x 424.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredFrame,
    ::testing::Values(
        PlacementCase{"no_frame", QRect(0, 0, 1024, 768), QSize(429, 424), QMargins(), QPoint(297, 172)},
        // A title bar of 24 and borders of 4: the frame is 437 x 452.
        PlacementCase{"title_bar_and_borders", QRect(0, 0, 1024, 768), QSize(429, 424), QMargins(4, 24, 4, 4),
                      QPoint(293, 158)},
        // Only a title bar: the client lies half a title lower than a
        // centring of the client alone would put it.
        PlacementCase{"title_bar_only", QRect(0, 0, 1920, 1080), QSize(429, 424), QMargins(0, 30, 0, 0),
                      QPoint(745, 313)},
        // An available area that leaves room for a panel on the left and at
        // the top is centred in, not the whole screen.
        PlacementCase{"area_beside_a_panel", QRect(64, 32, 1856, 1048), QSize(429, 424), QMargins(2, 20, 2, 2),
                      QPoint(775, 333)},
        PlacementCase{"second_screen_to_the_right", QRect(1920, 0, 1280, 1024), QSize(429, 424),
                      QMargins(1, 1, 1, 1), QPoint(1920 + 424, 299)},
        // A screen smaller than the frame: the title bar stays on it.
        PlacementCase{"screen_smaller_than_the_window", QRect(0, 0, 400, 300), QSize(429, 424), QMargins(4, 24, 4, 4),
                      QPoint(0, 0)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Windows are placed by the program itself everywhere but under Wayland,
// whose compositor places them and refuses a client's move.
struct PlatformCase {
  const char* platform;
  bool placesItsWindows;
};

TEST(CanPlaceWindows, OnEveryPlatformButWayland) {
  const PlatformCase cases[] = {
      {"xcb", true},          {"offscreen", true},    {"windows", true}, {"cocoa", true},
      {"minimal", true},      {"wayland", false},     {"wayland-egl", false},
      {"wayland-brcm", false}, {"wayland-xcomposite-egl", false},
  };
  for (const PlatformCase& c : cases) {
    EXPECT_EQ(CanPlaceWindows(QString::fromLatin1(c.platform)), c.placesItsWindows) << c.platform;
  }
}

struct WindowCase {
  const char* name;
  QSize size;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class CentreWindowOnScreen : public ::testing::TestWithParam<WindowCase> {};

// A window not yet framed (as the side windows are when they are centred,
// and the main window before it is first shown) is centred with its client
// area alone; one larger than the screen keeps its top-left corner on it.
TEST_P(CentreWindowOnScreen, PutsTheWindowInTheMiddleOfTheScreensAvailableArea) {
  const WindowCase& c = GetParam();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  window.setFixedSize(c.size);
  ASSERT_EQ(FrameMargins(window), QMargins());
  window.move(13, 17);  // anywhere but where it belongs

  CentreWindow(window, screen);

  const QPoint expected(std::max(area.left() + (area.width() - c.size.width()) / 2, area.left()),
                        std::max(area.top() + (area.height() - c.size.height()) / 2, area.top()));
  EXPECT_EQ(window.pos(), expected);
  EXPECT_EQ(window.pos(), CentredFrameTopLeft(area, c.size, QMargins()));
  if (c.size.width() <= area.width() && c.size.height() <= area.height()) {
    EXPECT_LE(std::abs(window.geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(window.geometry().center().y() - area.center().y()), 1);
  }
}

// The main window and the three side windows, and one that does not fit.
INSTANTIATE_TEST_SUITE_P(
    Windows, CentreWindowOnScreen,
    ::testing::Values(WindowCase{"main_window", QSize(429, 424)}, WindowCase{"history", QSize(499, 347)},
                      WindowCase{"victory", QSize(529, 263)}, WindowCase{"about", QSize(352, 309)},
                      WindowCase{"larger_than_the_screen", QSize(5000, 4000)}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(CentreWindow, LeavesTheWindowWhereItIsWithoutAScreen) {
  QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  window.setFixedSize(100, 80);
  window.move(7, 9);
  CentreWindow(window, nullptr);
  EXPECT_EQ(window.pos(), QPoint(7, 9));
}

// With no window active the player looks at the primary screen.
TEST(ScreenInView, IsThePrimaryScreenWhileNoWindowIsActive) {
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  EXPECT_EQ(ScreenInView(), QGuiApplication::primaryScreen());
}

}  // namespace
