#include "arithmetic/decimal_text.h"

namespace tavimo {
namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<DecimalDigits> parseDecimalText(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

  DecimalDigits digits;
  bool seenPoint = false;
  bool seenDigit = false;
  for (char c : text) {
    if (isDigit(c)) {
      seenDigit = true;
      if (seenPoint) {
        digits.fraction.push_back(c);
      } else if (c != '0' || !digits.whole.empty()) {
        digits.whole.push_back(c);
      }
    } else if (c == ',' && !seenPoint) {
      continue;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit) return std::nullopt;
  return digits;
}

}  // namespace tavimo
