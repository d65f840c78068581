// form1_accessible_test.cpp: what a screen reader finds in the main window, and the changes it is told of.
#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include "board_accessible.h"
#include "form1_harness.h"

namespace {

// Every accessibility event the window sends, while a test listens.
struct HeardEvent {
  QAccessible::Event type;
  QObject* object;
  std::string value;
};
std::vector<HeardEvent>* g_heard = nullptr;

// Qt passes the announcements on only while a screen reader listens, which
// no test platform has; the test listens in its place.
class Listening {
public:
  Listening() {
    g_heard = &heard;
    previous_ = SetAnnouncer([](QAccessibleEvent* e) {
      if (!g_heard) return;
      std::string value;
      if (e->type() == QAccessible::ValueChanged) {
        value = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString().toStdString();
      }
      g_heard->push_back({e->type(), e->object(), value});
    });
  }
  ~Listening() {
    SetAnnouncer(previous_);
    g_heard = nullptr;
  }
  std::vector<HeardEvent> heard;

private:
  Announcer previous_;
};

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The board's accessible element, found from the window down.
QAccessibleInterface* BoardOf(Form1Harness& h) {
  QAccessibleInterface* window = Of(h.form.get());
  if (!window) return nullptr;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    if (child && child->object() == h.form->Board()) return child;
  }
  return nullptr;
}

// What the thirteen pits say they show, read through the board's children.
std::vector<std::string> PitTexts(Form1Harness& h) {
  std::vector<std::string> texts;
  QAccessibleInterface* board = BoardOf(h);
  for (int i = 0; i < 13; ++i) texts.push_back(board->child(i)->text(QAccessible::Description).toStdString());
  return texts;
}

class AccessibleWindow : public ::testing::Test {
protected:
  void SetUp() override {
    h.Show();
    h.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
  }
  Form1Harness h;
};

TEST_F(AccessibleWindow, TheBoardListsTheThirteenPitsByNumberThenTheFaceAndTheTexts) {
  QAccessibleInterface* board = BoardOf(h);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->text(QAccessible::Name), "Board");
  ASSERT_EQ(board->childCount(), 13 + 1 + 4);  // no element for the cursor's ring
  for (int i = 1; i <= 13; ++i) {
    QAccessibleInterface* pit = board->child(i - 1);
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->object(), h.form->Box(i));
    EXPECT_EQ(pit->text(QAccessible::Name), QString("Pit %1").arg(i));
    EXPECT_EQ(pit->role(), QAccessible::Button);
    EXPECT_EQ(pit->parent()->object(), h.form->Board());
    EXPECT_EQ(board->indexOfChild(pit), i - 1);
    // Before the first game the board shows its thirteen design-time stones.
    EXPECT_EQ(pit->text(QAccessible::Description), "stone");
  }
  std::vector<QObject*> rest;
  for (int i = 13; i < board->childCount(); ++i) rest.push_back(board->child(i)->object());
  const std::vector<QObject*> expected = {h.form->monsterpic(), h.form->namalbl(1), h.form->namalbl(2),
                                          h.form->timelbl(), h.form->commentlbl()};
  EXPECT_EQ(rest, expected);
}

TEST_F(AccessibleWindow, TheNamesTheClockAndTheTurnLineAreReadableTexts) {
  struct Row {
    QLabel* label;
    QString text;
    QString description;
  };
  for (const Row& row : {Row{h.form->namalbl(1), "Player 1", "player 1"}, Row{h.form->namalbl(2), "Dez", "player 2"},
                         Row{h.form->timelbl(), "00:00:00", "game clock"},
                         Row{h.form->commentlbl(), "WELCOME TO WIRANGGA", "turn"}}) {
    QAccessibleInterface* label = Of(row.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), row.text);
    EXPECT_EQ(label->text(QAccessible::Description), row.description);
  }
  h.form->play1_Click();
  EXPECT_EQ(Of(h.form->commentlbl())->text(QAccessible::Name), "Giliran/Turn Lunara");
  EXPECT_EQ(Of(h.form->namalbl(1))->text(QAccessible::Name), "Lunara");
}

