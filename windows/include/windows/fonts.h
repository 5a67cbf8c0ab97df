#pragma once

#include <QFont>

namespace tavimo {

// The family every caption, button and field asks for.
inline constexpr char16_t kUiFamily[] = u"ＭＳ Ｐゴシック";

// Where the family is not installed, let Qt use IPAPGothic, a proportional gothic of the same
// design intent. Call once after the application object exists and before any font is made.
void installFontSubstitutes();

// The family at `points` (12 for captions and buttons, 14.25 for fields and results).
QFont uiFont(double points);

}  // namespace tavimo
