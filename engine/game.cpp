// game.cpp: the rules of Wirangga, Dez's mirror replies, the pointer feedback,
// the clock and the victory dance, all carried out through BoardView.
#include "game.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both texts are joined to a player's name: the turn line puts the prefix before the trimmed name,
// and the winner line puts the suffix after the stored name.
const std::string kTurnPrefix = "Giliran/Turn ";
const std::string kWinnerSuffix = " is the master of Wirangga";

// The turn line shows names without their leading and trailing blanks.
std::string Trim(const std::string& s) {
  // Only spaces count as blanks: "  Ann " gives "Ann", and a name of nothing but spaces gives "".
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The pit k steps onward from pit c, clockwise round the ring.
std::int16_t Onward(int c, int k) {
  // One wrap-round is enough while c + k stays within two rings, e.g. Onward(10, 6) gives 16, then
  // 3.
  int p = c + k;
  if (p > kPits) p -= kPits;
  return static_cast<std::int16_t>(p);
}

// The mirror image of pit c about pit P, 2P - c brought into 1..13.
std::int16_t Mirror(int c, int P) {
  // Past five pits apart the short way round crosses pit 13/1, so 13 is added or taken away
  // directly. Example: P = 3, c = 11 gives 6 + 13 - 11 = 8.
  if (std::abs(c - P) > 5) {
    return static_cast<std::int16_t>(P < c ? 2 * P + 13 - c : 2 * P - c - 13);
  }
  // Otherwise 2P - c is used and wrapped once. P = 2, c = 6 gives -2, then 11. P = 12, c = 9 gives
  // 15, then 2.
  const int v = 2 * P - c;
  if (P < c) return static_cast<std::int16_t>(v < 1 ? 13 - std::abs(v) : v);
  return static_cast<std::int16_t>(v > 13 ? v - 13 : v);
}

// A clock field: at least two digits, more as needed.
std::string TwoDigits(std::uint64_t v) {
  std::string s = std::to_string(v);
  // 7 gives "07", 123 stays "123".
  return v < 10 ? "0" + s : s;
}

}  // namespace

bool AreNeighbours(int a, int b) {
  // A difference of 12 makes pits 1 and 13 neighbours round the ring. A pit is never its own
  // neighbour.
  const int d = std::abs(a - b);
  return d == 1 || d == 12;
}

// --- new game and the opening reveal ---------------------------------------

void Game::NewGame() {
  // The timers stop first, so no dance, thinking pause or clock tick from the last game runs into
  // the new one.
  view_.SetTimerEnabled(kDanceTimer, false);
  view_.SetTimerEnabled(kPauseTimer, false);
  view_.SetTimerEnabled(kClockTimer, false);
  for (int k = 1; k <= 2; ++k) {
    s_.Chosen[k] = 0;
    s_.DezChosen[k] = 0;
  }
  for (std::int16_t i = 1; i <= kPits; ++i) view_.SetBoxPicture(i, kNoPicture);
  for (int i = 1; i <= kPits; ++i) s_.StoneAt[i] = 1;
  for (std::int16_t k = 1; k <= 2; ++k) {
    // If both mode entries are checked the later one, 2, wins. If neither is, GameMode keeps its
    // old value.
    if (view_.IsMenuChecked({MenuArray::modevs, k})) s_.GameMode = k;
  }
  s_.Sound = view_.IsMenuChecked({MenuArray::suara, 1});
  s_.Music = view_.IsMenuChecked({MenuArray::musik, 1});
  s_.MoveCount = 0;
  s_.ClockHour = 0;
  s_.ChosenCount = 0;
  s_.ClockMinute = 0;
  s_.ClockSecond = 0;
  s_.Ticks = 0;
  s_.HoverBox = 1;
  s_.StonesLeft = kPits;
  if (s_.GameMode == 1) {
    view_.SetNameCaption(1, s_.PlayerName[1]);
    view_.SetNameCaption(2, s_.PlayerName[2]);
    view_.SetMonsterVisible(false);
  } else if (s_.GameMode == 2) {
    view_.SetMonsterVisible(true);
    view_.SetNameCaption(1, s_.PlayerName[1]);
    view_.SetNameCaption(2, "Dez");
  }
  s_.CurPlayer = 1;
  view_.SetCommentCaption(kTurnPrefix + Trim(s_.PlayerName[1]));
  for (std::int16_t k = 1; k <= 2; ++k) view_.SetNameColour(k, s_.CurPlayer == k ? kBlue : kBlack);
  // Gamesselesai stays true through the opening reveal and is cleared by Timer1_Timer once all
  // pits show a stone.
  s_.Gamesselesai = true;
  view_.SetTimerEnabled(kRevealTimer, true);
}

