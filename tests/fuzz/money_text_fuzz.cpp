// The three conversions from text against the fuzzer's own arithmetic on the text's digits:
// Money is the value rounded to four decimals with ties to even, the whole number the value
// rounded with ties to even, the double the nearest one, and a text that is no number converts
// to nothing at all.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "arithmetic/money.h"
#include "fuzz_support.h"
#include "number_text.h"

using namespace tavimo;

namespace {

constexpr std::string_view kLargestRaw = "9223372036854775807";
constexpr std::string_view kLargestInt32 = "2147483647";

std::string report(const std::string& text, const std::string& got, const std::string& expected) {
  return "'" + text + "' gives " + got + ", expected " + expected;
}

template <typename T>
std::string shown(const std::optional<T>& value) {
  if (!value) return "nothing";
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, *value).ptr);
}

void checkConversions(const std::string& text, const std::optional<fuzz::Decimal>& value) {
  const auto money = moneyFromText(text);
  const auto whole = wholeNumberFromText(text);
  const auto real = doubleFromText(text);
  if (!value) {
    fuzz::check(!money && !whole && !real, "a text that is no number converted", text);
    return;
  }

  const std::string raw = fuzz::scaledAndRounded(*value, 4, fuzz::Tie::ToEven);
  const std::optional<std::int64_t> moneyRaw =
      money ? std::optional<std::int64_t>(money->raw()) : std::nullopt;
  if (fuzz::notAbove(raw, kLargestRaw)) {
    fuzz::check(money && std::to_string(money->raw()) == raw,
                "Money is not the value rounded to four decimals, ties to even",
                [&] { return report(text, shown(moneyRaw), raw); });
  } else {
    fuzz::check(!money, "a value past the range of Money converted",
                [&] { return report(text, shown(moneyRaw), "nothing"); });
  }

  const std::string rounded = fuzz::scaledAndRounded(*value, 0, fuzz::Tie::ToEven);
  if (fuzz::notAbove(rounded, kLargestInt32)) {
    fuzz::check(whole && std::to_string(*whole) == rounded,
                "the whole number is not the value rounded ties to even",
                [&] { return report(text, shown(whole), rounded); });
  } else {
    fuzz::check(!whole, "a value past the 32-bit range converted",
                [&] { return report(text, shown(whole), "nothing"); });
  }

  const std::optional<double> nearest = fuzz::nearestDouble(*value);
  fuzz::check(real == nearest, "the double is not the nearest one",
              [&] { return report(text, shown(real), shown(nearest)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // An input whose last byte is a newline (every seed) is a text as it stands, read by the
  // fuzzer's own rule; any other is a recipe for a text built from parts.
  if (in.ConsumeIntegral<std::uint8_t>() % 4 == '\n' % 4) {
    const std::string text = in.ConsumeRemainingBytesAsString();
    checkConversions(text, fuzz::readNumber(text));
  } else {
    const fuzz::NumberText made = fuzz::makeNumberText(in);
    checkConversions(made.text, made.value);
  }
  return 0;
}