// Each pit's state says what it shows: empty, a stone, lit, pressed, chosen.
TEST_F(AccessibleWindow, EachPitsStateFollowsWhatItShowsThroughAMove) {
  h.form->play1_Click();
  EXPECT_EQ(PitTexts(h), std::vector<std::string>(13, "empty"));
  h.Tick(kRevealTimer, 13);
  EXPECT_EQ(PitTexts(h), std::vector<std::string>(13, "stone"));

  QAccessibleInterface* board = BoardOf(h);
  QTest::keyClick(h.form->windowHandle(), Qt::Key_Right);
  QAccessibleInterface* pit2 = board->child(1);
  EXPECT_EQ(pit2->text(QAccessible::Description), "lit stone");
  EXPECT_TRUE(pit2->state().hotTracked);
  EXPECT_FALSE(pit2->state().checked);

  h.Press(Qt::LeftButton, h.PitCentre(5));
  QAccessibleInterface* pit5 = board->child(4);
  EXPECT_EQ(pit5->text(QAccessible::Description), "pressed stone");
  EXPECT_TRUE(pit5->state().pressed);
  h.Release(Qt::LeftButton, h.PitCentre(5));
  EXPECT_EQ(pit5->text(QAccessible::Description), "chosen stone");
  EXPECT_TRUE(pit5->state().checked);
  EXPECT_FALSE(pit5->state().pressed);

  h.ClickPit(Qt::RightButton, 5);
  EXPECT_EQ(pit5->text(QAccessible::Description), "empty");
  EXPECT_EQ(Of(h.form->commentlbl())->text(QAccessible::Name), "Giliran/Turn Dez");
  h.Tick(kPauseTimer, 3);
  // After Dez's reply every pit reads as it shows.
  const char* const kWords[] = {"empty", "stone", "lit stone", "pressed stone", "chosen stone"};
  int empty = 0;
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(board->child(i - 1)->text(QAccessible::Description), kWords[h.PictureOf(i)]) << "pit " << i;
    empty += h.PictureOf(i) == 0;
  }
  EXPECT_EQ(empty, 13 - h.form->game().state().StonesLeft);
}

TEST_F(AccessibleWindow, ChangesAreAnnouncedAsTheyHappen) {
  h.form->play1_Click();
  h.Tick(kRevealTimer, 13);
  Listening ears;
  auto heardOf = [&](QAccessible::Event type, QObject* object) {
    std::vector<std::string> values;
    for (const HeardEvent& e : ears.heard) {
      if (e.type == type && e.object == object) values.push_back(e.value);
    }
    return values;
  };

  QTest::keyClick(h.form->windowHandle(), Qt::Key_Right);
  EXPECT_EQ(heardOf(QAccessible::Focus, h.form->Box(2)).size(), 1u);
  EXPECT_EQ(heardOf(QAccessible::ValueChanged, h.form->Box(2)), std::vector<std::string>({"lit stone"}));
  EXPECT_EQ(heardOf(QAccessible::StateChanged, h.form->Box(2)).size(), 1u);

  ears.heard.clear();
  QTest::keyClick(h.form->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(heardOf(QAccessible::ValueChanged, h.form->Box(2)),
            std::vector<std::string>({"pressed stone", "chosen stone"}));

  ears.heard.clear();
  QTest::keyClick(h.form->windowHandle(), Qt::Key_Return);
  // Any button going down shows the pressed stone, then the move takes it.
  EXPECT_EQ(heardOf(QAccessible::ValueChanged, h.form->Box(2)), std::vector<std::string>({"pressed stone", "empty"}));
  EXPECT_FALSE(heardOf(QAccessible::NameChanged, h.form->commentlbl()).empty()) << "the turn line";

  ears.heard.clear();
  h.Tick(kClockTimer);
  EXPECT_FALSE(heardOf(QAccessible::NameChanged, h.form->timelbl()).empty()) << "the clock";
  // A picture set to what it already shows is no change and is not announced.
  ears.heard.clear();
  h.form->SetBoxPicture(2, 0);
  EXPECT_TRUE(heardOf(QAccessible::ValueChanged, h.form->Box(2)).empty());
}

// The keyboard cursor is the accessible focus: the board's focus child is
// the cursor's pit, and only that pit says it is focused.
TEST_F(AccessibleWindow, TheKeyboardCursorIsTheFocus) {
  h.form->play1_Click();
  h.Tick(kRevealTimer, 13);
  QAccessibleInterface* board = BoardOf(h);
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
    QTest::keyClick(h.form->windowHandle(), key);
    const int cursor = h.form->CursorPit();
    ASSERT_NE(board->focusChild(), nullptr);
    EXPECT_EQ(board->focusChild()->object(), h.form->Box(cursor));
    for (int i = 1; i <= 13; ++i) {
      EXPECT_TRUE(board->child(i - 1)->state().focusable);
      EXPECT_EQ(board->child(i - 1)->state().focused, i == cursor) << "pit " << i << ", cursor on " << cursor;
    }
  }
  h.dialogs.boxes.push_back(RestartQuestion(MsgAnswer::OK));
  h.form->play1_Click();
  EXPECT_EQ(board->focusChild()->object(), h.form->Box(1));
}

// Qt announces the board itself when it takes the focus back (the window
// is activated, a menu or a dialog closes); the cursor's pit is announced
// right after, else a reader stays on "Board" until an arrow key is used.
TEST_F(AccessibleWindow, TheBoardTakingTheFocusBackAnnouncesTheCursorsPit) {
  h.form->play1_Click();
  h.Tick(kRevealTimer, 13);
  QTest::keyClick(h.form->windowHandle(), Qt::Key_Right);
  h.form->Board()->clearFocus();
  ASSERT_FALSE(h.form->Board()->hasFocus());
  Listening ears;
  h.form->Board()->setFocus();
  QCoreApplication::processEvents();
  std::vector<QObject*> focused;
  for (const HeardEvent& e : ears.heard) {
    if (e.type == QAccessible::Focus) focused.push_back(e.object);
  }
  EXPECT_EQ(focused, std::vector<QObject*>({h.form->Box(2)}));
}

}  // namespace
