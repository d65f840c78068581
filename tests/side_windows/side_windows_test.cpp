// side_windows_test.cpp: the history window, the victory window and the about
// box on the offscreen platform, and how the program ends around them.
#include "side_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>

#include "fake_registry.h"
#include "game_ids.h"
#include "side_doubles.h"

namespace {

// Sends the posted DeferredDelete events now, so that objects already scheduled with deleteLater
// are freed before a test checks its QPointers; without it, a closed window stays alive until the
// event loop next turns.
void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Picks one of the three side windows; Open and Window switch on it.
enum class Which { Form2, Form3, About };

// One side window as the tests drive it.
struct WindowCase {
  // Printed by PrintTo and used as the instance's test name.
  const char* name;
  Which which;
  QString title;
  QSize size;
  // Base name of the resource under :/pictures, without the "@2x" suffix or the extension.
  const char* picture;
  // In logical pixels, and one row off the window's height in two cases: Form2 is 347 high over a
  // 348-row picture, the about box 309 high over 308 rows.
  QSize pictureSize;
  std::vector<std::int16_t> greeting;  // sounds of one opening with Sound on
  // Whether a click anywhere on the window closes it and frees it; false only for the about box.
  bool closesOnClick;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kForm2{"Form2", Which::Form2, "Form2", {499, 347}, "history", {499, 348}, {kHistorySfx}, true};
const WindowCase kForm3{"Form3", Which::Form3, "Form3", {529, 263}, "victory", {529, 264}, {}, true};
// The about box's title differs from its name, and it stays open on a click; Form3 greets with no
// sound at all.
const WindowCase kAbout{"frmAbout", Which::About, "About Wirangga", {352, 309}, "about", {352, 308}, {kAboutSfx}, false};

// Builds one SideWindows whose host reports sound_ and records each played id in sounds_. The
// SysInfoServices get the fake registry, the fake launcher and a check that answers false for any
// path. side_ is declared last, so the fakes it is given exist before it is built and outlive it.
class SideWindowsTest : public ::testing::Test {
protected:
  // The lambdas capture this and read sound_ at each call, so a test may turn sound off after
  // construction.
  SideWindowsTest()
      : side_(SideWindowHost{[this] { return sound_; }, [this](std::int16_t id) { sounds_.push_back(id); }},
              dialogs_, SysInfoServices{&registry_, &launcher_, [](const std::string&) { return false; }}) {}

  // The body runs before the members are destroyed, so whatever a test left scheduled for deletion
  // is freed while the fakes still exist.
  ~SideWindowsTest() override { ProcessDeferredDeletes(); }

  void Open(Which which) {
    switch (which) {
      case Which::Form2: side_.ShowForm2(); break;
      case Which::Form3: side_.ShowForm3(); break;
      case Which::About: side_.ShowAbout(); break;
    }
  }

  // Null for a window that is closed and freed; the last return is reached only by a value outside
  // the enum.
  QWidget* Window(Which which) const {
    switch (which) {
      case Which::Form2: return side_.Form2Window();
      case Which::Form3: return side_.Form3Window();
      case Which::About: return side_.AboutWindow();
    }
    return nullptr;
  }

  // Each bool adds 0 or 1. Counting by title catches a second, duplicate window that a pointer
  // check alone would miss.
  static int VisibleWindowsTitled(const QString& title) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) count += w->isVisible() && w->windowTitle() == title;
    return count;
  }

  bool sound_ = true;
  // Sound ids in the order they were played.
  std::vector<std::int16_t> sounds_;
  RecordingDialogs dialogs_;
  FakeRegistry registry_;
  FakeLauncher launcher_;
  SideWindows side_;
};

class EachSideWindow : public SideWindowsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EachSideWindow, IsABorderlessToolWindowOfItsSizeCentredOnTheScreen) {
  const WindowCase& c = GetParam();
  Open(c.which);
  QWidget* w = Window(c.which);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->isWindow());
  // A tool window has no taskbar button; frameless, it has no title bar.
  EXPECT_EQ(w->windowType(), Qt::Tool);
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(w->windowTitle(), c.title);
  EXPECT_EQ(w->size(), c.size);
  EXPECT_EQ(w->minimumSize(), c.size);
  EXPECT_EQ(w->maximumSize(), c.size);
  // Not modal: the main window stays usable and its timers run.
  EXPECT_EQ(w->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::modalWindow(), nullptr);
  // Within one pixel, because an odd size has a half-pixel centre: a width of 499 centres at
  // 249.5.
  const QRect area = w->screen()->availableGeometry();
  EXPECT_LE(std::abs(w->geometry().center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(w->geometry().center().y() - area.center().y()), 1);
}

