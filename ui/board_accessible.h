// board_accessible.h: what a screen reader finds on the board: thirteen pits by number, what each shows, and the cursor.
#pragma once

#include <QString>

class PictureBox;
class QAccessibleEvent;
class QWidget;

// Makes the board and its pits known to Qt's accessibility: the board lists
// its pits 1 to 13 first, then Dez's face and the labels, and its focus is
// the pit under the keyboard cursor. Installing it more than once is harmless.
void InstallBoardAccessibility();

// What a pit shows, in words, from its picture number: "empty", "stone",
// "lit stone", "pressed stone" or "chosen stone".
QString PitShowsText(int pictureNumber);

// Tells screen readers, if any listen, that a pit now shows another picture,
// that the keyboard cursor moved onto a pit, or that a label's text changed.
void AnnouncePitChanged(PictureBox* box, int before);
void AnnounceCursorOn(PictureBox* box);
void AnnounceTextChanged(QWidget* label);

// Where the announcements go: to Qt's accessibility, which passes them on
// only while a screen reader listens. A test puts a listener of its own in
// its place; the previous one is returned.
using Announcer = void (*)(QAccessibleEvent* event);
Announcer SetAnnouncer(Announcer announcer);
