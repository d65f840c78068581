// form1.cpp: the main window's layout, its BoardView requests, pointer routing and menu commands.
#include "form1.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "asset_lists.h"
#include "board_accessible.h"
#include "board_layout.h"
#include "board_widgets.h"
#include "dialogs.h"
#include "embedded_pictures.h"
#include "main_menu.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "side_windows.h"
#include "tune_search.h"
#include "window_placement.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kClientWidth = 429;   // 6435 twips
constexpr int kClientHeight = 403;  // 6045 twips

// The pits lie where the board picture has its hollows.
static_assert(boardlayout::kPitTopLeft.size() == kPits);
constexpr int kPitSize = boardlayout::kPitSize;
QPoint PitTopLeft(int pit) {
  const boardlayout::Corner at = boardlayout::kPitTopLeft[pit - 1];
  return {at.x, at.y};
}
// The name labels lie over the plates the board draws for them.
QRect LabelArea(const boardlayout::Area& area) { return QRect(area.x, area.y, area.width, area.height); }
// Keys reach a pit as the pointer would, at the middle of its image.
constexpr float kPitMiddle = kPitSize / 2 * kTwipsPerPixel;

// Each timer's interval in ms, by its number.
constexpr std::array<int, kTimerCount + 1> kTimerInterval = [] {
  std::array<int, kTimerCount + 1> ms{};
  ms[kRevealTimer] = 200;
  ms[kDanceTimer] = 250;
  ms[kPauseTimer] = 300;
  ms[kClockTimer] = 1000;
  return ms;
}();

