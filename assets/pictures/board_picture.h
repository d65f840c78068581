// board_picture.h: the board: frame, panel, title, masks, the disk with its thirteen hollows, the corner marks and the red band.
#pragma once

#include <QPainter>
#include <QPointF>

#include "board_layout.h"

namespace boardpics {

// The centre of the ring the pits lie on (see board_layout.h for the pits).
inline constexpr QPointF kRingCentre{3202.0 / 15.0, 3162.0 / 15.0};
// Dez's picture lies on the right-hand portrait; the left one mirrors it.
inline constexpr QPointF kRightPortrait{boardlayout::kDezTopLeft.x, boardlayout::kDezTopLeft.y};
inline constexpr QPointF kLeftPortrait{25, 16};

// The whole 430 x 407 board.
void drawBoard(QPainter& p);

}  // namespace boardpics
