// The text conversions: whatever the text, they agree with each other and with the exact
// decimal value, and a Money read back from its own decimal text is unchanged.
#include <cmath>
#include <cstdint>
#include <string>

#include "arithmetic/decimal_text.h"
#include "arithmetic/money.h"
#include "fuzz_support.h"

using namespace tavimo;

namespace {

std::string decimalText(Money value) {
  const std::int64_t raw = value.raw();
  std::string fraction = std::to_string(raw % Money::kScale);
  fraction.insert(0, 4 - fraction.size(), '0');
  return std::to_string(raw / Money::kScale) + "." + fraction;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parseDecimalText(text);
  const auto money = moneyFromText(text);
  const auto whole = wholeNumberFromText(text);
  const auto real = doubleFromText(text);

  fuzz::check(parsed.has_value() || (!money && !whole && !real), "a non-number converted", text);
  if (!parsed) return 0;
  fuzz::check(real.has_value() || parsed->whole.size() > 300, "a number did not become a double",
              text);

  if (money) {
    fuzz::check(money->raw() >= 0, "a negative Money from text", text);
    fuzz::check(moneyFromText(decimalText(*money)) == money, "Money does not read back", text);
    if (real && *real < 1e9) {
      // Four decimals hold the value to within half a ten-thousandth.
      const double error = std::fabs(doubleFromMoney(*money) - *real);
      fuzz::check(error <= 0.00005 * (1 + 1e-9) + *real * 1e-15, "Money far from the value", text);
    }
    if (whole) {
      const double gap = std::fabs(doubleFromMoney(*money) - *whole);
      fuzz::check(gap <= 0.5001, "whole number far from the value", text);
    }
  }
  if (whole && real) {
    fuzz::check(std::fabs(*real - *whole) <= 0.5 + *real * 1e-15, "whole number off", text);
  }
  return 0;
}
