#include "display/numeric_field.h"

#include <algorithm>
#include <string>

#include "display/digit_pattern.h"

namespace tavimo {
namespace {

// UTF-8 spellings of the characters a pasted number may carry.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kYenSign = "\xC2\xA5";               // ¥
constexpr std::string_view kFullWidthYenSign = "\xEF\xBF\xA5";  // ￥
constexpr std::string_view kYenCharacter = "\xE5\x86\x86";      // 円
constexpr std::string_view kFullWidthPercent = "\xEF\xBC\x85";  // ％
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";    // ，
constexpr std::string_view kFullWidthPoint = "\xEF\xBC\x8E";    // ．
constexpr std::string_view kFullWidthDigitPrefix = "\xEF\xBC";  // ０ to ９: EF BC 90 to EF BC 99

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::string_view blank :
         {std::string_view(" "), std::string_view("\t"), std::string_view("\r"),
          std::string_view("\n"), kIdeographicSpace}) {
      if (text.starts_with(blank)) {
        text.remove_prefix(blank.size());
        changed = true;
      }
      if (text.ends_with(blank)) {
        text.remove_suffix(blank.size());
        changed = true;
      }
    }
  }
  return text;
}

// The pasted text as the field would see it typed: blanks, one currency sign (or percent sign),
// group commas and full-width forms taken away. What is left still has to prove itself a number.
std::string normalisedPaste(std::string_view pasted, bool takesPercent) {
  pasted = trimmed(pasted);
  // A number carries one unit at most: a percent sign where the field takes one, or yen.
  if (takesPercent && pasted.ends_with('%')) {
    pasted.remove_suffix(1);
  } else if (takesPercent && pasted.ends_with(kFullWidthPercent)) {
    pasted.remove_suffix(kFullWidthPercent.size());
  } else {
    if (pasted.starts_with(kYenSign)) {
      pasted.remove_prefix(kYenSign.size());
    } else if (pasted.starts_with(kFullWidthYenSign)) {
      pasted.remove_prefix(kFullWidthYenSign.size());
    }
    if (pasted.ends_with(kYenCharacter)) pasted.remove_suffix(kYenCharacter.size());
  }
  pasted = trimmed(pasted);

  std::string plain;
  while (!pasted.empty()) {
    if (pasted.front() == ',') {
      pasted.remove_prefix(1);
    } else if (pasted.starts_with(kFullWidthComma)) {
      pasted.remove_prefix(kFullWidthComma.size());
    } else if (pasted.starts_with(kFullWidthPoint)) {
      plain.push_back('.');
      pasted.remove_prefix(kFullWidthPoint.size());
    } else if (pasted.size() >= 3 && pasted.starts_with(kFullWidthDigitPrefix) &&
               static_cast<unsigned char>(pasted[2]) >= 0x90 &&
               static_cast<unsigned char>(pasted[2]) <= 0x99) {
      plain.push_back(static_cast<char>('0' + (static_cast<unsigned char>(pasted[2]) - 0x90)));
      pasted.remove_prefix(3);
    } else {
      plain.push_back(pasted.front());
      pasted.remove_prefix(1);
    }
  }
  return plain;
}

}  // namespace

char32_t NumericField::characterTyped(char32_t character) const {
  if (spec_.acceptsPoint && character == U'.') return character;
  if (character < U'0' || character > U'9') return 0;
  return character;
}

void NumericField::keyDown(Key key) {
  if (key == Key::Delete || key == Key::Backspace) field_.setText("");
}

void NumericField::textChanged() {
  if (spec_.pattern.empty()) {
    // Typing cannot put anything but digits and points here; text that came another way
    // (an assistive tool) is cut back to what typing would have let through.
    const std::string current = field_.text();
    const std::string accepted = filterInsertion(current, current.size());
    if (accepted != current) field_.setText(accepted);
    return;
  }
  // Setting the formatted text raises the change event once more when it differs; that second
  // run finds the text formatted and sets it unchanged, which raises nothing.
  const std::string current = field_.text();
  field_.setCaretPosition(current.size());
  field_.setText(formatDigitPattern(current, spec_.pattern));
}