TEST_P(EachSideWindow, ShowsItsPictureFromTheTopLeftCorner) {
  const WindowCase& c = GetParam();
  Open(c.which);
  QWidget* w = Window(c.which);
  ASSERT_NE(w, nullptr);
  // The sharp twin of the picture on a high-density screen, the plain one
  // elsewhere; either way at the picture's own size in logical pixels.
  const qreal dpr = w->devicePixelRatioF();
  const QString file = QStringLiteral(":/pictures/%1%2.png").arg(c.picture, dpr > 1.0 ? "@2x" : "");
  QImage picture(file);
  ASSERT_FALSE(picture.isNull()) << file.toStdString();
  // Converted to the shown image's format, so that pixel() returns opaque values comparable one to
  // one.
  picture = picture.convertToFormat(QImage::Format_RGB32);
  const qreal pictureScale = dpr > 1.0 ? 2.0 : 1.0;
  // An @2x file holds twice the logical size in each direction.
  EXPECT_EQ(picture.size(), c.pictureSize * pictureScale);

  // Sized in device pixels; setting the ratio makes render paint in logical coordinates over all
  // of them.
  QImage shown(w->size() * dpr, QImage::Format_RGB32);
  shown.setDevicePixelRatio(dpr);
  // Magenta, so that any pixel the window leaves unpainted differs from the picture.
  shown.fill(Qt::magenta);
  // DrawChildren is left out of the flags, so the about box's buttons are not painted over the
  // picture.
  w->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);  // without the buttons

  // Only the rows both images have: Form2's last picture row is skipped, and the about box's
  // bottom row is checked against the background below.
  const int rows = std::min(shown.height(), picture.height());
  int differing = 0;
  for (int y = 0; y < rows; ++y) {
    // Both images are the same width in every case, 998 each for Form2 at a ratio of 2, so one
    // width bounds the loop.
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != picture.pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << "pixels that differ from " << file.toStdString();
  // Below a picture shorter than the window lies the window's own background.
  const QRgb background = w->palette().color(QPalette::Window).rgb();
  for (int y = rows; y < shown.height(); ++y) EXPECT_EQ(shown.pixel(0, y), background) << "row " << y;
}

// The QPointer turns null if the first window is freed, so a freed window followed by a new one
// would fail the equality check.
TEST_P(EachSideWindow, GreetsOnceAndStaysOneWindowWhenOpenedAgain) {
  const WindowCase& c = GetParam();
  Open(c.which);
  QPointer<QWidget> first = Window(c.which);
  Open(c.which);
  Open(c.which);
  EXPECT_EQ(Window(c.which), first.data());
  EXPECT_EQ(VisibleWindowsTitled(c.title), 1);
  EXPECT_EQ(sounds_, c.greeting);
}

TEST_P(EachSideWindow, OpensSilentlyWithSoundOff) {
  sound_ = false;
  Open(GetParam().which);
  EXPECT_NE(Window(GetParam().which), nullptr);
  EXPECT_TRUE(sounds_.empty());
}

// Three clicks, with both buttons, at a top-left, a bottom-right and a right-edge point, each on a
// freshly opened window.
TEST_P(EachSideWindow, ClosesOnAClickAnywhereOnItIfItIsAPictureWindow) {
  const WindowCase& c = GetParam();
  for (const auto& [button, where] : {std::pair{Qt::LeftButton, QPoint(5, 5)},
                                      std::pair{Qt::RightButton, QPoint(c.size.width() - 2, c.size.height() - 2)},
                                      std::pair{Qt::LeftButton, QPoint(c.size.width() - 2, 100)}}) {
    // Each round counts greetings from zero.
    sounds_.clear();
    Open(c.which);
    QPointer<QWidget> w = Window(c.which);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, button, Qt::NoModifier, where);
    // The freed window's QPointer goes null only once its deferred delete has run.
    ProcessDeferredDeletes();
    if (c.closesOnClick) {
      EXPECT_EQ(Window(c.which), nullptr);
      EXPECT_TRUE(w.isNull()) << "the closed window is freed";
      // Opened again, it loads again, and greets again.
      Open(c.which);
      EXPECT_NE(Window(c.which), nullptr);
      // One greeting from the opening at the top of the round and one from the reopening; zero for
      // Form3.
      EXPECT_EQ(sounds_.size(), 2 * c.greeting.size());
    } else {
      EXPECT_EQ(Window(c.which), w.data());
      EXPECT_TRUE(w->isVisible());
    }
    // Leaves the window closed and freed, so that the next round opens it anew.
    if (QWidget* open = Window(c.which)) open->close();
    ProcessDeferredDeletes();
  }
}

