#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavimo {

// A decimal number as it was written, digits only: `whole` without leading zeros (empty for a
// zero whole part), `fraction` as typed (trailing zeros kept).
struct DecimalDigits {
  std::string whole;
  std::string fraction;
};

// Reads the texts the entry fields can hold: blanks around the number are ignored, group
// commas anywhere before the decimal point are ignored ('1,2345' is 12345), at most one point
// with digits on either side or on one side only, and at least one digit. No signs, exponents
// or other characters. Never looks at the process locale.
std::optional<DecimalDigits> parseDecimalText(std::string_view text);

}  // namespace tavimo