// The designed faces first; where they are missing, faces of like build.
// Only installed families are named: for a first family that is not, Qt
// asks fontconfig to rank every font on the machine as a stand-in before it
// tries the next name, which costs the first frame a millisecond a label.
QFont LabelFont(const QStringList& installed, QStringList families, int pixelSize) {
  families << "Liberation Sans" << "Arimo" << "Arial" << "DejaVu Sans";
  families.removeIf([&installed](const QString& family) { return !installed.contains(family, Qt::CaseInsensitive); });
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, const QFont& font,
                  QColor colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Names are typed by the players: shown as typed, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAutoFillBackground(false);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QColor FromBgr(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// The buttons held during a move, as a set of bits: 1 left, 2 right, 4 middle.
MouseButton ButtonsHeld(Qt::MouseButtons held) {
  int bits = 0;
  if (held & Qt::LeftButton) bits |= 1;
  if (held & Qt::RightButton) bits |= 2;
  if (held & Qt::MiddleButton) bits |= 4;
  return static_cast<MouseButton>(bits);
}

// Shift 1, Ctrl 2, Alt 4.
std::int16_t ShiftOf(Qt::KeyboardModifiers m) {
  int bits = 0;
  if (m & Qt::ShiftModifier) bits |= 1;
  if (m & Qt::ControlModifier) bits |= 2;
  if (m & Qt::AltModifier) bits |= 4;
  return static_cast<std::int16_t>(bits);
}

// A name is counted in characters (code points), not in bytes.
bool NameAccepted(const QString& name) {
  const auto length = name.toUcs4().size();
  return length >= 1 && length <= 8;
}

}  // namespace

Form1::Form1(Dialogs& dialogs, Module1& module1, modDXMusic& music, SideWindows& sideWindows, QString programDir,
             std::function<void()> endProgram)
    : dialogs_(dialogs),
      module1_(module1),
      music_(music),
      side_(sideWindows),
      programDir_(std::move(programDir)),
      endProgram_(std::move(endProgram)) {
  if (!endProgram_) endProgram_ = [] { QCoreApplication::exit(0); };
  BuildControls();
  Form_Load();
}

Form1::~Form1() = default;

void Form1::BuildControls() {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Wirangga 1.0"));
  // A fixed single border: minimize and close, no maximize.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // The 32 x 32 icon, the 16-colour window icon, is what a window manager
  // takes first; the rest of the set follows the first frame.
  QIcon icon;
  icon.addPixmap(LoadPicture(QStringLiteral("icon"), 1.0));
  setWindowIcon(icon);

  menu_ = std::make_unique<MainMenu>(
      this, MenuHandlers{
                [this] { play1_Click(); },
                [this] { xit1_Click(); },
                [this] { history1_Click(); },
                [this] { about1_Click(); },
                [this](std::int16_t i) { suara_Click(i); },
                [this](std::int16_t i) { musik_Click(i); },
                [this](std::int16_t i) { modevs_Click(i); },
                [this](std::int16_t i) { song_Click(i); },
            });

  board_ = new BoardSurface(this);
  board_->setObjectName("board");
  board_->setFixedSize(kClientWidth, kClientHeight);
  board_->SetBoard(LoadPicture(QStringLiteral("board")));
  board_->onMouse = [this](QMouseEvent* e) { RoutePointer(e); };
  // The board takes the keyboard focus; the menu keeps its Alt keys, which
  // the menu bar sees before any widget does.
  board_->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(board_);
  board_->onKey = [this](QKeyEvent* e) { return BoardKey(e); };
  board_->onFirstPaint = [this] {
    QTimer::singleShot(0, this, [this] { CarryTheWholeIconSet(); });
    if (firstFrame_) {
      firstFrame_();
    } else {
      StartMusic();
    }
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menu_->Bar());
  layout->addWidget(board_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (int k = kPlainStone; k <= kChosenStone; ++k) pic_[k] = LoadPicture(QString("stone%1").arg(k));

  // Stacking from the bottom: the stones, Dez's face, then the labels, so
  // namalbl(2) is drawn over the lower edge of the face.
  for (int i = 1; i <= kPits; ++i) {
    box_[i] = new PictureBox(board_);
    box_[i]->setObjectName(QString("Box%1").arg(i));
    box_[i]->setGeometry(QRect(PitTopLeft(i), QSize(kPitSize, kPitSize)));
    box_[i]->SetPicture(pic_[kPlainStone]);
    box_[i]->SetPit(i);
    box_[i]->SetShown(kPlainStone);
  }
  // The cursor's ring lies over the stones and under the face and labels.
  ring_ = new CursorRing(board_);
  ring_->Surround(box_[cursorPit_]->geometry());
  board_->ring = ring_;
  board_->cursorBox = box_[cursorPit_];
  monsterpic_ = new PictureBox(board_);
  monsterpic_->setObjectName("monsterpic");
  monsterpic_->setGeometry(boardlayout::kDezTopLeft.x, boardlayout::kDezTopLeft.y, boardlayout::kDezWidth,
                           boardlayout::kDezHeight);
  monsterpic_->SetPicture(LoadPicture(QStringLiteral("dez")));

  const QStringList installed = QFontDatabase::families();
  const QFont nameFont = LabelFont(installed, {"MS Sans Serif", "Microsoft Sans Serif"}, 11);  // 8.25 pt
  namalbl_[1] = MakeLabel(board_, "namalbl1", "Player 1", LabelArea(boardlayout::kNameLabel[0]), nameFont, Qt::black);
  namalbl_[2] = MakeLabel(board_, "namalbl2", "Dez", LabelArea(boardlayout::kNameLabel[1]), nameFont, Qt::black);
  timelbl_ = MakeLabel(board_, "timelbl", "00:00:00", QRect(152, 248, 129, 18),
                       LabelFont(installed, {"@Arial Unicode MS", "Arial Unicode MS"}, 13), Qt::white);  // 9.75 pt
  commentlbl_ = MakeLabel(board_, "commentlbl", "WELCOME TO WIRANGGA", QRect(0, 384, 425, 17),
                          LabelFont(installed, {"MS Sans Serif", "Microsoft Sans Serif"}, 16), Qt::white);  // 12 pt
  // A screen reader reads the labels' texts; these say what each one is.
  namalbl_[1]->setAccessibleDescription(QStringLiteral("player 1"));
  namalbl_[2]->setAccessibleDescription(QStringLiteral("player 2"));
  timelbl_->setAccessibleDescription(QStringLiteral("game clock"));
  commentlbl_->setAccessibleDescription(QStringLiteral("turn"));
  InstallBoardAccessibility();

  for (int n = 1; n <= kTimerCount; ++n) {
    timer_[n] = new QTimer(this);
    timer_[n]->setObjectName(QString("Timer%1").arg(n));
    timer_[n]->setTimerType(Qt::PreciseTimer);
    timer_[n]->setInterval(kTimerInterval[n]);
  }
  connect(timer_[kRevealTimer], &QTimer::timeout, this, [this] { game_.Timer1_Timer(); });
  connect(timer_[kDanceTimer], &QTimer::timeout, this, [this] { game_.Timer2_Timer(); });
  connect(timer_[kPauseTimer], &QTimer::timeout, this, [this] { game_.Timer3_Timer(); });
  connect(timer_[kClockTimer], &QTimer::timeout, this, [this] { game_.Timer4_Timer(); });

  adjustSize();
  CentreOnScreen();
}

// The desktop's whole icon set, each size drawn for itself (a dock, a
// task switcher and the window's title each take their own).
void Form1::CarryTheWholeIconSet() {
  QIcon icon;
  for (int size : kIconSizes) {
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/%1x%1.png").arg(size), "PNG"));
  }
  setWindowIcon(icon);
}

// The frame is centred, not only the client area. Before the window is on
// the screen its frame is not known (under a window manager it comes when
// the window is mapped): the window is centred again once it is.
void Form1::CentreOnScreen() {
  centredFor_ = FrameMargins(*this);
  CentreWindow(*this, QGuiApplication::primaryScreen());
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!board_->hasFocus()) board_->setFocus(Qt::OtherFocusReason);
}

void Form1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!centring_ || !isVisible()) return;
  const QMargins margins = FrameMargins(*this);
  if (margins == centredFor_) return;
  // The frame came: the window has only just been put on the screen, so
  // it is centred again for this frame, once.
  centring_ = false;
  CentreOnScreen();
}