// Names each instance after its case, e.g. Windows/EachSideWindow.…/Form2.
INSTANTIATE_TEST_SUITE_P(Windows, EachSideWindow, ::testing::Values(kForm2, kForm3, kAbout),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(SideWindowsTest, DezWinningTwiceLeavesOneVictoryWindow) {
  side_.ShowForm3();
  QPointer<QWidget> first = side_.Form3Window();
  side_.ShowForm3();
  EXPECT_EQ(side_.Form3Window(), first.data());
  EXPECT_EQ(VisibleWindowsTitled("Form3"), 1);
  EXPECT_TRUE(sounds_.empty()) << "the victory window makes no sound of its own";
}

// The history and about windows close independently of the victory window.
TEST_F(SideWindowsTest, ClosingTheHistoryAndAboutWindowsLeavesTheVictoryWindow) {
  side_.ShowForm2();
  side_.ShowForm3();
  side_.ShowAbout();
  side_.CloseForm2();
  side_.CloseAbout();
  ProcessDeferredDeletes();
  EXPECT_EQ(side_.Form2Window(), nullptr);
  EXPECT_EQ(side_.AboutWindow(), nullptr);
  ASSERT_NE(side_.Form3Window(), nullptr);
  EXPECT_TRUE(side_.Form3Window()->isVisible());
  // Closing what is closed does nothing.
  side_.CloseForm2();
  side_.CloseAbout();
  EXPECT_EQ(VisibleWindowsTitled("Form3"), 1);
}

// --- the about box's buttons and keys ---------------------------------------

class AboutBoxTest : public SideWindowsTest {
protected:
  // The registry gets a System Info path, so cmdSysInfo has something to start. The box is made
  // active and waited for, so that key clicks reach its focus widget.
  void SetUp() override {
    registry_.Set("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", Text("/usr/bin/sysinfo"));
    side_.ShowAbout();
    about_ = side_.AboutWindow();
    ASSERT_NE(about_, nullptr);
    about_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about_));
    // Found by object name; the tests rely on these names.
    cmdOK_ = about_->findChild<QPushButton*>("cmdOK");
    cmdSysInfo_ = about_->findChild<QPushButton*>("cmdSysInfo");
    ASSERT_NE(cmdOK_, nullptr);
    ASSERT_NE(cmdSysInfo_, nullptr);
  }

  // Turns null once the box is freed, which is how a close is detected.
  QPointer<QWidget> about_;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdSysInfo_ = nullptr;
};

