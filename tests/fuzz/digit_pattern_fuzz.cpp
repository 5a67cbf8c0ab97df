// The formatter on any text and any Money: only digits and commas, commas every three digits
// exactly when the pattern groups, no leading zero, and formatting its own output changes
// nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "display/digit_pattern.h"
#include "fuzz_support.h"

using namespace tavimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* pattern : {"#", "##", "#,###,###,###", "###,###,###,###,###"}) {
    const bool grouped = std::strchr(pattern, ',') != nullptr;
    const std::string shown = formatDigitPattern(text, pattern);
    fuzz::check(fuzz::isCleanNumber(shown, grouped), "text formats badly", text);
    fuzz::check(formatDigitPattern(shown, pattern) == shown, "formatting is not idempotent", text);
  }

  std::int64_t raw = 0;
  std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
  const std::string shown = formatDigitPattern(Money::fromRaw(raw), "###,###,###,###,###");
  const std::string magnitude = raw < 0 && !shown.empty() ? shown.substr(1) : shown;
  fuzz::check(raw >= 0 || shown.empty() || shown.front() == '-', "negative without its sign");
  fuzz::check(fuzz::isCleanNumber(magnitude, true), "Money formats badly", shown);
  return 0;
}
