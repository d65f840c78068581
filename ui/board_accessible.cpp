// board_accessible.cpp: the board's pits as accessible elements, their states, and the announcements of changes.
#include "board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "board_widgets.h"

namespace {

constexpr int kLit = 2;
constexpr int kPressed = 3;
constexpr int kChosen = 4;

// The widget children a screen reader should see, in the order it reads
// them: the pits by number first, then whatever else the board holds (Dez's
// face, the names, the clock, the turn line). The ring is no element of its
// own: it only marks the focus, which the focused pit carries.
QList<QWidget*> ReadableChildren(const BoardSurface* board) {
  QList<QWidget*> pits(13, nullptr);
  QList<QWidget*> rest;
  for (QObject* child : board->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == board->ring || widget->isWindow()) continue;
    const auto* box = dynamic_cast<const PictureBox*>(widget);
    if (box && box->Pit() >= 1 && box->Pit() <= 13) {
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
      case QAccessible::Name: return QString::number(Box()->Pit());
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
    s.checked = Box()->Shown() == kChosen;
    s.pressed = Box()->Shown() == kPressed;
    s.hotTracked = Box()->Shown() == kLit;
    return s;
  }
};

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
  if (auto* box = dynamic_cast<PictureBox*>(object); box && box->Pit() >= 1 && box->Pit() <= 13) {
    return new PitAccessible(box);
  }
  if (auto* board = dynamic_cast<BoardSurface*>(object)) return new BoardAccessible(board);
  return nullptr;
}

void SendToQt(QAccessibleEvent* event) { QAccessible::updateAccessibility(event); }
Announcer g_announcer = SendToQt;

QAccessible::State StatesOf(int pictureNumber) {
  QAccessible::State s;
  s.checked = pictureNumber == kChosen;
  s.pressed = pictureNumber == kPressed;
  s.hotTracked = pictureNumber == kLit;
  return s;
}

}  // namespace

void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    return true;
  }();
  (void)installed;
}

QString PitShowsText(int pictureNumber) {
  switch (pictureNumber) {
    case 1: return QStringLiteral("stone");
    case kLit: return QStringLiteral("lit stone");
    case kPressed: return QStringLiteral("pressed stone");
    case kChosen: return QStringLiteral("chosen stone");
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
