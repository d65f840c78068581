// dez_test.cpp: Dez's opening replies and mirror replies, and a whole game it wins.
#include "engine_fixture.h"

using DezReplies = EngineTest;

// Openings: one stone p brings Dez's pair p + 6 and p + 7 (wrapped), with p as the pivot; a pair
// brings the stone opposite it, which becomes the pivot. In every later row Dez takes 2 × Pivot −
// pit, brought into 1..13 by steps of 13, e.g. pivot 13 and pit 2 give 26 − 2 = 24 → 11.
TEST_F(DezReplies, FollowTheWorkedExamples) {
  struct Row {
    int pivotBefore;  // 0: the human's move opens a new game
    std::vector<int> human;
    std::vector<int> dez;
    int pivotAfter;
  };
  const std::vector<Row> rows = {
      {0, {1}, {7, 8}, 1},      {0, {7}, {13, 1}, 7},     {0, {13}, {6, 7}, 13},  {0, {4, 5}, {11}, 11},
      {0, {5, 4}, {11}, 11},    {0, {12, 13}, {6}, 6},    {0, {13, 1}, {7}, 7},   {0, {1, 13}, {7}, 7},
      {0, {6, 7}, {13}, 13},    {1, {2}, {13}, 1},        {1, {3, 4}, {12, 11}, 1}, {1, {9}, {6}, 1},
      {7, {9}, {5}, 7},         {7, {5}, {9}, 7},         {13, {2}, {11}, 13},    {13, {12}, {1}, 13},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("Pivot " + std::to_string(r.pivotBefore) + ", human " + ::testing::PrintToString(r.human));
    StartGame(2);
    if (r.pivotBefore != 0) {
      game.state().Pivot = static_cast<std::int16_t>(r.pivotBefore);
      // A move count of 2 makes the reply a mirror about the stored pivot rather than an opening.
      game.state().MoveCount = 2;  // a later move of the game
    }
    for (int p : r.human) game.ChooseStone(static_cast<std::int16_t>(p));
    game.ConfirmMove();
    DezThinks();
    std::vector<int> taken;
    // A slot that holds 0 is unused.
    for (int k = 1; k <= 2; ++k) {
      if (s().DezChosen[k] != 0) taken.push_back(s().DezChosen[k]);
    }
    EXPECT_EQ(taken, r.dez);
    EXPECT_EQ(s().Pivot, r.pivotAfter);
    for (int p : r.dez) EXPECT_EQ(s().StoneAt[p], 0);
  }
}

// After the opening pair 4 and 5, Dez takes 11 and mirrors about it: 22 − 13 = 9, 22 − 1 → 8, 22 −
// 3 → 6. Dez takes the last of the 13 stones.
TEST_F(DezReplies, WinAWholeGameByMirroringEveryMove) {
  struct Turn { std::vector<int> human, dez; };
  const std::vector<Turn> game_ = {{{4, 5}, {11}}, {{13}, {9}}, {{1, 2}, {8, 7}}, {{12}, {10}}, {{3}, {6}}};
  StartGame(2);
  for (const Turn& t : game_) {
    EXPECT_FALSE(s().Gamesselesai);
    for (int p : t.human) game.ChooseStone(static_cast<std::int16_t>(p));
    game.ConfirmMove();
    DezThinks();
    std::vector<int> taken;
    for (int k = 1; k <= 2; ++k) {
      if (s().DezChosen[k] != 0) taken.push_back(s().DezChosen[k]);
    }
    EXPECT_EQ(taken, t.dez);
    EXPECT_EQ(s().Pivot, 11);
  }
  EXPECT_TRUE(s().Gamesselesai);
  // Player 3 is the name slot that holds Dez.
  EXPECT_EQ(s().CurPlayer, 3);
  EXPECT_EQ(s().StonesLeft, 0);
  EXPECT_EQ(view.comment, "Dez is the master of Wirangga");
  EXPECT_EQ(view.form3Shown, 1);
  EXPECT_TRUE(view.timerOn[kDanceTimer]);
  EXPECT_FALSE(view.timerOn[kClockTimer]);
}
