#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "arithmetic/money.h"

namespace tavimo::testing {
inline namespace money_literals {

// An amount written as a person reads it: "161,636.4799"_yen. Digits with a comma between
// every three from the right, an optional '-' in front, up to four decimals after a '.'. It is
// read at compile time by these few lines, not by the parser under test, and a mistyped amount
// (a comma out of place, a fifth decimal, a value outside Money) does not compile.
consteval Money operator""_yen(const char* text, std::size_t size) {
  std::size_t i = 0;
  const bool negative = size > 0 && text[0] == '-';
  if (negative) ++i;

  detail::UInt128 units = 0;
  std::size_t digits = 0;       // of the whole part
  std::size_t groupDigits = 0;  // since the last comma
  bool grouped = false;
  for (; i < size && text[i] != '.'; ++i) {
    if (text[i] == ',') {
      if (groupDigits == 0 || (grouped && groupDigits != 3) || groupDigits > 3) {
        throw "a comma out of place";
      }
      grouped = true;
      groupDigits = 0;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') throw "not a digit";
    units = units * 10 + static_cast<unsigned>(text[i] - '0');
    ++digits;
    ++groupDigits;
    if (units > detail::UInt128{1} << 64) throw "too large";
  }
  if (digits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3)) {
    throw "the whole part must be grouped in threes";
  }

  std::size_t decimals = 0;
  if (i < size) {
    for (++i; i < size; ++i, ++decimals) {
      if (text[i] < '0' || text[i] > '9') throw "not a digit";
      units = units * 10 + static_cast<unsigned>(text[i] - '0');
    }
    if (decimals == 0 || decimals > 4) throw "one to four decimals";
  }
  for (; decimals < 4; ++decimals) units *= 10;

  const auto largest = static_cast<detail::UInt128>(std::numeric_limits<std::int64_t>::max());
  if (units > largest + (negative ? 1 : 0)) throw "outside Money";
  if (negative)
    return Money::fromRaw(static_cast<std::int64_t>(-static_cast<detail::Int128>(units)));
  return Money::fromRaw(static_cast<std::int64_t>(units));
}

static_assert("161,636.4799"_yen == Money::fromRaw(1'616'364'799));
static_assert("0.0312"_yen == Money::fromRaw(312));
static_assert("-1.5"_yen == Money::fromRaw(-15'000));
static_assert("922,337,203,685,477.5807"_yen ==
              Money::fromRaw(std::numeric_limits<std::int64_t>::max()));

}  // namespace money_literals
}  // namespace tavimo::testing
