// board_layout.h: where the pits and Dez's picture lie on the board, in pixels; shared by the board's drawing and the main window.
#pragma once

#include <array>

namespace boardlayout {

struct Corner {
  int x;
  int y;
};

// The stone images are squares of this side; each pit's hollow on the board
// is drawn centred in its pit's square.
inline constexpr int kPitSize = 44;

// Top-left corners of the thirteen pits' squares, pit 1 first, clockwise
// from the top.
inline constexpr std::array<Corner, 13> kPitTopLeft = {{
    {210, 86}, {255, 107}, {288, 144}, {296, 192}, {283, 241}, {248, 277}, {198, 295},
    {148, 287}, {107, 254}, {88, 208}, {91, 159}, {117, 115}, {161, 90}}};

// Dez's picture lies on the right-hand portrait of the board, at its top-left
// corner; the window shows it there (until the victory dance moves it down).
inline constexpr Corner kDezTopLeft = {340, 16};
inline constexpr int kDezWidth = 65;
inline constexpr int kDezHeight = 90;

}  // namespace boardlayout
