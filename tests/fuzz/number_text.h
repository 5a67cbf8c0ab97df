#pragma once

// What the fuzzers expect of decimal texts, stated on digit strings of their own so that no
// expected value comes from the code under test or passes through a binary double.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"

namespace tavimo::fuzz {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as digit strings; `whole` may carry leading zeros, both may be empty.
struct Decimal {
  std::string whole;
  std::string fraction;
  bool operator==(const Decimal&) const = default;
};

// How the entry fields' texts read: blanks (space, tab) around the text do not count; before
// the first point only digits and commas, after it only digits; at least one digit.
inline std::optional<Decimal> readNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const std::size_t point = text.find('.');
  const std::string_view before = text.substr(0, point);
  const std::string_view after =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  Decimal number;
  for (const char c : before) {
    if (isDigit(c)) {
      number.whole.push_back(c);
    } else if (c != ',') {
      return std::nullopt;
    }
  }
  for (const char c : after) {
    if (!isDigit(c)) return std::nullopt;
    number.fraction.push_back(c);
  }
  if (number.whole.empty() && number.fraction.empty()) return std::nullopt;
  return number;
}

// Every digit of a text in order, whatever stands between them.
inline std::string digitsIn(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (isDigit(c)) digits.push_back(c);
  }
  return digits;
}

// A digit string without its leading zeros; "0" for zero.
inline std::string canonical(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

inline void addOne(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

enum class Tie { ToEven, AwayFromZero };

// value · 10^places rounded to a whole number, as a canonical digit string. The digits past
// `places` decide: below "5…" down, above "5" followed by zeros up, exactly "5" followed by
// zeros is the tie.
inline std::string scaledAndRounded(const Decimal& number, std::size_t places, Tie tie) {
  std::string digits = number.whole;
  for (std::size_t i = 0; i < places; ++i) {
    digits.push_back(i < number.fraction.size() ? number.fraction[i] : '0');
  }
  const std::string_view dropped =
      number.fraction.size() > places ? std::string_view(number.fraction).substr(places) : "";
  bool up = false;
  if (!dropped.empty() && dropped.front() > '5') {
    up = true;
  } else if (!dropped.empty() && dropped.front() == '5') {
    const bool tied = dropped.find_first_not_of('0', 1) == std::string_view::npos;
    const bool lastOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
    up = !tied || tie == Tie::AwayFromZero || lastOdd;
  }
  if (up) addOne(digits);
  return canonical(digits);
}

// Whether canonical digit string `a` is at most canonical digit string `b`.
inline bool notAbove(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a <= b;
}

// Canonical digits with a comma between every three from the right.
inline std::string grouped(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// The nearest double, read from the text "<all digits>e-<fraction length>" (a different
// spelling from the one the program reads). Nothing when the value is too large for a double;
// zero when it is too small for the smallest subnormal.
inline std::optional<double> nearestDouble(const Decimal& number) {
  const std::string text =
      canonical(number.whole + number.fraction) + "e-" + std::to_string(number.fraction.size());
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  check(end == text.data() + text.size(), "the fuzzer's own number text did not read", text);
  if (error == std::errc::result_out_of_range) {
    if (canonical(number.whole) == "0") return 0.0;
    return std::nullopt;
  }
  check(error == std::errc(), "the fuzzer's own number text did not read", text);
  return value;
}

// A text built from parts chosen by the fuzzer: blanks, a whole part with commas in controlled
// places, maybe a point and a fraction that often ends exactly on a tie, and now and then one
// character that makes it no number. `value` is what the text stands for by construction.
struct NumberText {
  std::string text;
  std::optional<Decimal> value;
};

inline std::string someDigits(FuzzedDataProvider& in, std::size_t fewest, std::size_t most) {
  std::string digits(in.ConsumeIntegralInRange(fewest, most), '0');
  for (char& c : digits) c = static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
  return digits;
}

inline std::string wholePart(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return "";
    case 1:
      return someDigits(in, 1, 8);  // what the entry fields hold
    case 2:
      return std::string(in.ConsumeIntegralInRange(1, 3), '0') + someDigits(in, 0, 4);
    case 3:
      return someDigits(in, 9, 20);  // around the 32- and 64-bit limits
    case 4:
      // The largest whole numbers of Money and of a 32-bit integer, and their neighbours.
      return in.PickValueInArray({"922337203685477", "922337203685478", "922337203685476",
                                  "2147483647", "2147483646", "2147483648", "99999", "999"});
    case 5:
      return someDigits(in, 21, 400);  // past every limit, up to past the double range
    default:
      return std::string(in.ConsumeIntegralInRange(1, 3), '9');  // carries
  }
}

inline std::string fractionPart(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return "";
    case 1:
      return someDigits(in, 1, 8);
    case 2:
      // Exactly on the tie at the fourth decimal.
      return someDigits(in, 4, 4) + "5" + std::string(in.ConsumeIntegralInRange(0, 3), '0');
    case 3:
      // Just above or just below that tie.
      return someDigits(in, 4, 4) +
             (in.ConsumeBool() ? "5" + std::string(in.ConsumeIntegralInRange(0, 20), '0') + "1"
                               : "4" + std::string(in.ConsumeIntegralInRange(1, 20), '9'));
    case 4:
      // A half, or next to one, for rounding to a whole number.
      return in.PickValueInArray({"5", "50", "5000", "49", "4999999", "500001", "51", "0"});
    case 5:
      return in.PickValueInArray({"5807", "58075", "5808", "58074999", "5806"});
    default:
      return someDigits(in, 9, 60);
  }
}

inline std::string withCommas(FuzzedDataProvider& in, const std::string& whole) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return whole;
    case 1:
      return grouped(whole);  // as the fields show it, leading zeros grouped along
    case 2: {
      std::string out;
      for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && in.ConsumeBool()) out.push_back(',');
        out.push_back(whole[i]);
      }
      return out;
    }
    default:
      return "," + whole + ",";
  }
}

