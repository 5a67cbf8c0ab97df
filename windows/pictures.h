#pragma once

#include <QIcon>
#include <QImage>

namespace tavimo {

// The program icon: navy (0, 0, 150) in the upper left, red in the lower right, divided by a
// staircase that rises to the right in seven steps, like a rising bar chart. At 32 × 32 each step
// is 4 × 4 pixels; other sizes that are a multiple of 8 are drawn, not scaled, so they stay crisp.
QImage programIconImage(int size = 32);
QIcon programIcon();

}  // namespace tavimo