QWidget* Form1::Board() const { return board_; }

PictureBox* Form1::Box(int i) const { return i >= 1 && i <= kPits ? box_[i] : nullptr; }

// --- pointer routing ---------------------------------------------------------

// Each pointer event goes to the control under the pointer, topmost first:
// the labels and Dez's face take it and do nothing with it, a pit passes it
// on with its index whether or not it shows a stone, and the bare board
// gets the movements. A release reaches the pit it happens over, wherever
// the button went down; over anything else it does nothing.
//
// While a button is held the board keeps receiving the movements even when
// the pointer leaves it (over the menu bar or out of the window); those are
// over no control of the board and change nothing.
void Form1::RoutePointer(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (!board_->rect().contains(at)) return;
  if (e->type() == QEvent::MouseMove) ShowCursor(false);
  for (QLabel* label : {commentlbl_, timelbl_, namalbl_[2], namalbl_[1]}) {
    if (label->isVisible() && label->geometry().contains(at)) return;
  }
  if (monsterpic_->isVisible() && monsterpic_->geometry().contains(at)) return;

  std::int16_t pit = 0;
  for (std::int16_t i = kPits; i >= 1; --i) {
    if (box_[i]->geometry().contains(at)) {
      pit = i;
      break;
    }
  }
  const std::int16_t shift = ShiftOf(e->modifiers());
  const QPoint inside = pit ? at - box_[pit]->pos() : at;
  const float x = static_cast<float>(inside.x() * kTwipsPerPixel);
  const float y = static_cast<float>(inside.y() * kTwipsPerPixel);

  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (pit) game_.Box_MouseDown(pit, ButtonOf(e->button()), shift, x, y);
      break;
    case QEvent::MouseMove:
      if (pit) {
        game_.Box_MouseMove(pit, ButtonsHeld(e->buttons()), shift, x, y);
      } else {
        game_.Form_MouseMove(ButtonsHeld(e->buttons()), shift, x, y);
      }
      break;
    case QEvent::MouseButtonRelease:
      if (pit) game_.Box_MouseUp(pit, ButtonOf(e->button()), shift, x, y);
      break;
    default:
      break;
  }
}

// --- the keyboard ---------------------------------------------------------------

