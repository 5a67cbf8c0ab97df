#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace tavimo {

// The program icon: navy (0, 0, 150) in the upper left, red in the lower right, divided by a
// staircase that rises to the right in seven steps, like a rising bar chart. At 32 × 32 each step
// is 4 × 4 pixels; other sizes that are a multiple of 8 are drawn, not scaled, so they stay crisp.
QImage programIconImage(int size = 32);
QIcon programIcon();

// The about window's title picture: 218 × 30, the program's name in red bold italic letters with
// a soft grey drop shadow down and to the right, on near-white (254, 254, 254).
QImage titlePictureImage();

// The link's pointer: a 32 × 32 monochrome hand with the index finger raised, white with a
// black outline and a black cuff; the hot spot (13, 9) is the fingertip.
QCursor handCursor();
// The hand as a picture: black, white, and transparent where the pointer shows what lies below.
QImage handCursorImage();

}  // namespace tavimo
