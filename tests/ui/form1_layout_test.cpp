// form1_layout_test.cpp: the main window as it opens: size, controls, captions, fonts, menu tree and timers.
#include <QLabel>
#include <QMenuBar>

#include "form1_harness.h"
#include "tune_titles.h"

namespace {

// The window is exactly the board plus the menu bar. With a bar 21 pixels high, for example, it
// must measure 429 by 424. Equal minimum and maximum sizes are how the test reads a fixed,
// unresizable window.
TEST(Form1Layout, ClientAreaIsFixedAt429By403BelowTheMenuBarWithTheRightTitleAndNoMaximizeButton) {
  Form1Harness h;
  Form1& f = *h.form;
  EXPECT_EQ(f.windowTitle(), "Wirangga 1.0");
  EXPECT_EQ(f.Board()->size(), QSize(429, 403));
  // The board starts at the left edge, directly under the bar, so its top equals the bar's height.
  EXPECT_EQ(f.Board()->pos(), QPoint(0, f.Menu().Bar()->height()));
  // A bar of zero height would let the offset checks above pass with the board at the origin, so a
  // real bar is required.
  EXPECT_GT(f.Menu().Bar()->height(), 0);
  EXPECT_EQ(f.size(), QSize(429, 403 + f.Menu().Bar()->height()));
  EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the window can be resized";
  const Qt::WindowFlags flags = f.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f.windowIcon().isNull());
}

TEST(Form1Layout, PitsSitAtTheirPlacesAndAllShowThePlainStoneBeforeTheFirstGame) {
  // Top-left corners of Box 1 to 13, in order; the loop reads entry i-1 for Box i.
  const QPoint kPits[13] = {{210, 86},  {255, 107}, {288, 144}, {296, 192}, {283, 241}, {248, 277}, {198, 295},
                            {148, 287}, {107, 254}, {88, 208},  {91, 159},  {117, 115}, {161, 90}};
  Form1Harness h;
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(h.form->Box(i)->geometry(), QRect(kPits[i - 1], QSize(44, 44))) << "Box" << i;
    // Picture 1 is the plain stone, so before a game no pit may show the empty, lit, pressed or
    // chosen picture.
    EXPECT_EQ(h.PictureOf(i), 1) << "Box" << i;
  }
  // The pit centres lie on a ring of about 105 pixels around the board's centre.
  for (int i = 1; i <= 13; ++i) {
    // The reference centre is about (213.47, 210.8). Box 1's centre (231, 107) lies about 105.3
    // pixels from it, inside the 3-pixel tolerance around 105.
    const QPointF d = QPointF(h.form->Box(i)->geometry().center()) - QPointF(3202 / 15.0, 3162 / 15.0);
    EXPECT_NEAR(std::hypot(d.x(), d.y()), 105.0, 3.0) << "Box" << i;
  }
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.form->Pic(k).size(), QSize(44, 44)) << "Pic" << k;
}

