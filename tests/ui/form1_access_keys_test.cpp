// form1_access_keys_test.cpp: the letter S that "&Settings" and "&Song" share, with real key events on the window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "form1_harness.h"

namespace {

void Key(Form1Harness& h, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(h.form->windowHandle(), key, mods);
}

struct Press {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
};
const Press kAltS{Qt::Key_S, Qt::AltModifier};
const Press kAltAlone{Qt::Key_Alt, Qt::NoModifier};
const Press kS{Qt::Key_S, Qt::NoModifier};
const Press kRight{Qt::Key_Right, Qt::NoModifier};
const Press kEscape{Qt::Key_Escape, Qt::NoModifier};

struct SharedLetterCase {
  const char* name;
  bool musicOn;  // Song is greyed while the music is off
  std::vector<Press> keys;
  const char* open;  // the menu open afterwards, "" for none
};

class SharedLetter : public ::testing::TestWithParam<SharedLetterCase> {};

TEST_P(SharedLetter, OpensTheMenuThatCanOpen) {
  const SharedLetterCase& c = GetParam();
  Form1Harness h;
  h.Show();
  h.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
  if (!c.musicOn) h.form->musik_Click(2);
  ASSERT_EQ(h.form->Menu().song1->menuAction()->isEnabled(), c.musicOn);

  for (const Press& p : c.keys) Key(h, p.key, p.mods);
  QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_EQ(popup ? popup->objectName().toStdString() : "", c.open);
  if (popup) {
    // As for every menu opened by its letter, the first entry is highlighted.
    EXPECT_EQ(popup->activeAction(), popup->actions().first());
    EXPECT_EQ(h.form->Menu().Bar()->activeAction(), popup->menuAction());
  }
  // A greyed menu is never the one highlighted either.
  if (QAction* highlighted = h.form->Menu().Bar()->activeAction()) {
    EXPECT_TRUE(highlighted->isEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form1Keys, SharedLetter,
    ::testing::Values(SharedLetterCase{"SongOn_AltSOnce", true, {kAltS}, "set1"},
                      SharedLetterCase{"SongOn_AltSTwice", true, {kAltS, kAltS}, "song1"},
                      SharedLetterCase{"SongOn_AltSThrice", true, {kAltS, kAltS, kAltS}, "set1"},
                      SharedLetterCase{"SongOn_AltSAfterTheMenuWasClosed", true, {kAltS, kEscape, kEscape, kAltS},
                                       "set1"},
                      SharedLetterCase{"SongGreyed_AltSOnce", false, {kAltS}, "set1"},
                      SharedLetterCase{"SongGreyed_AltSTwice", false, {kAltS, kAltS}, "set1"},
                      SharedLetterCase{"SongGreyed_AltSAfterTheMenuWasClosed", false, {kAltS, kEscape, kEscape, kAltS},
                                       "set1"},
                      // Alt alone highlights "&Menu"; the letter then opens as Alt+S does.
                      SharedLetterCase{"SongOn_AltThenS", true, {kAltAlone, kS}, "set1"},
                      SharedLetterCase{"SongGreyed_AltThenS", false, {kAltAlone, kS}, "set1"},
                      SharedLetterCase{"SongOn_AltRightThenS", true, {kAltAlone, kRight, kS}, "song1"},
                      SharedLetterCase{"SongGreyed_AltRightThenS", false, {kAltAlone, kRight, kS}, "set1"},
                      // Letters of one menu alone are Qt's, as before.
                      SharedLetterCase{"SongGreyed_AltH", false, {{Qt::Key_H, Qt::AltModifier}}, "help1"},
                      SharedLetterCase{"SongOn_AltM", true, {{Qt::Key_M, Qt::AltModifier}}, "fil1"}),
    [](const ::testing::TestParamInfo<SharedLetterCase>& info) { return std::string(info.param.name); });

// The way back to the music, one key per step, right after switching it off:
// Alt+S, M, O and Alt+S, M, L, three times over.
TEST(Form1Keys, TheMusicGoesOffAndOnFromTheKeyboardWithOneKeyPerStep) {
  Form1Harness h;
  h.Show();
  h.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
  ASSERT_TRUE(h.form->Music());
  for (int round = 1; round <= 3; ++round) {
    for (const bool on : {false, true}) {
      Key(h, Qt::Key_S, Qt::AltModifier);
      Key(h, Qt::Key_M);
      Key(h, on ? Qt::Key_L : Qt::Key_O);
      ASSERT_TRUE(Form1Harness::RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
      EXPECT_EQ(h.form->Music(), on) << "round " << round;
      EXPECT_EQ(h.Checked(MenuArray::musik, 1), on) << "round " << round;
      EXPECT_EQ(h.Checked(MenuArray::musik, 2), !on) << "round " << round;
      EXPECT_EQ(QApplication::focusWidget(), h.form->Board()) << "round " << round;
    }
  }
}

}  // namespace
