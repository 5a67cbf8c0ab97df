#pragma once

#include <QRect>
#include <cmath>

namespace tavimo {

// The window's geometry is given in twips, 15 to a pixel at 96 dots per inch. Qt's
// device-independent pixels play that pixel's part, so the window scales with the screen.
inline constexpr double kTwipsPerPixel = 15.0;

// A rectangle in twips; `scaleX`/`scaleY` convert a container's own units to twips first.
struct Twips {
  int left, top, width, height;
};

inline int twipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline QRect toPixels(Twips place, double scaleX = 1.0, double scaleY = 1.0) {
  return QRect(twipsToPixels(place.left * scaleX), twipsToPixels(place.top * scaleY),
               twipsToPixels(place.width * scaleX), twipsToPixels(place.height * scaleY));
}

}  // namespace tavimo
