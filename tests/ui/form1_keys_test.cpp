// form1_keys_test.cpp: the board played from the keyboard, with real key events on the window.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "form1_harness.h"

namespace {

// A key as the window system delivers it: to the window, which hands it to
// the widget with the focus (or to the menu when one is open).
void Key(Form1Harness& h, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(h.form->windowHandle(), key, mods);
}

// The whole state that the board's input can change.
struct BoardSnapshot {
  std::vector<int> pictures;
  std::array<std::int16_t, 14> stoneAt;
  std::array<std::int16_t, 3> chosen;
  std::int16_t chosenCount, stonesLeft, curPlayer, moveCount, hoverBox, lastHover;
  std::string comment;
  std::vector<int> sounds;

  friend bool operator==(const BoardSnapshot&, const BoardSnapshot&) = default;
};

template <class List>
void PrintList(const List& list, std::ostream* os) {
  *os << "[";
  for (const auto& v : list) *os << " " << v;
  *os << " ]";
}
void PrintTo(const BoardSnapshot& b, std::ostream* os) {
  *os << "pictures ";
  PrintList(b.pictures, os);
  *os << " stoneAt ";
  PrintList(b.stoneAt, os);
  *os << " chosen " << b.chosen[1] << "," << b.chosen[2] << " count " << b.chosenCount << " left " << b.stonesLeft
      << " player " << b.curPlayer << " moves " << b.moveCount << " hover " << b.hoverBox << " lastHover "
      << b.lastHover << " comment \"" << b.comment << "\" sounds ";
  PrintList(b.sounds, os);
}

BoardSnapshot Snapshot(const Form1Harness& h) {
  const GameState& s = h.form->game().state();
  return {h.Pictures(), s.StoneAt,    s.Chosen,   s.ChosenCount, s.StonesLeft,
          s.CurPlayer,  s.MoveCount,  s.HoverBox, s.LastHover,   h.form->commentlbl()->text().toStdString(),
          h.sfx.played};
}

// The ring stands around the cursor's pit and is shown.
void ExpectRingOn(Form1Harness& h, int pit) {
  EXPECT_EQ(h.form->CursorPit(), pit);
  EXPECT_TRUE(h.form->CursorShown());
  EXPECT_EQ(h.form->Ring()->geometry().center(), h.form->Box(pit)->geometry().center());
  EXPECT_TRUE(h.form->Ring()->geometry().contains(h.form->Box(pit)->geometry()));
}

// Moves the cursor from where it is to the pit, the shorter way round.
void CursorTo(Form1Harness& h, int pit) {
  const int ahead = (pit - h.form->CursorPit() + 13) % 13;
  const bool clockwise = ahead <= 13 - ahead;
  for (int n = clockwise ? ahead : 13 - ahead; n > 0; --n) Key(h, clockwise ? Qt::Key_Right : Qt::Key_Left);
  ASSERT_EQ(h.form->CursorPit(), pit);
}

class KeysOnTheBoard : public ::testing::Test {
protected:
  void SetUp() override {
    h.Show();
    h.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
  }
  void StartAndReveal() {
    h.form->play1_Click();
    h.Tick(kRevealTimer, 13);
    ASSERT_FALSE(h.form->Gamesselesai());
    h.sfx.played.clear();
  }

