// The formatter against the fuzzer's own statement of what it must show. For a text: its value
// rounded to a whole number with halves away from zero (a text that is no number: the digits it
// holds), without leading zeros, nothing for zero or the empty text. For a Money: its value
// rounded the same way, with a '-' before a negative one. Patterns with a comma put one between
// every three digits from the right; the others never do.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "arithmetic/money.h"
#include "display/digit_pattern.h"
#include "fuzz_support.h"
#include "number_text.h"

using namespace tavimo;

namespace {

constexpr std::string_view kPatterns[] = {"#", "##", "#,###,###,###", "###,###,###,###,###"};

bool groups(std::string_view pattern) { return pattern.find(',') != std::string_view::npos; }

std::string withoutCommas(std::string_view shown) {
  std::string out;
  for (const char c : shown) {
    if (c != ',') out.push_back(c);
  }
  return out;
}

// `digits` is canonical ("0" for zero); `sign` goes before the digits of a value that is not
// zero.
void checkShown(const std::string& input, std::string_view sign, const std::string& digits,
                const std::string& shown, std::string_view pattern) {
  const std::string expected = digits == "0" ? "" : std::string(sign) + digits;
  const auto detail = [&] {
    return "'" + input + "' with '" + std::string(pattern) + "' shows '" + shown +
           "', expected the digits " + expected;
  };
  fuzz::check(withoutCommas(shown) == expected, "the digits shown are not the rounded value",
              detail);
  const std::string bare = digits == "0" ? "" : digits;
  const std::string_view magnitude =
      std::string_view(shown).substr(shown.empty() ? 0 : sign.size());
  fuzz::check(groups(pattern) ? magnitude == fuzz::grouped(bare)
                              : magnitude.find(',') == std::string_view::npos,
              "the commas are not every three digits exactly when the pattern has one", detail);
}

void checkText(const std::string& text, const std::optional<fuzz::Decimal>& value) {
  std::string digits = "0";
  if (value) {
    digits = fuzz::scaledAndRounded(*value, 0, fuzz::Tie::AwayFromZero);
  } else if (!text.empty()) {
    digits = fuzz::canonical(fuzz::digitsIn(text));  // pasted junk keeps its digits
  }
  for (const std::string_view pattern : kPatterns) {
    const std::string shown = formatDigitPattern(text, pattern);
    checkShown(text, "", digits, shown, pattern);
    fuzz::check(formatDigitPattern(shown, pattern) == shown, "formatting its own output changes it",
                text);
  }
}

std::int64_t someRaw(FuzzedDataProvider& in) {
  constexpr std::int64_t kMostYen = std::numeric_limits<std::int64_t>::max() / Money::kScale - 1;
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeIntegral<std::int64_t>();
    case 1:
      return in.PickValueInArray({std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min(), std::int64_t{0}});
    default: {
      // Whole yen and a few ten-thousandths beside them, halves among them.
      const std::int64_t yen = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(-30, 30)
                                                : in.ConsumeIntegralInRange(-kMostYen, kMostYen);
      const std::int64_t offset = in.PickValueInArray<std::int64_t>(
          {-5001, -5000, -4999, -1, 0, 1, 4999, 5000, 5001, 9999});
      return yen * Money::kScale + offset;
    }
  }
}

void checkMoney(std::int64_t raw) {
  // Halves away from zero: add half a yen to the size, then cut.
  const auto rawSize =
      raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  const std::uint64_t yen = (rawSize + Money::kScale / 2) / Money::kScale;
  const std::string input = "Money with raw count " + std::to_string(raw);
  for (const std::string_view pattern : kPatterns) {
    const std::string shown = formatDigitPattern(Money::fromRaw(raw), pattern);
    checkShown(input, raw < 0 ? "-" : "", std::to_string(yen), shown, pattern);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // An input whose last byte is a newline (every seed) is a text as it stands, read by the
  // fuzzer's own rule; any other is a recipe for a text built from parts and a Money.
  if (in.ConsumeIntegral<std::uint8_t>() % 4 == '\n' % 4) {
    const std::string text = in.ConsumeRemainingBytesAsString();
    checkText(text, fuzz::readNumber(text));
    return 0;
  }
  checkMoney(someRaw(in));
  const fuzz::NumberText made = fuzz::makeNumberText(in);
  checkText(made.text, made.value);
  return 0;
}
