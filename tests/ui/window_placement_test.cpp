// window_placement_test.cpp: the main window is centred with its frame, whatever frame the window manager adds.
#include "window_placement.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
