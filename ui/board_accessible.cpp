// board_accessible.cpp: the board's pits as accessible elements, their states, and the announcements of changes.
#include "board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "board_widgets.h"
#include "game.h"

namespace {

// The widget children a screen reader should see, in the order it reads
// them: the pits by number first, then whatever else the board holds (Dez's
// face, the names, the clock, the turn line). The ring is no element of its
// own: it only marks the focus, which the focused pit carries.
QList<QWidget*> ReadableChildren(const BoardSurface* board) {
  QList<QWidget*> pits(kPits, nullptr);
  QList<QWidget*> rest;
  for (QObject* child : board->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == board->ring || widget->isWindow()) continue;
    const auto* box = dynamic_cast<const PictureBox*>(widget);
    if (box && box->Pit() >= 1 && box->Pit() <= kPits) {
      pits[box->Pit() - 1] = widget;
    } else {
      rest.push_back(widget);
    }
  }
  pits.removeAll(nullptr);
  return pits + rest;
}

class BoardAccessible : public QAccessibleWidget {
public:
  explicit BoardAccessible(BoardSurface* board) : QAccessibleWidget(board, QAccessible::Pane) {}

  BoardSurface* Board() const { return static_cast<BoardSurface*>(widget()); }

  int childCount() const override { return static_cast<int>(ReadableChildren(Board()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = ReadableChildren(Board());
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object()) return -1;
    return static_cast<int>(ReadableChildren(Board()).indexOf(qobject_cast<QWidget*>(child->object())));
  }
  QAccessibleInterface* focusChild() const override {
    if (!Board()->hasFocus() || !Board()->cursorBox) return nullptr;
    return QAccessible::queryAccessibleInterface(Board()->cursorBox);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Board");
    return QAccessibleWidget::text(t);
  }
};

class PitAccessible : public QAccessibleWidget {
public:
  explicit PitAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

  PictureBox* Box() const { return static_cast<PictureBox*>(widget()); }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      // A screen reader reads the name, then the description: "Pit 5, stone"
      // (the number alone would be read as a bare "5").
      case QAccessible::Name: return QStringLiteral("Pit %1").arg(Box()->Pit());
      case QAccessible::Description:
      case QAccessible::Value: return PitShowsText(Box()->Shown());
      default: return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* board = dynamic_cast<const BoardSurface*>(Box()->parentWidget());
    s.focusable = true;
    s.focused = board && board->hasFocus() && board->cursorBox == Box();
    s.checkable = true;
    s.checked = Box()->Shown() == kChosenStone;
    s.pressed = Box()->Shown() == kPressedStone;
    s.hotTracked = Box()->Shown() == kLitStone;
    return s;
  }
};

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
  if (auto* box = dynamic_cast<PictureBox*>(object); box && box->Pit() >= 1 && box->Pit() <= kPits) {
    return new PitAccessible(box);
  }
  if (auto* board = dynamic_cast<BoardSurface*>(object)) return new BoardAccessible(board);
  return nullptr;
}

void SendToQt(QAccessibleEvent* event) { QAccessible::updateAccessibility(event); }
Announcer g_announcer = SendToQt;

QAccessible::State StatesOf(int pictureNumber) {
  QAccessible::State s;
  s.checked = pictureNumber == kChosenStone;
  s.pressed = pictureNumber == kPressedStone;
  s.hotTracked = pictureNumber == kLitStone;
  return s;
}

// When the board takes the focus (the window is activated, a menu or a
// dialog closes), Qt tells a screen reader of the board itself, after the
// focus-in event; the cursor's pit, the board's focus child, is told right
// after it. Else the reader stays on "Board" until an arrow key moves the
// cursor.
class CursorFocusOnFocusIn : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::FocusIn) return false;
    if (auto* board = dynamic_cast<BoardSurface*>(watched)) {
      QMetaObject::invokeMethod(
          this, [board = QPointer<BoardSurface>(board)] { if (board) AnnounceCursorOn(board->cursorBox); },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->installEventFilter(new CursorFocusOnFocusIn(app));
    }
    return true;
  }();
  (void)installed;
}

QString PitShowsText(int pictureNumber) {
  switch (pictureNumber) {
    case kPlainStone: return QStringLiteral("stone");
    case kLitStone: return QStringLiteral("lit stone");
    case kPressedStone: return QStringLiteral("pressed stone");
    case kChosenStone: return QStringLiteral("chosen stone");
    default: return QStringLiteral("empty");
  }
}

void AnnouncePitChanged(PictureBox* box, int before) {
  if (!box || before == box->Shown()) return;
  const QAccessible::State was = StatesOf(before);
  const QAccessible::State now = StatesOf(box->Shown());
  QAccessible::State changed;
  changed.checked = was.checked != now.checked;
  changed.pressed = was.pressed != now.pressed;
  changed.hotTracked = was.hotTracked != now.hotTracked;
  if (changed.checked || changed.pressed || changed.hotTracked) {
    QAccessibleStateChangeEvent stateChange(box, changed);
    g_announcer(&stateChange);
  }
  QAccessibleValueChangeEvent valueChange(box, PitShowsText(box->Shown()));
  g_announcer(&valueChange);
  QAccessibleEvent description(box, QAccessible::DescriptionChanged);
  g_announcer(&description);
}

void AnnounceCursorOn(PictureBox* box) {
  if (!box || !box->parentWidget() || !box->parentWidget()->hasFocus()) return;
  QAccessibleEvent focus(box, QAccessible::Focus);
  g_announcer(&focus);
}

void AnnounceTextChanged(QWidget* label) {
  if (!label) return;
  QAccessibleEvent changed(label, QAccessible::NameChanged);
  g_announcer(&changed);
}

Announcer SetAnnouncer(Announcer announcer) {
  const Announcer previous = g_announcer;
  g_announcer = announcer ? announcer : SendToQt;
  return previous;
}