  Form1Harness h;
};

TEST_F(KeysOnTheBoard, TheBoardHasTheFocusAndTheCursorIsHiddenUntilAKeyIsUsed) {
  EXPECT_EQ(QApplication::focusWidget(), h.form->Board());
  EXPECT_EQ(h.form->CursorPit(), 1);
  EXPECT_FALSE(h.form->CursorShown());
  StartAndReveal();
  EXPECT_FALSE(h.form->CursorShown());
  Key(h, Qt::Key_Right);
  ExpectRingOn(h, 2);
}

TEST_F(KeysOnTheBoard, ArrowsWalkTheRingBothWaysOverEveryPitEmptyOrNot) {
  StartAndReveal();
  h.ClickPit(Qt::LeftButton, 5);
  h.ClickPit(Qt::RightButton, 5);
  h.Tick(kPauseTimer, 3);  // Dez answers; pit 5 and Dez's pits are empty now
  ASSERT_EQ(h.form->game().state().CurPlayer, 1);

  struct Row {
    Qt::Key key;
    int step;
  };
  for (const Row& row : {Row{Qt::Key_Right, 1}, Row{Qt::Key_Down, 1}, Row{Qt::Key_Left, -1}, Row{Qt::Key_Up, -1}}) {
    std::vector<int> visited;
    for (int n = 0; n < 13; ++n) {
      const int from = h.form->CursorPit();
      Key(h, row.key);
      EXPECT_EQ(h.form->CursorPit(), (from - 1 + row.step + 13) % 13 + 1) << "key " << row.key;
      visited.push_back(h.form->CursorPit());
      ExpectRingOn(h, h.form->CursorPit());
    }
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})) << "key " << row.key;
  }
}

TEST_F(KeysOnTheBoard, AnArrowIsThePointerMovingOntoThePitSpaceChoosesReturnAndEnterConfirm) {
  StartAndReveal();
  // Right after a new game pit 1 counts as lit; the cursor leaves it.
  Key(h, Qt::Key_Right);
  EXPECT_EQ(h.PictureOf(2), 2);
  Key(h, Qt::Key_Right);
  EXPECT_EQ(h.PictureOf(2), 1);
  EXPECT_EQ(h.PictureOf(3), 2);
  EXPECT_EQ(h.form->game().state().HoverBox, 3);

  Key(h, Qt::Key_Space);
  EXPECT_EQ(h.PictureOf(3), 4);
  EXPECT_EQ(h.form->game().state().ChosenCount, 1);
  EXPECT_EQ(h.sfx.played, std::vector<int>({kStoneChosenSfx}));

  Key(h, Qt::Key_Return);
  EXPECT_EQ(h.PictureOf(3), 0);
  EXPECT_EQ(h.form->game().state().CurPlayer, 3);
  h.Tick(kPauseTimer, 3);
  ASSERT_EQ(h.form->game().state().CurPlayer, 1);

  // The keypad's Enter confirms as Return does.
  CursorTo(h, 1);
  Key(h, Qt::Key_Space);
  Key(h, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(h.PictureOf(1), 0);
  EXPECT_EQ(h.form->game().state().MoveCount, 3);
}

TEST_F(KeysOnTheBoard, OtherKeysAndKeysWithModifiersDoNothing) {
  StartAndReveal();
  Key(h, Qt::Key_Right);
  const BoardSnapshot before = Snapshot(h);
  for (Qt::Key key : {Qt::Key_A, Qt::Key_1, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Home,
                      Qt::Key_PageDown, Qt::Key_F1, Qt::Key_Delete, Qt::Key_Plus}) {
    Key(h, key);
  }
  for (Qt::KeyboardModifier mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::MetaModifier}) {
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Return}) Key(h, key, mod);
  }
  EXPECT_EQ(Snapshot(h), before);
  EXPECT_EQ(h.form->CursorPit(), 2);
  EXPECT_FALSE(h.form->Menu().Bar()->activeAction());
}

TEST_F(KeysOnTheBoard, TheCursorHidesWhenThePointerMovesOverTheBoardAndComesBackWithAKey) {
  StartAndReveal();
  Key(h, Qt::Key_Left);
  ExpectRingOn(h, 13);
  // Two movements: Qt drops one to where the pointer already is.
  h.MoveTo(h.PitCentre(5));
  h.MoveTo(h.PitCentre(5) + QPoint(1, 1));
  EXPECT_FALSE(h.form->CursorShown());
  EXPECT_EQ(h.form->CursorPit(), 13);
  h.MoveTo({214, 200});  // the bare board
  EXPECT_FALSE(h.form->CursorShown());
  Key(h, Qt::Key_Left);
  ExpectRingOn(h, 12);
  Key(h, Qt::Key_Space);  // a click from the keyboard is no pointer movement
  ExpectRingOn(h, 12);
}

