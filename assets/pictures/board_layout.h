// board_layout.h: where the pits, Dez's picture and the name labels lie on the board, in pixels; shared by the board's drawing and the main window.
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

struct Area {
  int x;
  int y;
  int width;
  int height;
};

// The players' name labels (namalbl 1 and 2) lie over the two portraits'
// lower edges; the board draws a light plate under each that reaches this
// far beyond its label on every side.
inline constexpr std::array<Area, 2> kNameLabel = {{{32, 96, 47, 13}, {352, 96, 47, 13}}};
inline constexpr double kPlateMarginX = 5;
inline constexpr double kPlateMarginY = 2.5;

}  // namespace boardlayout