void Game::Timer1_Timer() {
  ++s_.Ticks;
  // Each tick reveals the next pit, Ticks counting 1..kPits. After the last pit the reveal timer
  // gives way to the clock.
  view_.SetBoxPicture(s_.Ticks, kPlainStone);
  if (s_.Sound) view_.PlaySfx(kStoneSfx);
  if (s_.Ticks >= kPits) {
    view_.SetTimerEnabled(kRevealTimer, false);
    s_.Gamesselesai = false;
    if (s_.Sound) view_.PlaySfx(kPlayOpensSfx);
    view_.SetTimerEnabled(kClockTimer, true);
  }
}

// --- a human's move -----------------------------------------------------------

void Game::Box_MouseUp(std::int16_t Index, MouseButton Button, std::int16_t, float, float) {
  if (Button == MouseButton::Left) {
    ChooseStone(Index);
  } else if (Button == MouseButton::Right) {
    ConfirmMove();
  }
}

void Game::ChooseStone(std::int16_t i) {
  if (i < 1 || i > kPits) return;
  if (BoardLocked() || s_.StoneAt[i] == 0) return;
  // Picking the already chosen stone again also restarts the choice, since a pit is not its own
  // neighbour, so it ends up chosen alone.
  const bool restart = s_.ChosenCount == 2 || (s_.ChosenCount == 1 && !AreNeighbours(s_.Chosen[1], i));
  if (restart) {
    for (int k = 1; k <= s_.ChosenCount; ++k) view_.SetBoxPicture(s_.Chosen[k], kPlainStone);
    s_.ChosenCount = 0;
  }
  ++s_.ChosenCount;
  s_.Chosen[s_.ChosenCount] = i;
  view_.SetBoxPicture(i, kChosenStone);
  if (s_.Sound) view_.PlaySfx(kStoneChosenSfx);
}

void Game::ConfirmMove() {
  if (BoardLocked() || s_.ChosenCount == 0) return;
  ++s_.MoveCount;
  RemoveStones();
  // A single first stone becomes Dez's mirror axis. A pair first is handled in DezMove instead.
  if (s_.MoveCount == 1 && s_.ChosenCount == 1) s_.Pivot = s_.Chosen[1];
  // For a human's move the count drops here. RemoveStones lowers it itself for each of Dez's
  // stones.
  s_.StonesLeft -= s_.ChosenCount;
  CheckWinner();
  if (s_.Gamesselesai) return;
  if (s_.GameMode == 1) {
    s_.CurPlayer = s_.CurPlayer == 1 ? 2 : 1;
  } else {
    s_.CurPlayer = s_.CurPlayer == 1 ? kDez : 1;
  }
  ShowTurnOf(s_.CurPlayer);
  // On Dez's turn ChosenCount and Chosen are kept, because DezMove mirrors the stones just taken.
  if (s_.CurPlayer == kDez) {
    s_.Ticks = 0;
    view_.SetTimerEnabled(kPauseTimer, true);
  } else {
    s_.ChosenCount = 0;
  }
}

// The turn line names the player to move; that player's label turns blue.
void Game::ShowTurnOf(std::int16_t player) {
  view_.SetCommentCaption(kTurnPrefix + Trim(s_.PlayerName[player]));
  if (player == 1) {
    view_.SetNameColour(1, kBlue);
    view_.SetNameColour(2, kBlack);
  } else {
    view_.SetNameColour(2, kBlue);
    view_.SetNameColour(1, kBlack);
  }
}

void Game::RemoveStones() {
  // Both human players share this branch. Any other CurPlayer is taken as Dez, whose stones come
  // from DezChosen.
  if (s_.CurPlayer == 1 || s_.CurPlayer == 2) {
    for (int k = 1; k <= s_.ChosenCount; ++k) {
      s_.StoneAt[s_.Chosen[k]] = 0;
      view_.SetBoxPicture(s_.Chosen[k], kNoPicture);
    }
  } else {
    // A one-stone move of Dez's ends at the empty second slot, silently.
    for (int k = 1; k <= 2; ++k) {
      if (s_.DezChosen[k] == 0) return;
      s_.StoneAt[s_.DezChosen[k]] = 0;
      view_.SetBoxPicture(s_.DezChosen[k], kNoPicture);
      --s_.StonesLeft;
    }
  }
  if (s_.Sound) view_.PlaySfx(kStoneSfx);
}

void Game::CheckWinner() {
  // Whoever takes the last stone wins. CurPlayer is still the mover when this runs.
  if (s_.StonesLeft != 0) return;
  s_.Gamesselesai = true;
  // The winner line keeps the name exactly as stored, blanks and all.
  view_.SetCommentCaption(s_.PlayerName[s_.CurPlayer] + kWinnerSuffix);
  // The dance and the victory window follow only Dez's win.
  if (s_.CurPlayer == kDez) view_.SetTimerEnabled(kDanceTimer, true);
  if (s_.Sound) view_.PlaySfx(kGameWonSfx);
  view_.SetTimerEnabled(kClockTimer, false);
  if (s_.CurPlayer == kDez) view_.ShowForm3();
}

