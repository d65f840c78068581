// board_widgets.h: the board surface of the main window and its picture controls.
#pragma once

#include <functional>

#include <QPixmap>
#include <QWidget>

// An image control: draws its picture at its top-left corner at the
// picture's own size, and nothing else, so the board shows through wherever
// the picture is transparent or there is none. It never takes pointer
// events itself; the board surface hit-tests for it.
class PictureBox : public QWidget {
public:
  explicit PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

  // A pit's image knows its pit number and the number of the stone picture
  // it shows (0 none, 1 plain, 2 lit, 3 pressed, 4 chosen), so that a
  // screen reader can be told what the pit shows. Pit 0: not a pit.
  void SetPit(int pit) { pit_ = pit; }
  int Pit() const { return pit_; }
  void SetShown(int number) { shown_ = number; }
  int Shown() const { return shown_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QPixmap picture_;
  int pit_ = 0;
  int shown_ = 0;
};

// The keyboard cursor: a ring drawn around the pit it sits on, over the
// stone, so that none of the four stone pictures has to change meaning.
// Like the pictures it never takes pointer events.
class CursorRing : public QWidget {
public:
  explicit CursorRing(QWidget* parent);
  // Puts the ring around a pit image of the given geometry.
  void Surround(const QRect& pit);

protected:
  void paintEvent(QPaintEvent*) override;
};

// The client area: black, with the board picture at (0, 0) cut at the
// edges. Every pointer event over it arrives here, whichever control lies
// under the pointer, and is handed on to whoever listens.
class BoardSurface : public QWidget {
public:
  explicit BoardSurface(QWidget* parent);
  void SetBoard(const QPixmap& board) { board_ = board; }

  std::function<void(QMouseEvent*)> onMouse;  // press, double-click, move, release
  std::function<bool(QKeyEvent*)> onKey;      // answers whether the key was the board's
  std::function<void()> onFirstPaint;         // once, after the first frame is drawn

  // The pit the keyboard cursor sits on: the board's focus for screen
  // readers. The ring is no part of what they read.
  PictureBox* cursorBox = nullptr;
  CursorRing* ring = nullptr;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { Forward(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Forward(e); }
  void mouseMoveEvent(QMouseEvent* e) override { Forward(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Forward(e); }
  void keyPressEvent(QKeyEvent* e) override;

private:
  void Forward(QMouseEvent* e);

  QPixmap board_;
  bool painted_ = false;
};
