#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavimo {

// What the numeric-field behaviour needs of a real entry field. The field must raise its change
// event (and so call NumericField::textChanged) after every change of its text, and none when
// the text is set to what it already holds.
class FieldPort {
 public:
  virtual std::string text() const = 0;
  virtual void setText(std::string_view text) = 0;
  virtual void setCaretPosition(std::size_t position) = 0;

 protected:
  ~FieldPort() = default;
};

struct NumericFieldSpec {
  std::string_view pattern;  // empty: the field keeps its text as typed (the rate fields)
  bool acceptsPoint = false;
  std::size_t maxLength = 0;  // the most characters the user may type; reformatting may exceed it
};

// The behaviour shared by the eight entry fields: only digits (and points where the field takes
// them) can be typed, Delete and Backspace empty the whole field, and a field with a pattern
// rewrites its text through formatDigitPattern after every change, with the caret at the end.
class NumericField {
 public:
  static constexpr int kBackspaceKey = 8;
  static constexpr int kDeleteKey = 46;

  NumericField(FieldPort& field, NumericFieldSpec spec) : field_(field), spec_(spec) {}

  // A character about to be inserted: returns it, or 0 to discard it.
  char32_t characterTyped(char32_t character) const;
  // A key pressed down, before the field acts on it.
  void keyDown(int keyCode);
  // After any change of the field's text: a field with a pattern reformats itself; one without
  // keeps its text, less any character that could not have been typed.
  void textChanged();

  // How many more characters may be typed into a field that holds `length` characters, of
  // which `selected` are selected (typing replaces the selection).
  std::size_t room(std::size_t length, std::size_t selected) const;
  // Text that arrives by paste or drop, reduced to what typing it would let through: the
  // characters the filter accepts, at most `room` of them.
  std::string filterInsertion(std::string_view text, std::size_t room) const;

  const NumericFieldSpec& spec() const { return spec_; }

 private:
  FieldPort& field_;
  NumericFieldSpec spec_;
};

}  // namespace tavimo