TEST_F(KeysOnTheBoard, EveryNewGamePutsTheCursorBackOnPitOne) {
  StartAndReveal();
  CursorTo(h, 9);
  h.dialogs.boxes.push_back(RestartQuestion(MsgAnswer::OK));
  h.form->play1_Click();
  EXPECT_EQ(h.form->CursorPit(), 1);
  h.Tick(kRevealTimer, 5);
  h.form->play1_Click();  // the reveal is running: no question
  EXPECT_EQ(h.form->CursorPit(), 1);
  h.Tick(kRevealTimer, 13);
  CursorTo(h, 6);
  h.dialogs.boxes.push_back(RestartQuestion(MsgAnswer::Cancel));
  h.form->play1_Click();
  EXPECT_EQ(h.form->CursorPit(), 6) << "no new game, the cursor stays";
  CursorTo(h, 4);
  h.dialogs.boxes.push_back(ModeQuestion(MsgAnswer::OK));
  h.dialogs.boxes.push_back(NamesQuestion(MsgAnswer::No));
  h.form->modevs_Click(1);
  EXPECT_EQ(h.form->CursorPit(), 1);
}

// Keys do nothing while the board is locked: before the first game, during
// the opening reveal, during Dez's pause and after the game; the cursor
// stays where it is, nothing is shown or heard.
TEST_F(KeysOnTheBoard, NoKeyWorksWhileTheBoardIsLocked) {
  const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return,
                          Qt::Key_Left,  Qt::Key_Up,    Qt::Key_Enter};
  auto pressAllAndExpectNoChange = [&](const char* phase) {
    const BoardSnapshot before = Snapshot(h);
    const int cursor = h.form->CursorPit();
    const bool shown = h.form->CursorShown();
    for (Qt::Key key : keys) Key(h, key);
    EXPECT_EQ(Snapshot(h), before) << phase;
    EXPECT_EQ(h.form->CursorPit(), cursor) << phase;
    EXPECT_EQ(h.form->CursorShown(), shown) << phase;
  };
  pressAllAndExpectNoChange("before the first game");
  h.form->play1_Click();
  for (int tick = 1; tick <= 13; ++tick) {
    pressAllAndExpectNoChange("during the reveal");
    h.Tick(kRevealTimer);
  }
  Key(h, Qt::Key_Space);
  Key(h, Qt::Key_Return);
  ASSERT_EQ(h.form->game().state().CurPlayer, 3);
  for (int tick = 1; tick <= 3; ++tick) {
    pressAllAndExpectNoChange("during Dez's pause");
    h.Tick(kPauseTimer);
  }
}

// A key and a pointer movement, in either order, leave the board as the
// pointer alone leaves it when it makes the same moves: an arrow is the
// pointer moving onto the cursor's new pit, Space and Return right after it
// are clicks there.
struct Step {
  enum Kind { KeyStep, PointerToPit, PointerToBackground } kind;
  Qt::Key key = Qt::Key_unknown;
  int pit = 0;
};
Step K(Qt::Key key) { return {Step::KeyStep, key, 0}; }
Step P(int pit) { return {Step::PointerToPit, Qt::Key_unknown, pit}; }
Step B() { return {Step::PointerToBackground, Qt::Key_unknown, 0}; }

struct MixedCase {
  const char* name;
  std::vector<int> chosenFirst;  // pits chosen with the mouse before the steps
  std::vector<Step> steps;
};
void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

class KeyAndPointer : public ::testing::TestWithParam<MixedCase> {};

