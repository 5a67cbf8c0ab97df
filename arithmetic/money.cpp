#include "arithmetic/money.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <system_error>

#include "arithmetic/decimal_text.h"

namespace tavimo {
namespace {

static_assert(std::numeric_limits<double>::is_iec559, "doubles must be IEEE 754 binary64");

// Rounds the decimal `whole.fraction` to `decimals` places with ties to even; nullopt when the
// result does not fit `limit`.
std::optional<std::int64_t> roundDecimalTiesToEven(const DecimalDigits& digits,
                                                   std::size_t decimals, std::int64_t limit) {
  if (digits.whole.size() > 19) return std::nullopt;
  detail::UInt128 value = 0;
  for (char c : digits.whole) value = value * 10 + static_cast<unsigned>(c - '0');
  for (std::size_t i = 0; i < decimals; ++i) {
    const char c = i < digits.fraction.size() ? digits.fraction[i] : '0';
    value = value * 10 + static_cast<unsigned>(c - '0');
  }

  if (digits.fraction.size() > decimals) {
    const std::string_view rest = std::string_view(digits.fraction).substr(decimals);
    const bool aboveHalf =
        rest.front() > '5' ||
        (rest.front() == '5' && rest.substr(1).find_first_not_of('0') != std::string_view::npos);
    const bool exactlyHalf = rest.front() == '5' && !aboveHalf;
    if (aboveHalf || (exactlyHalf && value % 2 != 0)) ++value;
  }
  if (value > static_cast<detail::UInt128>(limit)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<Money> moneyFromText(std::string_view text) {
  const auto digits = parseDecimalText(text);
  if (!digits) return std::nullopt;
  const auto raw = roundDecimalTiesToEven(*digits, 4, std::numeric_limits<std::int64_t>::max());
  if (!raw) return std::nullopt;
  return Money::fromRaw(*raw);
}

std::optional<std::int32_t> wholeNumberFromText(std::string_view text) {
  const auto digits = parseDecimalText(text);
  if (!digits) return std::nullopt;
  const auto value = roundDecimalTiesToEven(*digits, 0, std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<double> doubleFromText(std::string_view text) {
  const auto digits = parseDecimalText(text);
  if (!digits) return std::nullopt;
  std::string plain = digits->whole.empty() ? "0" : digits->whole;
  if (!digits->fraction.empty()) plain += "." + digits->fraction;

  // from_chars is correctly rounded and ignores the locale.
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range && digits->whole.empty()) {
    return 0.0;  // below the smallest subnormal: the nearest double is zero
  }
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

Money moneyFromDouble(double value) {
  const double scaled = value * static_cast<double>(Money::kScale);
  // nearbyint rounds in the current mode, which the program never changes from
  // round-to-nearest-even.
  const double rounded = std::nearbyint(scaled);
  // 2^63 is exactly representable; every double below it fits in int64.
  constexpr double kLimit = 9'223'372'036'854'775'808.0;
  if (!(rounded >= -kLimit && rounded < kLimit)) {
    throw std::overflow_error("Money: double out of range");
  }
  return Money::fromRaw(static_cast<std::int64_t>(rounded));
}

double doubleFromMoney(Money value) noexcept {
  return static_cast<double>(value.raw()) / static_cast<double>(Money::kScale);
}

double floorOf(double value) noexcept { return std::floor(value); }

std::string textFromMoney(Money value) {
  const std::int64_t raw = value.raw();
  // Unsigned, so that the lowest Money has a magnitude too.
  const std::uint64_t magnitude =
      raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  const auto scale = static_cast<std::uint64_t>(Money::kScale);

  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude / scale).ptr;
  std::string text = raw < 0 ? "-" : "";
  text.append(buffer, end);

  std::uint64_t fraction = magnitude % scale;
  if (fraction != 0) {
    std::string digits(4, '0');
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, fraction /= 10) {
      *it = static_cast<char>('0' + fraction % 10);
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.';
    text += digits;
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, Money value) { return out << textFromMoney(value); }

}  // namespace tavimo
