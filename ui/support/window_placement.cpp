// window_placement.cpp: centring a window with its frame on a screen.
#include "window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui_log.h"

QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame) {
  const int frameWidth = client.width() + frame.left() + frame.right();
  const int frameHeight = client.height() + frame.top() + frame.bottom();
  // Halves are taken of the spare room, so odd sizes round the same way
  // whatever the area's origin.
  const int x = area.left() + (area.width() - frameWidth) / 2;
  const int y = area.top() + (area.height() - frameHeight) / 2;
  return {std::max(x, area.left()), std::max(y, area.top())};
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

bool CanPlaceWindows(const QString& platformName) { return !platformName.startsWith(QLatin1String("wayland")); }

QScreen* ScreenInView() {
  if (QWidget* active = QApplication::activeWindow()) return active->screen();
  return QGuiApplication::primaryScreen();
}

void CentreWindow(QWidget& window, QScreen* screen) {
  if (!screen) return;
  if (!CanPlaceWindows(QGuiApplication::platformName())) {
    qCDebug(uiLog, "the compositor places the windows: %s is not moved", qUtf8Printable(window.objectName()));
    return;
  }
  // move() places the frame's top-left corner.
  window.move(CentredFrameTopLeft(screen->availableGeometry(), window.size(), FrameMargins(window)));
}
