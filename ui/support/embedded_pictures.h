// embedded_pictures.h: loading the pictures built into the program, sharp on a high-density screen.
#pragma once

#include <QPixmap>
#include <QString>

// Loads the embedded picture <name>, ready to be drawn (GUI thread only).
// For a screen whose device pixel ratio is above 1 its "@2x" twin is taken,
// marked with a ratio of 2 so that it is drawn at the picture's own size;
// where there is no twin the plain picture is taken. A picture that cannot
// be read comes back null and is simply not drawn.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio);

// The same for the screens of the running application (as sharp as its
// densest screen asks for).
QPixmap LoadPicture(const QString& name);
