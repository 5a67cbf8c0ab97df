#pragma once

#include <cstddef>
#include <optional>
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
  bool takesPercent = false;  // a pasted number may end in one percent sign (the rate fields)
};

// Why a paste was refused.
enum class PasteRefusal {
  NoNumber,       // nothing but blanks, signs or units
  NotANumber,     // a character the field does not take
  TooManyPoints,  // a second point, or a point where the field takes none
  TooLong,        // more digits (or characters) than typing could have put there
};

// A paste the field takes: the text it then holds (before its own reformatting) and the caret
// just after what was pasted (a field that reformats puts it at the end instead).
struct AcceptedPaste {
  std::string text;
  std::size_t caret = 0;
  friend bool operator==(const AcceptedPaste&, const AcceptedPaste&) = default;
};

// The behaviour shared by the eight entry fields: only digits (and points where the field takes
// them) can be typed, Delete and Backspace empty the whole field, and a field with a pattern
// rewrites its text through formatDigitPattern after every change, with the caret at the end.
class NumericField {
 public:
  // The keys the field acts on itself, before the toolkit's own handling.
  enum class Key { Backspace, Delete, Other };

  NumericField(FieldPort& field, NumericFieldSpec spec) : field_(field), spec_(spec) {}

  // A character about to be inserted: returns it, or 0 to discard it.
  char32_t characterTyped(char32_t character) const;
  // A key pressed down, before the field acts on it.
  void keyDown(Key key);
  // After any change of the field's text: a field with a pattern reformats itself; one without
  // keeps its text, less any character that could not have been typed.
  void textChanged();

  // How many more characters may be typed into a field that holds `length` characters, of
  // which `selected` are selected (typing replaces the selection).
  std::size_t room(std::size_t length, std::size_t selected) const;
  // Typed text (a key may carry several characters): what the character filter lets through, at
  // most `room` characters of it.
  std::string filterInsertion(std::string_view text, std::size_t room) const;

  // A paste or drop of `pasted` (UTF-8) over `length` characters of `current` from `start` (at
  // the caret when `length` is 0). The field takes it only when what it would then hold is a
  // number it could hold by typing: the pasted text is first trimmed of blanks, stripped of group
  // commas, its full-width digits and point made ASCII, and one leading yen sign or one trailing
  // 円 dropped (in a field that takes a percent sign, one trailing '%' or '％' instead). Anything
  // else is refused with nullopt and must leave the field as it was: silently dropping characters
  // could change the number's meaning ('1000.50' is not 100,050).
  std::optional<AcceptedPaste> paste(std::string_view current, std::size_t start,
                                     std::size_t length, std::string_view pasted) const;
  // Why the same paste is refused; nullopt when it is taken.
  std::optional<PasteRefusal> pasteRefusal(std::string_view current, std::size_t start,
                                           std::size_t length, std::string_view pasted) const;
  // What a refused paste says, in the balloon a refused Execute uses: why, then what the field
  // takes.
  std::string refusalMessage(PasteRefusal refusal) const;

  // Whether the field rewrites its text through a pattern after every change.
  bool reformats() const { return !spec_.pattern.empty(); }

  // The most digits typing can put into a field with a pattern: every key is refused once the
  // text, group commas included, reaches the typing limit.
  std::size_t mostDigits() const;

 private:
  FieldPort& field_;
  NumericFieldSpec spec_;
};

}  // namespace tavimo
