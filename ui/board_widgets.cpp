// board_widgets.cpp: drawing the board and its pictures, collecting pointer events.
#include "board_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

void PictureBox::SetPicture(const QPixmap& picture) {
  // Both are often null (an empty pit); comparing keys spares a repaint.
  if (picture.cacheKey() == picture_.cacheKey()) return;
  picture_ = picture;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(QPoint(0, 0), picture_);
}

BoardSurface::BoardSurface(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardSurface::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  // The opaque board picture covers the whole surface; black shows only
  // where it does not reach.
  const QRect covered =
      board_.hasAlphaChannel() ? QRect() : QRect(QPoint(0, 0), board_.deviceIndependentSize().toSize());
  for (const QRect& r : QRegion(e->rect()).subtracted(covered)) painter.fillRect(r, Qt::black);
  if (!board_.isNull()) painter.drawPixmap(QPoint(0, 0), board_);
  if (!painted_) {
    painted_ = true;
    // The frame reaches the screen when this paint returns; whatever waits
    // for it runs from the event loop just after.
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
}

void BoardSurface::Forward(QMouseEvent* e) {
  e->accept();
  if (onMouse) onMouse(e);
}

void BoardSurface::keyPressEvent(QKeyEvent* e) {
  if (onKey && onKey(e)) {
    e->accept();
    return;
  }
  // Not a key of the board: it goes on to the window, which ignores it.
  QWidget::keyPressEvent(e);
}

// The ring lies 4 pixels outside the pit image on every side: pits stand
// close together, and a wider ring would reach into the next one.
constexpr int kRingMargin = 4;

CursorRing::CursorRing(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void CursorRing::Surround(const QRect& pit) {
  setGeometry(pit.adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin));
}

// Bright gold on a dark edge, readable on the grey board, on every stone
// colour and on an empty hollow alike.
void CursorRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
  painter.setPen(QPen(QColor(20, 20, 20), 5));
  painter.drawEllipse(r);
  painter.setPen(QPen(QColor(255, 215, 0), 3));
  painter.drawEllipse(r);
}
