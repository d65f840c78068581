// board_widgets.cpp: drawing the board and its pictures, collecting pointer events, reading the pictures.
#include "board_widgets.h"

#include <pthread.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <system_error>
#include <utility>

#include "embedded_pictures.h"

PictureReader::PictureReader(const QStringList& pictureNames, const QStringList& files, qreal devicePixelRatio) {
  for (const QString& name : pictureNames) items_.push_back({name, true, {}});
  for (const QString& path : files) items_.push_back({path, false, {}});
  // Images, unlike pixmaps, may be made on any thread. Read as PNG
  // outright: guessing the format would load every image plugin there is.
  auto read = [this, devicePixelRatio] {
    for (Item& item : items_) {
      item.image = item.picture ? ReadPicture(item.key, devicePixelRatio) : QImage(item.key, "PNG");
    }
  };
  try {
    thread_ = std::thread([read] {
      pthread_setname_np(pthread_self(), "picture-read");
      read();
    });
  } catch (const std::system_error&) {
    read();  // no thread to be had: read them here and now
  }
}

PictureReader::~PictureReader() {
  if (thread_.joinable()) thread_.join();
}

QPixmap PictureReader::Take(const QString& key) {
  if (thread_.joinable()) thread_.join();
  for (Item& item : items_) {
    if (item.key == key) return QPixmap::fromImage(std::exchange(item.image, QImage()));
  }
  return QPixmap();
}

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
  painter.fillRect(e->rect(), Qt::black);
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
