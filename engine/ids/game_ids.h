// game_ids.h: the numbers the game's rules give to the pits' pictures, the sound clips and the timers.
//
// The values are the ones the engine requests through BoardView and the
// window, the side windows and the clip generator answer to; they never
// change. Plain C++, so that the engine and the asset generators share them.
#pragma once

#include <cstdint>

// Picture numbers of a pit: entry k of the window's picture set.
enum : std::int16_t {
  kNoPicture = 0,
  kPlainStone = 1,
  kLitStone = 2,
  kPressedStone = 3,
  kChosenStone = 4,
};

// Sound clips, by the id PlaySfx takes; clip n is the embedded file
// ":/SOUNDS/<n>".
enum : std::int16_t {
  kStoneSfx = 1,        // a stone appears in the reveal, or a move's stones are taken
  kPlayOpensSfx = 2,    // the reveal ends and play opens
  kGameWonSfx = 3,      // the last stone is taken
  kStoneChosenSfx = 4,  // a human chooses a stone
  kAboutSfx = 5,        // the about box opens
  kHistorySfx = 6,      // the history window opens
};
inline constexpr int kClipCount = 6;  // ids 1..kClipCount

// Timers, by the number SetTimerEnabled takes.
enum : std::int16_t {
  kRevealTimer = 1,  // the opening reveal, a stone a tick
  kDanceTimer = 2,   // Dez's victory dance
  kPauseTimer = 3,   // Dez's thinking pause before its move
  kClockTimer = 4,   // the game clock
};
inline constexpr int kTimerCount = 4;  // numbers 1..kTimerCount