inline std::string blanks(FuzzedDataProvider& in) {
  std::string out(in.ConsumeIntegralInRange(0, 2), ' ');
  for (char& c : out) c = in.ConsumeBool() ? ' ' : '\t';
  return out;
}

inline NumberText makeNumberText(FuzzedDataProvider& in) {
  Decimal number{wholePart(in), ""};
  const bool point = in.ConsumeBool();
  if (point) number.fraction = fractionPart(in);
  const std::string lead = blanks(in);
  const std::string core = withCommas(in, number.whole) + (point ? "." : "") + number.fraction;
  const std::string trail = blanks(in);

  NumberText made{lead + core + trail, number};
  if (number.whole.empty() && number.fraction.empty()) made.value.reset();

  switch (in.ConsumeIntegralInRange(0, 15)) {
    case 12:  // a character no field lets through, anywhere
      made.text.insert(in.ConsumeIntegralInRange<std::size_t>(0, made.text.size()), 1,
                       in.PickValueInArray({'x', '-', '+', 'e', '/', '\0', '\xA0', '\xEF'}));
      made.value.reset();
      break;
    case 13:  // a second point, or a comma after the point
      if (point) {
        const std::size_t pointAt = lead.size() + core.find('.');
        made.text.insert(in.ConsumeIntegralInRange(pointAt + 1, lead.size() + core.size()), 1,
                         in.ConsumeBool() ? '.' : ',');
        made.value.reset();
      }
      break;
    case 14:  // a blank between two characters of the number
      if (core.size() >= 2) {
        made.text.insert(in.ConsumeIntegralInRange(lead.size() + 1, lead.size() + core.size() - 1),
                         1, in.ConsumeBool() ? ' ' : '\t');
        made.value.reset();
      }
      break;
    default:
      break;
  }
  // The reading above and the making here are two statements of one rule; they must agree.
  check(readNumber(made.text) == made.value, "the fuzzer's reading disagrees with its making",
        made.text);
  return made;
}

}  // namespace tavimo::fuzz
