#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavimo {

// Places `child` at `place` within its parent's client area: inside the parent's border, where
// the parent has one.
void placeInParent(QWidget* child, const QRect& place);

// Moves a top-level window so that `area` (the window itself, or a widget inside it such as a
// main window's central widget) has its top-left corner at `designed` on the primary screen, or
// as near as the screen allows with the whole window in view. The window's own geometry is set,
// not its frame's, so a window manager puts the client area there.
void placeOnScreen(QWidget* window, const QWidget* area, QPoint designed);

// Where a window whose frame has `size` opens beside another window's frame `beside`, `gap`
// pixels from it, all within `available`: to its right, left, below or above, the first of those
// that hides none of it; where none does, the one of them that hides least, moved onto the screen.
// Returns the frame's top-left corner.
QPoint besideWindow(const QRect& beside, QSize size, const QRect& available, int gap);

// The top-left corner nearest to `topLeft` at which a window of `size` lies within `available`
// (against its top-left edge when it is larger).
QPoint keptWithin(QPoint topLeft, QSize size, const QRect& available);

}  // namespace tavimo