std::size_t NumericField::room(std::size_t length, std::size_t selected) const {
  const std::size_t kept = length - (selected < length ? selected : length);
  return kept < spec_.maxLength ? spec_.maxLength - kept : 0;
}

std::string NumericField::filterInsertion(std::string_view text, std::size_t room) const {
  std::string accepted;
  for (char c : text) {
    if (accepted.size() == room) break;
    if (characterTyped(static_cast<unsigned char>(c)) != 0) accepted.push_back(c);
  }
  return accepted;
}

std::size_t NumericField::mostDigits() const {
  std::size_t digits = 0;
  // One more digit can be typed while the text shown for the digits so far leaves room for it.
  while (formatDigitPattern(std::string(digits, '9'), spec_.pattern).size() + 1 <=
         spec_.maxLength) {
    ++digits;
  }
  return digits;
}

std::optional<AcceptedPaste> NumericField::paste(std::string_view current, std::size_t start,
                                                 std::size_t length,
                                                 std::string_view pasted) const {
  if (pasteRefusal(current, start, length, pasted)) return std::nullopt;
  start = std::min(start, current.size());
  length = std::min(length, current.size() - start);
  const std::string inserted = normalisedPaste(pasted, spec_.takesPercent);
  AcceptedPaste result;
  result.text = std::string(current.substr(0, start)) + inserted +
                std::string(current.substr(start + length));
  result.caret = start + inserted.size();
  return result;
}

std::optional<PasteRefusal> NumericField::pasteRefusal(std::string_view current, std::size_t start,
                                                       std::size_t length,
                                                       std::string_view pasted) const {
  start = std::min(start, current.size());
  length = std::min(length, current.size() - start);
  const std::string inserted = normalisedPaste(pasted, spec_.takesPercent);
  if (inserted.empty()) return PasteRefusal::NoNumber;
  const std::string text = std::string(current.substr(0, start)) + inserted +
                           std::string(current.substr(start + length));

  if (spec_.pattern.empty()) {
    const auto points = std::count(text.begin(), text.end(), '.');
    const bool digitsAndPoints =
        std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
    if (!digitsAndPoints) return PasteRefusal::NotANumber;
    if (points > (spec_.acceptsPoint ? 1 : 0)) return PasteRefusal::TooManyPoints;
    if (std::none_of(text.begin(), text.end(), isDigit)) return PasteRefusal::NoNumber;
    if (text.size() > spec_.maxLength) return PasteRefusal::TooLong;
    return std::nullopt;
  }

  // The field's own group commas do not count; leading zeros never show, so typing them costs
  // no room either.
  std::string digits;
  for (char c : text) {
    if (c == ',') continue;
    if (c == '.') return PasteRefusal::TooManyPoints;
    if (!isDigit(c)) return PasteRefusal::NotANumber;
    if (c != '0' || !digits.empty()) digits.push_back(c);
  }
  if (digits.size() > mostDigits()) return PasteRefusal::TooLong;
  return std::nullopt;
}

std::string NumericField::refusalMessage(PasteRefusal refusal) const {
  std::string why;
  switch (refusal) {
    case PasteRefusal::NoNumber:
      why = "貼り付ける数字がありません。";
      break;
    case PasteRefusal::NotANumber:
      why = "数字以外の文字があるため、貼り付けられません。";
      break;
    case PasteRefusal::TooManyPoints:
      why = spec_.acceptsPoint ? "小数点が2つになるため、貼り付けられません。"
                               : "小数点は入力できないため、貼り付けられません。";
      break;
    case PasteRefusal::TooLong:
      why = "桁数が多すぎるため、貼り付けられません。";
      break;
  }
  if (spec_.pattern.empty()) {
    return why + "この欄には、数字と小数点1つを、" + std::to_string(spec_.maxLength) +
           "文字まで入力できます。";
  }
  return why + "この欄には、数字を" + std::to_string(mostDigits()) + "桁まで入力できます。";
}

}  // namespace tavimo
