#pragma once

#include <QColor>

namespace tavimo {

// The windows' shared look. Colour marks the quantity wherever it appears: the installments on
// salmon, what the plan pays on top of them (the maturity amount, the interest) on light blue.
inline const QColor kInstallmentColour(255, 128, 128);
inline const QColor kMaturityColour(128, 128, 255);

// A figure that belongs to other inputs than those shown beside it.
inline const QColor kStaleGrey(128, 128, 128);

// Point sizes of the designed face: captions and buttons, fields and results.
inline constexpr double kCaptionPoints = 12.0;
inline constexpr double kFieldPoints = 14.25;

}  // namespace tavimo
