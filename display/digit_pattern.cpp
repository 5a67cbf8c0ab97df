#include "display/digit_pattern.h"

#include <charconv>
#include <cstdint>

#include "arithmetic/decimal_text.h"

namespace tavimo {
namespace {

bool groupsDigits(std::string_view pattern) { return pattern.find(',') != std::string_view::npos; }

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// `digits` has no leading zeros; empty stands for zero, which shows nothing.
std::string layOut(std::string_view digits, bool grouped) {
  if (!grouped) return std::string(digits);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string wholeDigitsOf(std::string_view text) {
  if (const auto number = parseDecimalText(text)) {
    std::string digits = number->whole;
    if (!number->fraction.empty() && number->fraction.front() >= '5') increment(digits);
    return digits;
  }
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits.push_back(c);
  }
  return digits;
}

}  // namespace

std::string formatDigitPattern(std::string_view text, std::string_view pattern) {
  if (text.empty()) return {};
  return layOut(wholeDigitsOf(text), groupsDigits(pattern));
}

std::string formatDigitPattern(Money value, std::string_view pattern) {
  const std::int64_t whole = roundToWholeHalfAwayFromZero(value);
  if (whole == 0) return {};

  char buffer[24];
  const std::int64_t magnitude = whole < 0 ? -whole : whole;  // |whole| < 2^50
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  std::string shown = layOut(std::string_view(buffer, end - buffer), groupsDigits(pattern));
  return whole < 0 ? "-" + shown : shown;
}

std::string formatExactAmount(Money value) {
  std::string text = textFromMoney(value);
  std::string sign;
  if (!text.empty() && text.front() == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = std::string_view(text).substr(0, point);
  const std::string_view decimals =
      point == std::string::npos ? std::string_view() : std::string_view(text).substr(point);
  return sign + layOut(whole, true) + std::string(decimals);
}

}  // namespace tavimo
