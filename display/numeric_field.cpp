#include "display/numeric_field.h"

#include "display/digit_pattern.h"

namespace tavimo {

char32_t NumericField::characterTyped(char32_t character) const {
  if (spec_.acceptsPoint && character == U'.') return character;
  if (character < U'0' || character > U'9') return 0;
  return character;
}

void NumericField::keyDown(int keyCode) {
  if (keyCode == kDeleteKey || keyCode == kBackspaceKey) field_.setText("");
}

void NumericField::textChanged() {
  if (spec_.pattern.empty()) {
    // Typing cannot put anything but digits and points here; text that came another way
    // (an assistive tool, an input method) is cut back to what typing would have let through.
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

}  // namespace tavimo