TEST_P(KeyAndPointer, LeaveTheBoardAsThePointerAlone) {
  const MixedCase& c = GetParam();
  // One window after the other, the second elsewhere on the screen: Qt
  // drops a pointer movement to where the pointer already is.
  auto startGame = [&](Form1Harness& h, QPoint offset) {
    h.Show();
    h.form->move(h.form->pos() + offset);
    h.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
    h.form->play1_Click();
    h.Tick(kRevealTimer, 13);
    // From the board's corner, whatever pointer came before: two movements,
    // as Qt drops one to where the pointer already is.
    h.MoveTo({4, 4});
    h.MoveTo({5, 5});
    for (int pit : c.chosenFirst) h.ClickPit(Qt::LeftButton, pit);
    h.sfx.played.clear();
  };

  Form1Harness mixed;
  startGame(mixed, {0, 0});
  int cursor = 1;
  for (const Step& step : c.steps) {
    if (step.kind == Step::KeyStep) {
      Key(mixed, step.key);
      if (step.key == Qt::Key_Right || step.key == Qt::Key_Left) {
        cursor = (cursor - 1 + (step.key == Qt::Key_Right ? 1 : -1) + 13) % 13 + 1;
      }
      ASSERT_EQ(mixed.form->CursorPit(), cursor);
    } else {
      mixed.MoveTo(step.kind == Step::PointerToPit ? mixed.PitCentre(step.pit) : QPoint(214, 200));
    }
  }
  const BoardSnapshot keysAndPointer = Snapshot(mixed);

  Form1Harness alone;
  startGame(alone, {37, 23});
  cursor = 1;
  for (const Step& step : c.steps) {
    if (step.kind == Step::KeyStep) {
      if (step.key == Qt::Key_Right || step.key == Qt::Key_Left) {
        cursor = (cursor - 1 + (step.key == Qt::Key_Right ? 1 : -1) + 13) % 13 + 1;
        alone.MoveTo(alone.PitCentre(cursor));
      } else {
        alone.ClickPit(step.key == Qt::Key_Space ? Qt::LeftButton : Qt::RightButton, cursor);
      }
    } else {
      alone.MoveTo(step.kind == Step::PointerToPit ? alone.PitCentre(step.pit) : QPoint(214, 200));
    }
  }
  EXPECT_EQ(keysAndPointer, Snapshot(alone));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, KeyAndPointer,
    ::testing::Values(
        MixedCase{"key_then_pointer", {}, {K(Qt::Key_Right), P(7)}},
        MixedCase{"pointer_then_key", {}, {P(7), K(Qt::Key_Right)}},
        MixedCase{"key_then_pointer_back_onto_the_cursors_pit", {}, {K(Qt::Key_Right), P(9), P(2)}},
        MixedCase{"pointer_then_key_onto_the_pointers_pit", {}, {P(13), K(Qt::Key_Left)}},
        MixedCase{"key_then_background", {}, {K(Qt::Key_Left), B()}},
        MixedCase{"background_then_key", {}, {B(), K(Qt::Key_Left)}},
        MixedCase{"key_onto_a_chosen_stone_after_the_pointer", {3}, {P(6), K(Qt::Key_Right), K(Qt::Key_Right)}},
        MixedCase{"pointer_onto_a_chosen_stone_after_a_key", {3}, {K(Qt::Key_Right), P(3)}},
        MixedCase{"key_choice_then_pointer_then_key_confirm",
                  {},
                  {K(Qt::Key_Right), K(Qt::Key_Space), P(8), K(Qt::Key_Right), K(Qt::Key_Return)}},
        MixedCase{"pointer_choice_then_keys_restart_it", {5}, {K(Qt::Key_Left), K(Qt::Key_Space), P(4)}}),
    [](const ::testing::TestParamInfo<MixedCase>& info) { return std::string(info.param.name); });