TEST(Form1Layout, LabelsAndDezsFaceHaveTheirPlacesCaptionsFontsAndColours) {
  struct Row {
    QLabel* label;
    QRect geometry;
    const char* caption;
    int pixelSize;
    QColor colour;
  };
  Form1Harness h;
  Form1& f = *h.form;
  // Each row gives a label's expected geometry, caption, pixel font size and text colour. Every
  // label must also be bold, horizontally centred, transparent and plain text.
  const Row rows[] = {
      {f.namalbl(1), {32, 96, 47, 13}, "Player 1", 11, Qt::black},
      {f.namalbl(2), {352, 96, 47, 13}, "Dez", 11, Qt::black},
      {f.timelbl(), {152, 248, 129, 18}, "00:00:00", 13, Qt::white},
      {f.commentlbl(), {0, 384, 425, 17}, "WELCOME TO WIRANGGA", 16, Qt::white},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(r.label->geometry(), r.geometry);
    EXPECT_EQ(r.label->text(), r.caption);
    EXPECT_EQ(r.label->font().pixelSize(), r.pixelSize);
    EXPECT_TRUE(r.label->font().bold());
    EXPECT_EQ(r.label->palette().color(QPalette::WindowText), r.colour);
    // Alignment is a flag set, so only the horizontal centring bit is required and vertical
    // alignment is left free.
    EXPECT_TRUE(r.label->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(r.label->autoFillBackground());
    EXPECT_EQ(r.label->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(f.monsterpic()->geometry(), QRect(340, 16, 65, 90));
  EXPECT_TRUE(f.monsterpic()->isVisibleTo(&f));
  // The face's top is reported in twips, at 15 per pixel: 240 twips is the 16-pixel y checked
  // above.
  EXPECT_EQ(f.GetMonsterTop(), 240);
  // namalbl(2) is drawn over the lower edge of the face.
  const QObjectList& stack = f.Board()->children();
  // Among siblings a later child is painted over an earlier one, so the name label must come after
  // the face in the board's child list.
  EXPECT_GT(stack.indexOf(f.namalbl(2)), stack.indexOf(f.monsterpic()));
}

TEST(Form1Layout, NameColoursArriveAsBlueGreenRedValues) {
  Form1Harness h;
  // Colours are passed as blue-green-red integers with the lowest byte as red, so 0x0000FF turns
  // red rather than blue.
  h.form->SetNameColour(1, kBlue);
  h.form->SetNameColour(2, 0x0000FF);  // red in this form
  EXPECT_EQ(h.form->namalbl(1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(h.form->namalbl(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  h.form->SetNameColour(1, kBlack);
  EXPECT_EQ(h.form->namalbl(1)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST(Form1Layout, DezsFaceMovesInTwipsAndReportsWhatWasSet) {
  Form1Harness h;
  // 280 twips divide to 18.67 pixels and land at y 19, so the value is rounded rather than
  // truncated. The getter still returns the twips exactly as set.
  h.form->SetMonsterTop(280);
  EXPECT_EQ(h.form->GetMonsterTop(), 280);
  EXPECT_EQ(h.form->monsterpic()->geometry(), QRect(340, 19, 65, 90));
  h.form->SetMonsterTop(240);
  EXPECT_EQ(h.form->monsterpic()->geometry(), QRect(340, 16, 65, 90));
}

// Captions exactly as shown, access keys included; the marks as loaded.
TEST(Form1Layout, MenuTreeHasItsCaptionsMarksAndNoSeparatorsOrShortcuts) {
  Form1Harness h;
  MainMenu& m = h.form->Menu();
  QStringList top;
  for (QAction* a : m.Bar()->actions()) top << a->text();
  EXPECT_EQ(top, QStringList({"&Menu", "&Settings", "&Song", "&Help"}));

  struct Row {
    QMenu* menu;
    QStringList captions;
    std::vector<bool> checked;  // empty: not checkable
  };
  QStringList songs;
  // The Song menu's captions come from the shared title table, so this test follows any change to
  // that table.
  for (const char* title : kTuneTitles) songs << QString::fromUtf8(title);
  // An empty checked list marks a menu whose entries are not checkable. Otherwise there is one
  // flag per entry giving the mark as loaded, e.g. Human vs Dez marked in the mode menu.
  const Row rows[] = {
      {m.fil1, {"&Play till die..", "&I prefer go to hell"}, {}},
      {m.set1, {"&Sound", "&Music", "M&ode"}, {}},
      {m.sound1, {"&Rozirozu Scream ", "&Keep the graveyard silent"}, {true, false}},
      {m.music1, {"&Loud", "&Off"}, {true, false}},
      {m.mode1, {"&Human vs Human", "Human vs &Dez"}, {false, true}},
      {m.song1, songs, {true, false, false, false}},
      {m.help1, {"&History of Wirangga", "&About me.."}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.menu->title().toStdString());
    QStringList captions;
    for (QAction* a : r.menu->actions()) {
      captions << a->text();
      EXPECT_FALSE(a->isSeparator());
      EXPECT_TRUE(a->shortcut().isEmpty());
      EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(captions, r.captions);
    for (std::size_t i = 0; i < r.checked.size(); ++i) {
      EXPECT_TRUE(r.menu->actions()[i]->isCheckable());
      EXPECT_EQ(r.menu->actions()[i]->isChecked(), r.checked[i]) << r.captions[i].toStdString();
    }
  }
  EXPECT_TRUE(m.song1->menuAction()->isEnabled());
}

// Triggering an entry runs its handler; the mark moves only if the handler
// moves it. "&Loud" while it is marked keeps its mark, "&Off" takes it over.
TEST(Form1Layout, ClickingAnEntryNeverMovesACheckMarkByItself) {
  Form1Harness h;
  h.Show();
  h.Entry(MenuArray::suara, 1)->trigger();
  EXPECT_TRUE(h.Checked(MenuArray::suara, 1));
  EXPECT_FALSE(h.Checked(MenuArray::suara, 2));
  h.Entry(MenuArray::suara, 2)->trigger();
  EXPECT_FALSE(h.Checked(MenuArray::suara, 1));
  EXPECT_TRUE(h.Checked(MenuArray::suara, 2));
  // A second trigger of the marked entry 2 keeps it marked, so a checkable action's own toggling
  // does not clear the mark.
  h.Entry(MenuArray::suara, 2)->trigger();
  EXPECT_TRUE(h.Checked(MenuArray::suara, 2));

  // Cancel to the mode question: the clicked entry stays unmarked.
  h.dialogs.boxes.push_back(ModeQuestion(MsgAnswer::Cancel));
  // The queued Cancel is the answer to the mode question that triggering entry 1 raises. After it,
  // entry 2 keeps the mark.
  h.Entry(MenuArray::modevs, 1)->trigger();
  EXPECT_FALSE(h.Checked(MenuArray::modevs, 1));
  EXPECT_TRUE(h.Checked(MenuArray::modevs, 2));
}

TEST(Form1Layout, TimersStartStoppedWithTheirIntervalsAndPreciseTiming) {
  Form1Harness h;
  // Entry 0 is padding so that kInterval[n] belongs to Timer(n), giving Timer 1 200 ms up to Timer
  // 4 1000 ms.
  const int kInterval[] = {0, 200, 250, 300, 1000};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FALSE(h.form->Timer(n)->isActive()) << n;
    EXPECT_EQ(h.form->Timer(n)->interval(), kInterval[n]) << n;
    EXPECT_EQ(h.form->Timer(n)->timerType(), Qt::PreciseTimer) << n;
  }
}

TEST(Form1Layout, EnablingARunningTimerKeepsItsIntervalGoing) {
  Form1Harness h;
  QTimer* t = h.form->Timer(kClockTimer);
  h.form->SetTimerEnabled(kClockTimer, true);
  ASSERT_TRUE(t->isActive());
  // After 300 ms the running interval is partly spent, so a restart would raise the remaining
  // time.
  QTest::qWait(300);
  const int left = t->remainingTime();
  h.form->SetTimerEnabled(kClockTimer, true);
  EXPECT_LE(t->remainingTime(), left) << "enabling again restarted the interval";
  h.form->SetTimerEnabled(kClockTimer, false);
  EXPECT_FALSE(t->isActive());
  h.form->SetTimerEnabled(kClockTimer, true);
  EXPECT_GT(t->remainingTime(), 500) << "a stopped timer begins a full interval";
  h.form->SetTimerEnabled(kClockTimer, false);
}

}  // namespace
