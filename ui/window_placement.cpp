// window_placement.cpp: centring a window with its frame on a screen.
#include "window_placement.h"

#include <algorithm>

QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame) {
  const int frameWidth = client.width() + frame.left() + frame.right();
  const int frameHeight = client.height() + frame.top() + frame.bottom();
  // Halves are taken of the spare room, so odd sizes round the same way
  // whatever the area's origin.
  const int x = area.left() + (area.width() - frameWidth) / 2;
  const int y = area.top() + (area.height() - frameHeight) / 2;
  return {std::max(x, area.left()), std::max(y, area.top())};
}