// Alt and a letter open the menus as before, also with the board focused.
TEST_F(KeysOnTheBoard, AltAndALetterStillReachTheMenu) {
  Key(h, Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return h.form->Menu().fil1->isVisible(); }));
  Key(h, Qt::Key_P);  // "&Play till die.."
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return !h.form->Menu().fil1->isVisible(); }));
  EXPECT_TRUE(h.form->Timer(kRevealTimer)->isActive());
  EXPECT_EQ(h.form->game().state().CurPlayer, 1);
  EXPECT_EQ(QApplication::focusWidget(), h.form->Board());
}

// A whole game against Dez from the keyboard alone: the menu by Alt, the
// stones by arrows, Space and Return, with a restarted choice, a
// confirmation with nothing chosen, and keys during the reveal and during
// Dez's pause that change nothing. The human takes the lowest stone left
// each turn; Dez wins, as always.
TEST_F(KeysOnTheBoard, AWholeGameAgainstDezPlayedWithTheKeyboardAlone) {
  Key(h, Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return h.form->Menu().fil1->isVisible(); }));
  Key(h, Qt::Key_P);
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return !h.form->Menu().fil1->isVisible(); }));
  ASSERT_EQ(h.form->CursorPit(), 1);

  for (int tick = 1; tick <= 13; ++tick) {
    const BoardSnapshot before = Snapshot(h);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Return}) Key(h, key);
    EXPECT_EQ(Snapshot(h), before) << "a key during the reveal, tick " << tick;
    EXPECT_EQ(h.form->CursorPit(), 1);
    h.Tick(kRevealTimer);
  }
  ASSERT_FALSE(h.form->Gamesselesai());
  h.sfx.played.clear();

  // Nothing chosen yet: Return confirms nothing.
  Key(h, Qt::Key_Return);
  EXPECT_EQ(h.form->game().state().MoveCount, 0);
  EXPECT_EQ(h.form->game().state().CurPlayer, 1);
  EXPECT_TRUE(h.sfx.played.empty());

  int turns = 0;
  bool restarted = false;
  while (!h.form->Gamesselesai()) {
    ASSERT_LT(++turns, 14);
    const GameState& s = h.form->game().state();
    ASSERT_EQ(s.CurPlayer, 1);
    int lowest = 1;
    while (s.StoneAt[lowest] == 0) ++lowest;
    if (!restarted) {
      // First a stone not wanted, then the wanted one restarts the choice.
      CursorTo(h, 7);
      Key(h, Qt::Key_Space);
      EXPECT_EQ(h.PictureOf(7), 4);
      restarted = true;
    }
    CursorTo(h, lowest);
    ExpectRingOn(h, lowest);
    Key(h, Qt::Key_Space);
    EXPECT_EQ(h.PictureOf(lowest), 4);
    EXPECT_EQ(s.ChosenCount, 1);
    EXPECT_EQ(s.Chosen[1], lowest);
    Key(h, Qt::Key_Return);
    EXPECT_EQ(h.PictureOf(lowest), 0);
    if (h.form->Gamesselesai()) break;
    ASSERT_EQ(s.CurPlayer, 3);
    for (int tick = 1; tick <= 3; ++tick) {
      const BoardSnapshot before = Snapshot(h);
      const int cursor = h.form->CursorPit();
      for (Qt::Key key : {Qt::Key_Left, Qt::Key_Space, Qt::Key_Return}) Key(h, key);
      EXPECT_EQ(Snapshot(h), before) << "a key during Dez's pause";
      EXPECT_EQ(h.form->CursorPit(), cursor);
      h.Tick(kPauseTimer);
    }
  }
  EXPECT_EQ(h.form->game().state().CurPlayer, 3);
  EXPECT_EQ(h.form->game().state().StonesLeft, 0);
  EXPECT_EQ(h.form->commentlbl()->text(), "Dez is the master of Wirangga");
  EXPECT_NE(h.side.Form3Window(), nullptr);
}

}  // namespace
