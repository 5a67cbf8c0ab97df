#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "display/numeric_field.h"

namespace tavimo::testing {

// Behaves as the toolkit must: a change event after every change of the text and none when the
// text is set to what it holds; typing runs key down, then the character filter, then inserts at
// the caret within the maximum length.
class FakeField : public FieldPort {
 public:
  explicit FakeField(NumericFieldSpec spec) : behaviour_(*this, spec) {}

  std::string text() const override { return text_; }
  void setText(std::string_view text) override {
    if (text == text_) return;
    text_ = std::string(text);
    caret_ = text_.size();
    ++changeEvents_;
    if (++depth_ > 8) throw std::logic_error("the change event keeps raising itself");
    behaviour_.textChanged();
    --depth_;
  }
  void setCaretPosition(std::size_t position) override { caret_ = position; }

  void placeCaret(std::size_t position) {
    caret_ = position < text_.size() ? position : text_.size();
  }
  void press(NumericField::Key key) { behaviour_.keyDown(key); }
  void type(char character) {
    behaviour_.keyDown(character == '\b' ? NumericField::Key::Backspace : NumericField::Key::Other);
    if (behaviour_.characterTyped(static_cast<unsigned char>(character)) == 0) return;
    if (behaviour_.room(text_.size(), 0) == 0) return;
    std::string changed = text_;
    changed.insert(caret_, 1, character);
    setText(changed);
  }
  void type(std::string_view keys) {
    for (char c : keys) type(c);
  }
  // Pasting over `selected` characters from the caret (or at the caret): the field takes the
  // whole text or nothing. False when refused.
  bool paste(std::string_view pasted, std::size_t selected = 0) {
    const auto accepted = behaviour_.paste(text_, caret_, selected, pasted);
    if (!accepted) return false;
    setText(accepted->text);
    if (!behaviour_.reformats()) caret_ = accepted->caret;
    return true;
  }

  std::size_t caret() const { return caret_; }
  int changeEvents() const { return changeEvents_; }
  NumericField& behaviour() { return behaviour_; }

 private:
  NumericField behaviour_;
  std::string text_;
  std::size_t caret_ = 0;
  int changeEvents_ = 0;
  int depth_ = 0;
};

}  // namespace tavimo::testing
