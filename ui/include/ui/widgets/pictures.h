#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <array>

namespace tavimo {

// The program icon: navy (0, 0, 150) in the upper left, red in the lower right, divided by a
// staircase that rises to the right in seven steps, like a rising bar chart. At 32 × 32 each step
// is 4 × 4 pixels; other sizes that are a multiple of 8 are drawn, not scaled, so they stay crisp.
QImage programIconImage(int size = 32);

// The sizes a window manager asks of a window's icon (title bar, task switcher). Each goes to
// the X server with the window, so the list stays short; the desktop finds the larger ones among
// the installed icons.
inline constexpr std::array kWindowIconSizes{16, 32, 48};
// The sizes installed in the hicolor icon theme, for menus, launchers and software centres.
inline constexpr std::array kInstalledIconSizes{16, 24, 32, 48, 64, 128, 256};

// The program icon at kWindowIconSizes, for the windows.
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
