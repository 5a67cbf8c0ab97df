#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavimo {

namespace detail {
// Products of two stored counts need 128 bits before they are scaled back.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
}  // namespace detail

// A fixed-point amount: a signed 64-bit count of ten-thousandths. Amounts, periods and counts
// of a plan are all Money; only rates and the interest term in mid-calculation are doubles.
// Every operation is exact or names its rounding, and a result outside the range throws
// std::overflow_error instead of wrapping.
class Money {
 public:
  static constexpr std::int64_t kScale = 10'000;

  constexpr Money() noexcept = default;

  static constexpr Money fromRaw(std::int64_t raw) noexcept { return Money(raw); }
  constexpr std::int64_t raw() const noexcept { return raw_; }

  friend constexpr Money operator+(Money a, Money b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.raw_, b.raw_, &sum)) throw std::overflow_error("Money: sum");
    return Money(sum);
  }

  friend constexpr Money operator-(Money a, Money b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.raw_, b.raw_, &difference)) {
      throw std::overflow_error("Money: difference");
    }
    return Money(difference);
  }

  // The exact product, rounded to four decimals with ties to even. The plans only ever
  // multiply whole numbers, where no rounding happens.
  friend constexpr Money operator*(Money a, Money b) {
    const detail::Int128 product = static_cast<detail::Int128>(a.raw_) * b.raw_;
    detail::Int128 quotient = product / kScale;
    const detail::Int128 remainder = product % kScale;
    const detail::Int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > kScale || (twice == kScale && quotient % 2 != 0)) {
      quotient += product < 0 ? -1 : 1;
    }
    if (quotient > std::numeric_limits<std::int64_t>::max() ||
        quotient < std::numeric_limits<std::int64_t>::min()) {
      throw std::overflow_error("Money: product");
    }
    return Money(static_cast<std::int64_t>(quotient));
  }

  friend constexpr Money operator*(Money a, std::int64_t factor) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a.raw_, factor, &product)) {
      throw std::overflow_error("Money: product");
    }
    return Money(product);
  }
  friend constexpr Money operator*(std::int64_t factor, Money a) { return a * factor; }

  friend constexpr bool operator==(Money, Money) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Money, Money) noexcept = default;

 private:
  explicit constexpr Money(std::int64_t raw) noexcept : raw_(raw) {}

  std::int64_t raw_ = 0;
};

static_assert(std::is_trivially_copyable_v<Money>);
static_assert(sizeof(Money) == sizeof(std::int64_t));
static_assert(!std::is_convertible_v<std::int64_t, Money>, "no silent conversion from counts");
static_assert(!std::is_convertible_v<double, Money>, "doubles become Money only by rounding");
static_assert(Money() == Money::fromRaw(0));
static_assert(Money::fromRaw(30'000) * Money::fromRaw(40'000) == Money::fromRaw(120'000));
static_assert(Money::fromRaw(5) * Money::fromRaw(1'000) == Money::fromRaw(0), "0.0005 is a tie");
static_assert(Money::fromRaw(15) * Money::fromRaw(1'000) == Money::fromRaw(2), "0.0015 is a tie");
static_assert(Money::fromRaw(-15) * Money::fromRaw(1'000) == Money::fromRaw(-2));
static_assert(Money::fromRaw(5) - Money::fromRaw(7) == Money::fromRaw(-2));

// Conversions. Texts follow parseDecimalText (arithmetic/decimal_text.h); a text that breaks
// its rules, or whose value lies outside the target type, gives std::nullopt.

// Rounded to four decimals, ties to even, judged on the exact decimal value of the text.
std::optional<Money> moneyFromText(std::string_view text);
// Rounded to a whole number, ties to even.
std::optional<std::int32_t> wholeNumberFromText(std::string_view text);
// The nearest double (correctly rounded).
std::optional<double> doubleFromText(std::string_view text);

constexpr Money moneyFromInteger(std::int32_t value) noexcept {
  return Money::fromRaw(static_cast<std::int64_t>(value) * Money::kScale);
}
// value × 10,000 formed in binary64, then rounded to an integer with ties to even. A result
// outside the range (or a NaN) throws std::overflow_error.
Money moneyFromDouble(double value);
// The stored count converted to double, then divided by 10,000.0.
double doubleFromMoney(Money value) noexcept;
// The largest whole number not above the value.
double floorOf(double value) noexcept;

// The whole number nearest the value, halves away from zero (15.5 gives 16, 161,636.4799 gives
// 161,636, -1.5 gives -2): how every amount is shown, and what the saver is paid. It is given as
// a count of whole units because rounding the largest Money up would leave Money's range.
constexpr std::int64_t roundToWholeHalfAwayFromZero(Money value) noexcept {
  const std::int64_t whole = value.raw() / Money::kScale;
  const std::int64_t rest = value.raw() % Money::kScale;
  if (rest >= Money::kScale / 2) return whole + 1;
  if (rest <= -Money::kScale / 2) return whole - 1;
  return whole;
}

// A count of whole units as Money, exactly; one outside the range throws std::overflow_error.
constexpr Money moneyFromWholeNumber(std::int64_t units) {
  std::int64_t raw = 0;
  if (__builtin_mul_overflow(units, Money::kScale, &raw)) {
    throw std::overflow_error("Money: whole number out of range");
  }
  return Money::fromRaw(raw);
}

static_assert(roundToWholeHalfAwayFromZero(Money::fromRaw(155'000)) == 16);
static_assert(roundToWholeHalfAwayFromZero(Money::fromRaw(-15'000)) == -2);
static_assert(roundToWholeHalfAwayFromZero(Money::fromRaw(4'999)) == 0);

// The exact decimal value with a '.' and no group separators, trailing zeros of the fraction
// left out: "161636.4799", "15.5", "120650", "-0.0001". Never looks at the process locale.
std::string textFromMoney(Money value);
// Writes textFromMoney(value), so that a Money reads as its amount in logs and test failures.
std::ostream& operator<<(std::ostream& out, Money value);

}  // namespace tavimo
