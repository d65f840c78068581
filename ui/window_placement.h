// window_placement.h: where a framed window goes so that the whole of it, frame included, sits centred.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner of the frame of a window whose client area has the
// given size and whose frame adds the given margins, such that the frame
// is centred on the area (a screen's available geometry). When the frame
// is larger than the area, its top-left corner stays inside the area so the
// title bar can still be reached.
QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame);
