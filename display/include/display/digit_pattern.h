#pragma once

#include <string>
#include <string_view>

#include "arithmetic/money.h"

namespace tavimo {

// The one formatter for every number the windows show. The number is rounded to a whole number
// (halves away from zero), written with all its digits and no leading zeros, and a zero gives
// the empty text. A pattern of "#" placeholders shows the digits as they are; one that holds a
// "," ("#,###,###,###") puts a comma between every three digits from the right.
//
// A text is read as parseDecimalText reads it; the empty text gives the empty text. A text that
// is not a number (it can only arrive by paste) is read as the digits it holds, every other
// character ignored: '12ab34' gives 1234.
std::string formatDigitPattern(std::string_view text, std::string_view pattern);
// A negative value is written with a leading '-'.
std::string formatDigitPattern(Money value, std::string_view pattern);

// The pattern every whole-yen amount is shown with: up to fifteen digits, commas every three.
inline constexpr std::string_view kAmountPattern = "###,###,###,###,###";

// An amount written exactly, for figures that keep their decimals (the interest of a short plan
// accrues in ten-thousandths of a yen): the whole part grouped by commas, then the decimals it
// has, trailing zeros left out; zero is '0'. '161,636.4799', '15.5', '-2'.
std::string formatExactAmount(Money value);

}  // namespace tavimo
