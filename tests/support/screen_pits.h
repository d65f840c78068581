// screen_pits.h: where the pits lie in the window's client area, for the tests that look at the real window.
#pragma once

#include <QPoint>

#include <cstddef>

#include "board_layout.h"

// The top-left corner of the square of pit `index` + 1 (index 0 is pit 1).
inline QPoint PitCorner(int index) {
  const boardlayout::Corner corner = boardlayout::kPitTopLeft[static_cast<std::size_t>(index)];
  return {corner.x, corner.y};
}