TEST_F(AboutBoxTest, HasItsTwoButtonsInTabOrderWithTheFocusOnOK) {
  EXPECT_EQ(cmdOK_->text(), "OK");
  // Fixed geometries: OK sits above System Info, about 29 pixels apart.
  EXPECT_EQ(cmdOK_->geometry(), QRect(3, 248, 84, 23));
  EXPECT_EQ(cmdSysInfo_->text(), "&System Info...");
  EXPECT_EQ(cmdSysInfo_->geometry(), QRect(4, 277, 83, 23));
  EXPECT_EQ(about_->focusWidget(), cmdOK_);
  QTest::keyClick(about_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(about_->focusWidget(), cmdSysInfo_);
  QTest::keyClick(about_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(about_->focusWidget(), cmdOK_);
}

struct KeyCase {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Moves the focus to cmdSysInfo before the key is sent.
  bool focusOnSysInfo;
  bool closes;         // cmdOK pressed
  bool startsSysInfo;  // cmdSysInfo pressed
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class AboutBoxKeys : public AboutBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AboutBoxKeys, PressTheirButton) {
  const KeyCase& c = GetParam();
  if (c.focusOnSysInfo) cmdSysInfo_->setFocus();
  QPointer<QPushButton> ok = cmdOK_, sysInfo = cmdSysInfo_;
  // Sent to whichever button holds the focus, as a real keyboard would.
  QTest::keyClick(about_->focusWidget(), c.key, c.modifiers);
  // A button pressed by its shortcut shows itself pressed for a moment
  // before it clicks; the wait is bounded against a hang only.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(ok && ok->isDown()) && !(sysInfo && sysInfo->isDown()); }, 10000));
  ProcessDeferredDeletes();
  // The box counts as closed only if it is freed as well as forgotten by SideWindows.
  EXPECT_EQ(about_.isNull(), c.closes);
  EXPECT_EQ(side_.AboutWindow() == nullptr, c.closes);
  // Started with exactly the registry's path, and only when System Info was pressed.
  EXPECT_EQ(launcher_.started, c.startsSysInfo ? std::vector<std::string>{"/usr/bin/sysinfo"} : std::vector<std::string>{});
}

// Escape closes from either button; Enter and keypad Enter press the focused button; Alt+S presses
// System Info from anywhere; Space presses OK; a plain S and Alt+O do nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, AboutBoxKeys,
    ::testing::Values(KeyCase{"EscOnOK", Qt::Key_Escape, Qt::NoModifier, false, true, false},
                      KeyCase{"EscOnSysInfo", Qt::Key_Escape, Qt::NoModifier, true, true, false},
                      KeyCase{"EnterOnOK", Qt::Key_Return, Qt::NoModifier, false, true, false},
                      KeyCase{"KeypadEnterOnOK", Qt::Key_Enter, Qt::KeypadModifier, false, true, false},
                      KeyCase{"EnterOnSysInfo", Qt::Key_Return, Qt::NoModifier, true, false, true},
                      KeyCase{"KeypadEnterOnSysInfo", Qt::Key_Enter, Qt::KeypadModifier, true, false, true},
                      KeyCase{"AltSOnOK", Qt::Key_S, Qt::AltModifier, false, false, true},
                      KeyCase{"AltSOnSysInfo", Qt::Key_S, Qt::AltModifier, true, false, true},
                      KeyCase{"SpaceOnOK", Qt::Key_Space, Qt::NoModifier, false, true, false},
                      KeyCase{"PlainSDoesNothing", Qt::Key_S, Qt::NoModifier, false, false, false},
                      KeyCase{"AltOtherLetterDoesNothing", Qt::Key_O, Qt::AltModifier, false, false, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

TEST_F(AboutBoxTest, ClickingOKClosesIt) {
  QTest::mouseClick(cmdOK_, Qt::LeftButton);
  ProcessDeferredDeletes();
  EXPECT_TRUE(about_.isNull());
  EXPECT_TRUE(launcher_.started.empty());
}

TEST_F(AboutBoxTest, SystemInfoWithNothingToStartShowsTheMessageAndStaysOpen) {
  // With no registry keys, System Info has no path to start.
  registry_.keys.clear();
  QTest::mouseClick(cmdSysInfo_, Qt::LeftButton);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "System Information Is Unavailable At This Time");
  EXPECT_EQ(dialogs_.boxes[0].title, "Wirangga");
  EXPECT_EQ(dialogs_.boxes[0].buttons, MsgButtons::OK);
  EXPECT_EQ(dialogs_.boxes[0].icon, MsgIcon::None);
  ProcessDeferredDeletes();
  // The message box does not close the about box.
  EXPECT_FALSE(about_.isNull());
}

// --- how the program ends ---------------------------------------------------

// Stands in for the main window: its close does what Form_Unload does to the
// side windows.
class StandInMain : public QWidget {
public:
  // Called from closeEvent before the widget's own close handling.
  std::function<void()> onUnload;

protected:
  void closeEvent(QCloseEvent* event) override {
    if (onUnload) onUnload();
    QWidget::closeEvent(event);
  }
};

struct EndCase {
  const char* what;
  bool form2, form3, about;
  // Set: the unload frees SideWindows itself, so later checks go by QPointers alone.
  bool mainFreesSideWindows;  // the main window's object goes with its close
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

// Has no shared fixture: each case builds its own fakes, because the unload may destroy
// SideWindows mid-run.
class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, ComesWithTheMainWindowUnlessTheVictoryWindowIsOpenThenWithItsClick) {
  const EndCase& c = GetParam();
  RecordingDialogs dialogs;
  FakeRegistry registry;
  FakeLauncher launcher;
  // Held in a unique_ptr, so that the unload and the end of the test can free it.
  auto side = std::make_unique<SideWindows>(SideWindowHost{[] { return true; }, [](std::int16_t) {}}, dialogs,
                                            SysInfoServices{&registry, &launcher, {}});
  StandInMain main;
  main.resize(640, 480);
  // Closes the history and about windows, as the main window's unload does, and frees SideWindows
  // in the "Freed" cases.
  main.onUnload = [&] {
    side->CloseForm2();
    side->CloseAbout();
    if (c.mainFreesSideWindows) side.reset();
  };
  main.show();
  if (c.form2) side->ShowForm2();
  if (c.form3) side->ShowForm3();
  if (c.about) side->ShowAbout();
  // Taken before the loop starts; a window that was never opened gives a null pointer.
  QPointer<QWidget> form2 = side->Form2Window(), form3 = side->Form3Window(), about = side->AboutWindow();

  bool lastWindowClosed = false;
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { lastWindowClosed = true; });
  bool endedWithMain = false, stillShownAfterMain = false, clickedAway = false, timedOut = false;

  // Runs only once exec has started the event loop.
  QTimer::singleShot(0, [&] {
    main.close();
    // The next step runs on the next turn of the event loop, if there is one.
    QTimer::singleShot(0, [&] {
      endedWithMain = lastWindowClosed;
      stillShownAfterMain = !form3.isNull() && form3->isVisible();
      EXPECT_TRUE(form2.isNull() || !form2->isVisible()) << "the history window closes with the main window";
      EXPECT_TRUE(about.isNull() || !about->isVisible()) << "the about box closes with the main window";
      // If the victory window still shows and the program has not ended, a click on it must end
      // it.
      if (stillShownAfterMain && !lastWindowClosed) {
        QTest::mouseClick(form3, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        clickedAway = true;
      }
    });
  });
  // A bound against a hang only; every step above runs at once.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timedOut = true;
    QCoreApplication::exit(3);
  });
  watchdog.start(20000);

  // Returns once the last window has closed, or once the watchdog fires.
  const int exitCode = QApplication::exec();
  EXPECT_FALSE(timedOut) << "the program did not end";
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(lastWindowClosed);
  // With a victory window open, the program outlives the main window and ends with that window's
  // click.
  if (c.form3) {
    EXPECT_FALSE(endedWithMain) << "the victory window keeps the program running";
    EXPECT_TRUE(stillShownAfterMain);
    EXPECT_TRUE(clickedAway);
  } else {
    EXPECT_TRUE(endedWithMain);
  }
  // Nothing is left behind once the program has ended.
  side.reset();
  ProcessDeferredDeletes();
  EXPECT_TRUE(form2.isNull());
  EXPECT_TRUE(form3.isNull());
  EXPECT_TRUE(about.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramEnd,
    ::testing::Values(EndCase{"MainWindowAlone", false, false, false, false},
                      EndCase{"WithHistoryOpen", true, false, false, false},
                      EndCase{"WithAboutOpen", false, false, true, false},
                      EndCase{"WithHistoryAndAboutOpen", true, false, true, false},
                      EndCase{"WithVictoryOpen", false, true, false, false},
                      EndCase{"WithAllThreeOpen", true, true, true, false},
                      EndCase{"WithVictoryOpenAndTheMainWindowFreed", false, true, false, true},
                      EndCase{"WithAllThreeOpenAndTheMainWindowFreed", true, true, true, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

// A default host and default services are enough here. SideWindows is destroyed inside the loop
// while Form3 is shown, and the program quits on the next turn; the window must be freed by then.
TEST(ProgramEnd, TakesAnOrphanedVictoryWindowWithItWhenItQuits) {
  // The exit command ends the program at once; a victory window whose owner
  // has gone must not be left over.
  RecordingDialogs dialogs;
  auto side = std::make_unique<SideWindows>(SideWindowHost{}, dialogs, SysInfoServices{});
  QPointer<QWidget> form3;
  QTimer::singleShot(0, [&] {
    side->ShowForm3();
    form3 = side->Form3Window();
    side.reset();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  });
  // A zero exit means the quit on the next turn ended the loop.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(form3.isNull());
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs the program without the tests' environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Wirangga"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