// --- Dez ----------------------------------------------------------------------

void Game::Timer3_Timer() {
  ++s_.Ticks;
  view_.SetCommentCaption(view_.GetCommentCaption() + ".");
  // Ticks was reset in ConfirmMove, so three ticks put three dots on the turn line before Dez
  // moves.
  if (s_.Ticks >= 3) {
    view_.SetTimerEnabled(kPauseTimer, false);
    DezMove();
  }
}

void Game::DezMove() {
  s_.DezChosen[1] = 0;
  s_.DezChosen[2] = 0;
  if (s_.MoveCount == 1) {
    if (s_.ChosenCount == 1) {
      // Take the middle two of the twelve left: two runs of five remain.
      const int c = s_.Chosen[1];
      // Example: c = 1 gives pits 7 and 8, leaving 2..6 and 9..13.
      for (int i = 1; i <= 2; ++i) s_.DezChosen[i] = Onward(c, 5 + i);
    } else {
      // Take the middle one of the eleven left; it becomes the mirror axis.
      const int a = s_.Chosen[1];
      const int b = s_.Chosen[2];
      // x is the later of the pair going clockwise: (4, 5) gives 5, and (13, 1) gives 1. So (4, 5)
      // leads to pit 11, leaving runs 6..10 and 12..3.
      const int x = std::abs(a - b) <= 1 ? std::max(a, b) : std::min(a, b);
      s_.DezChosen[1] = Onward(x, 6);
      s_.Pivot = s_.DezChosen[1];
    }
  } else {
    // Each reply mirrors the human's stones about Pivot, so the two sides of the axis stay equal.
    for (int i = 1; i <= s_.ChosenCount; ++i) s_.DezChosen[i] = Mirror(s_.Chosen[i], s_.Pivot);
  }
  ++s_.MoveCount;
  RemoveStones();
  CheckWinner();
  if (s_.Gamesselesai) return;
  s_.CurPlayer = 1;
  view_.SetNameColour(1, kBlue);
  view_.SetNameColour(2, kBlack);
  view_.SetCommentCaption(kTurnPrefix + Trim(s_.PlayerName[1]));
  s_.ChosenCount = 0;
}

// --- pointer feedback ---------------------------------------------------------

void Game::Box_MouseDown(std::int16_t Index, MouseButton, std::int16_t, float, float) {
  if (Index < 1 || Index > kPits || BoardLocked()) return;
  if (s_.StoneAt[Index] != 0) view_.SetBoxPicture(Index, kPressedStone);
}

void Game::Box_MouseMove(std::int16_t Index, MouseButton, std::int16_t, float, float) {
  if (Index < 1 || Index > kPits || BoardLocked()) return;
  if (Index == s_.HoverBox) return;
  if (Index == s_.Chosen[1] || Index == s_.Chosen[2]) return;
  if (s_.StoneAt[Index] == 0) return;
  const std::int16_t h = s_.HoverBox;
  // The previous hover pit returns to plain only if it still holds an unchosen stone.
  if (h != 0 && h != s_.Chosen[1] && h != s_.Chosen[2] && s_.StoneAt[h] != 0) view_.SetBoxPicture(h, kPlainStone);
  s_.HoverBox = Index;
  view_.SetBoxPicture(Index, kLitStone);
}

void Game::Form_MouseMove(MouseButton, std::int16_t, float, float) {
  if (BoardLocked()) return;
  if (s_.HoverBox == s_.LastHover) return;
  const std::int16_t h = s_.HoverBox;
  if (h >= 1 && h <= kPits && s_.StoneAt[h] != 0 && h != s_.Chosen[1] && h != s_.Chosen[2]) {
    view_.SetBoxPicture(h, kPlainStone);
  }
  // LastHover becomes 0 with HoverBox. Further moves off the boxes then return at once until a box
  // is hovered again.
  s_.HoverBox = 0;
  s_.LastHover = s_.HoverBox;
}

// --- the clock and the dance --------------------------------------------------

void Game::Timer4_Timer() {
  ++s_.ClockSecond;
  // Example: 00:59:59 plus one tick carries to 01:00:00. Hours have no upper bound and may exceed
  // two digits.
  if (s_.ClockSecond >= 60) {
    ++s_.ClockMinute;
    s_.ClockSecond -= 60;
  }
  if (s_.ClockMinute >= 60) {
    ++s_.ClockHour;
    s_.ClockMinute -= 60;
  }
  view_.SetClockCaption(TwoDigits(s_.ClockHour) + ":" + TwoDigits(static_cast<std::uint64_t>(s_.ClockMinute)) + ":" +
                        TwoDigits(static_cast<std::uint64_t>(s_.ClockSecond)));
}

void Game::Timer2_Timer() {
  // The top switches between 240 and 280 twips; any other top goes to 240.
  view_.SetMonsterTop(view_.GetMonsterTop() == 240 ? 280 : 240);
}