// The board's keys do what the pointer does on the cursor's pit, through
// the same handlers: the arrows move the cursor one pit (Right and Down
// clockwise, Left and Up anticlockwise) and that is the pointer moving onto
// the pit; Space is a left click on it (choose), Return and Enter a right
// click (confirm). While the board is locked (no game, the opening reveal,
// the game over, Dez to move) the keys do nothing at all, the cursor stays
// where it is. Keys held with Ctrl, Alt or Shift are no keys of the board:
// Alt and its letters belong to the menu.
bool Form1::BoardKey(QKeyEvent* e) {
  if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  int step = 0;
  MouseButton click = MouseButton::None;
  switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Space: click = MouseButton::Left; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: click = MouseButton::Right; break;
    default: return false;
  }
  const GameState& s = game_.state();
  if (s.Gamesselesai || s.CurPlayer == kDez) return true;
  // A held Space or Return would choose and confirm over and over.
  if (click != MouseButton::None && e->isAutoRepeat()) return true;

  if (step != 0) {
    cursorPit_ = static_cast<std::int16_t>((cursorPit_ - 1 + step + kPits) % kPits + 1);
    board_->cursorBox = box_[cursorPit_];
    ring_->Surround(box_[cursorPit_]->geometry());
    ShowCursor(true);
    AnnounceCursorOn(box_[cursorPit_]);
    game_.Box_MouseMove(cursorPit_, MouseButton::None, 0, kPitMiddle, kPitMiddle);
  } else {
    ShowCursor(true);
    game_.Box_MouseDown(cursorPit_, click, 0, kPitMiddle, kPitMiddle);
    game_.Box_MouseUp(cursorPit_, click, 0, kPitMiddle, kPitMiddle);
  }
  return true;
}

void Form1::ShowCursor(bool on) { ring_->setVisible(on); }

bool Form1::CursorShown() const { return !ring_->isHidden(); }

// Every new game puts the keyboard cursor back on pit 1.
void Form1::StartNewGame() {
  cursorPit_ = 1;
  board_->cursorBox = box_[cursorPit_];
  ring_->Surround(box_[cursorPit_]->geometry());
  AnnounceCursorOn(box_[cursorPit_]);
  game_.NewGame();
}

// --- start-up and shutdown -----------------------------------------------------

void Form1::Form_Load() {
  GameState& s = game_.state();
  s.PlayerName[1] = "Lunara";
  s.PlayerName[2] = "Player 2";
  s.PlayerName[3] = "Dez";
  s.Gamesselesai = true;
  s.ChosenCount = 0;
  s.Music = true;
  s.Sound = true;

  music_.MusicDir = MusicFolder(programDir_).toStdString();
  for (int i = 1; i <= 4; ++i) music_.SongFile[i] = kTuneFiles[std::size_t(i - 1)];

  // A tune counts only under its exact name. Sound effects are off for the
  // start when no tune is there at all; the first new game sets them again.
  for (std::int16_t i = 1; i <= 4; ++i) {
    const QString name = QString::fromStdString(music_.SongFile[i]);
    if (FindFile(QString::fromStdString(music_.MusicDir) + name) == name) {
      s.PilihMusik = i;
      s.Sound = true;
      s.Music = true;
      break;
    }
    s.Sound = false;
    s.Music = false;
  }

  // Bringing the music up needs the music's engine, which the program opens
  // once the window's first frame is on the screen.
  musicStartPending_ = s.Music;
}

// Tune 1 is the one started, whichever file the search found first. The
// steps wait for the music's engine: in the program it comes with the sound
// module, after the first frame, and nothing here waits for it. A music
// command made before the engine is in is noted in the menus only (its
// engine calls find no engine), and the start-up then plays as they stand:
// not at all when the music was switched off, the tune chosen meanwhile.
void Form1::StartMusic() {
  if (!musicStartPending_ || !music_.EngineFound()) return;
  musicStartPending_ = false;
  GameState& s = game_.state();
  if (!s.Music) return;
  music_.Volume = 75;
  music_.MusicInit();
  music_.MusicLoad(static_cast<std::uint8_t>(startupTune_));
  s.PilihMusik = startupTune_;
  music_.MusicVolume(music_.Volume);
  music_.MusicPlay();
}

