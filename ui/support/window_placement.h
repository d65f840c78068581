// window_placement.h: where a framed window goes so that the whole of it, frame included, sits centred.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

// The top-left corner of the frame of a window whose client area has the
// given size and whose frame adds the given margins, such that the frame
// is centred on the area (a screen's available geometry). When the frame
// is larger than the area, its top-left corner stays inside the area so the
// title bar can still be reached.
QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame);

// What the window's frame adds around its client area (nothing while the
// window manager has not framed it yet, nor for a frameless window).
QMargins FrameMargins(const QWidget& window);

// Whether a program may place its own windows on the given Qt platform
// (QGuiApplication::platformName()). Under Wayland ("wayland", "wayland-egl",
// ...) the compositor places them and a client's move is refused, with a
// warning from Qt, so there nothing is tried.
bool CanPlaceWindows(const QString& platformName);

// The screen the player is looking at: the one of the active window (the
// main window, usually), else the primary one.
QScreen* ScreenInView();

// Moves the window so that it, with the frame it has now, is centred on the
// screen's available area. Does nothing without a screen or where the
// program cannot place its windows.
void CentreWindow(QWidget& window, QScreen* screen);