void Form1::closeEvent(QCloseEvent* event) {
  if (!ended_) {
    std::int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

// The victory window is left alone: it may keep the program running until
// it is clicked away.
void Form1::Form_Unload(std::int16_t&) {
  ended_ = true;
  musicStartPending_ = false;
  music_.MusicClose();
  side_.CloseForm2();
  side_.CloseAbout();
  for (int n = 1; n <= kTimerCount; ++n) timer_[n]->stop();
}

// --- menu commands -------------------------------------------------------------

void Form1::play1_Click() {
  if (game_.state().Gamesselesai) {
    StartNewGame();
    return;
  }
  if (dialogs_.MsgBox("Are you sure to restart the game ??", "Warning, ugly people in front of me !",
                      MsgButtons::OKCancel, MsgIcon::None) == MsgAnswer::OK) {
    StartNewGame();
  }
}

void Form1::modevs_Click(std::int16_t Index) {
  GameState& s = game_.state();
  if (Index == s.GameMode) return;
  if (dialogs_.MsgBox("Are you want to restart the game  ??", "Woaw, don't read with your bottom !",
                      MsgButtons::OKCancel, MsgIcon::None) != MsgAnswer::OK) {
    return;
  }
  const std::int16_t other = Index == 1 ? 2 : 1;
  s.GameMode = Index;
  menu_->SetChecked({MenuArray::modevs, Index}, true);
  menu_->SetChecked({MenuArray::modevs, other}, false);
  if (dialogs_.MsgBox("Are you want to change the player name ??", "What's up dog ??", MsgButtons::YesNo,
                      MsgIcon::None) == MsgAnswer::Yes) {
    AskNames();
  }
  StartNewGame();
}

// Both names in Human vs Human, player 1's alone against Dez. The entry
// cannot be left without a name of one to eight characters; blanks count.
void Form1::AskNames() {
  GameState& s = game_.state();
  const int players = s.GameMode == 1 ? 2 : 1;
  for (int i = 1; i <= players; ++i) {
    for (;;) {
      const QString name = dialogs_.InputBox(QString("Insert Player %1 Name !!(max 8 char.)").arg(i),
                                             "Hurry up, Wirangga is waiting..");
      s.PlayerName[i] = name.toStdString();
      if (NameAccepted(name)) break;
      dialogs_.MsgBox("Max 8 character and don't fill with blank like your brain !!",
                      "Wow, there is stupid people in here..", MsgButtons::OK, MsgIcon::Error);
    }
  }
}

// Ends at once: no close handler runs and the music is not closed.
void Form1::xit1_Click() {
  if (dialogs_.MsgBox("Are you sure to exit from this world ??", "I know what you did in bathroom",
                      MsgButtons::YesNo, MsgIcon::None) != MsgAnswer::Yes) {
    return;
  }
  side_.CloseForm2();
  side_.CloseAbout();
  ended_ = true;
  musicStartPending_ = false;
  for (int n = 1; n <= kTimerCount; ++n) timer_[n]->stop();
  endProgram_();
}

void Form1::suara_Click(std::int16_t Index) {
  GameState& s = game_.state();
  if (Index == 1) {
    s.Sound = true;
    menu_->SetChecked({MenuArray::suara, 1}, true);
    menu_->SetChecked({MenuArray::suara, 2}, false);
  } else {
    s.Sound = false;
    menu_->SetChecked({MenuArray::suara, Index}, true);
    menu_->SetChecked({MenuArray::suara, 1}, false);
  }
}

void Form1::musik_Click(std::int16_t Index) {
  // The start-up's music, if it is still waiting, runs first, so the calls
  // keep their order.
  StartMusic();
  GameState& s = game_.state();
  if (Index == 1) {
    s.Music = true;
    menu_->SetChecked({MenuArray::musik, 1}, true);
    menu_->SetChecked({MenuArray::musik, 2}, false);
    menu_->song1->menuAction()->setEnabled(true);
    if (s.PilihMusik >= 1 && s.PilihMusik <= 4) music_.MusicLoad(static_cast<std::uint8_t>(s.PilihMusik));
    music_.MusicInit();
    music_.MusicVolume(music_.Volume);
    music_.MusicPlay();
  } else {
    s.Music = false;
    menu_->SetChecked({MenuArray::musik, Index}, true);
    menu_->SetChecked({MenuArray::musik, 1}, false);
    menu_->song1->menuAction()->setEnabled(false);
    music_.MusicStop();
  }
}

void Form1::song_Click(std::int16_t Index) {
  StartMusic();
  GameState& s = game_.state();
  if (Index == s.PilihMusik) return;
  if (musicStartPending_) startupTune_ = Index;  // the engine is not in yet
  if (s.PilihMusik >= 1 && s.PilihMusik <= 4) {
    menu_->SetChecked({MenuArray::song, s.PilihMusik}, false);
  } else {
    // No tune was chosen yet (none was found at start-up), yet the first
    // entry still carries its design-time mark: only one mark may remain.
    for (std::int16_t k = 1; k <= 4; ++k) {
      if (k != Index) menu_->SetChecked({MenuArray::song, k}, false);
    }
  }
  s.PilihMusik = Index;
  music_.MusicStop();
  music_.MusicLoad(static_cast<std::uint8_t>(s.PilihMusik));
  music_.MusicInit();
  music_.MusicVolume(music_.Volume);
  music_.MusicPlay();
  menu_->SetChecked({MenuArray::song, s.PilihMusik}, true);
}

void Form1::history1_Click() { side_.ShowForm2(); }

void Form1::about1_Click() { side_.ShowAbout(); }

// --- BoardView -------------------------------------------------------------------

void Form1::SetBoxPicture(std::int16_t i, std::int16_t k) {
  if (i < 1 || i > kPits) return;
  const std::int16_t shown = k >= kPlainStone && k <= kChosenStone ? k : std::int16_t{kNoPicture};
  box_[i]->SetPicture(shown != kNoPicture ? pic_[shown] : QPixmap());
  const int before = box_[i]->Shown();
  box_[i]->SetShown(shown);
  AnnouncePitChanged(box_[i], before);
}

void Form1::SetCommentCaption(const std::string& text) {
  commentlbl_->setText(QString::fromStdString(text));
  AnnounceTextChanged(commentlbl_);
}

std::string Form1::GetCommentCaption() { return commentlbl_->text().toStdString(); }

void Form1::SetNameCaption(std::int16_t k, const std::string& text) {
  if (k != 1 && k != 2) return;
  namalbl_[k]->setText(QString::fromStdString(text));
  AnnounceTextChanged(namalbl_[k]);
}

void Form1::SetNameColour(std::int16_t k, Colour colour) {
  if (k != 1 && k != 2) return;
  QPalette palette = namalbl_[k]->palette();
  palette.setColor(QPalette::WindowText, FromBgr(colour));
  namalbl_[k]->setPalette(palette);
}

void Form1::SetMonsterVisible(bool on) { monsterpic_->setVisible(on); }

// Enabling a running timer leaves its interval alone; a stopped one starts a
// full interval.
void Form1::SetTimerEnabled(std::int16_t n, bool on) {
  if (n < 1 || n > kTimerCount) return;
  if (!on) {
    timer_[n]->stop();
  } else if (!timer_[n]->isActive()) {
    timer_[n]->start();
  }
}

void Form1::ShowForm3() { side_.ShowForm3(); }

void Form1::PlaySfx(std::int16_t n) { module1_.PlaySfx(n); }

bool Form1::IsMenuChecked(MenuEntry entry) { return menu_->IsChecked(entry); }

void Form1::SetClockCaption(const std::string& text) {
  timelbl_->setText(QString::fromStdString(text));
  AnnounceTextChanged(timelbl_);
}

std::int32_t Form1::GetMonsterTop() { return monsterTop_; }

void Form1::SetMonsterTop(std::int32_t twips) {
  monsterTop_ = twips;
  monsterpic_->move(monsterpic_->x(), (twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
