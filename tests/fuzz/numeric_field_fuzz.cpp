// The real entry field (the Qt line edit with the numeric-field behaviour, offscreen) driven by
// any sequence of typed characters, Delete and Backspace, caret moves and selections, pastes and
// text set by other means. After every step the field's text is compared with what the fuzzer
// itself says it must be:
// - a digit (or, in a rate field, a point) typed where typing has room appears where it was
//   typed, the field then regrouped; any other key, or a key with no room, changes nothing;
// - Delete and Backspace leave the field empty;
// - a paste is taken whole or refused: refused, the field is as it was and says so; taken, the
//   field's digits (and points) are the old ones with the pasted ones at the caret; a paste with
//   a letter or a sign is refused, and one of plain digits that typing could have reached is
//   taken; a rate field also takes plain digits followed by one percent sign ('%' or '％'), and
//   no field takes a percent sign anywhere else;
// - whatever happened, the field holds what typing could have left there.
#include <QApplication>
#include <QKeyEvent>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "display/calculator_window_model.h"
#include "fuzz_support.h"
#include "ui/widgets/numeric_line_edit.h"

using namespace tavimo;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits and points of a text in order, full-width digits and point read as ASCII.
std::string essence(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (isDigit(text[i]) || text[i] == '.') {
      kept.push_back(text[i]);
    } else if (byte == 0xEF && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      const auto third = static_cast<unsigned char>(text[i + 2]);
      if (third >= 0x90 && third <= 0x99) kept.push_back(static_cast<char>('0' + third - 0x90));
      if (third == 0x8E) kept.push_back('.');
    }
  }
  return kept;
}

std::string withoutLeadingZeros(std::string digits) {
  digits.erase(0, digits.find_first_not_of('0') == std::string::npos
                      ? digits.size()
                      : digits.find_first_not_of('0'));
  return digits;
}

std::string grouped(const std::string& digits, bool comma) {
  std::string shown;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (comma && i != 0 && (digits.size() - i) % 3 == 0) shown.push_back(',');
    shown.push_back(digits[i]);
  }
  return shown;
}

bool hasComma(const NumericFieldSpec& spec) {
  return spec.pattern.find(',') != std::string_view::npos;
}

// What a field with a pattern shows for a text of digits and commas; a rate field shows the text.
std::string shownFor(const std::string& raw, const NumericFieldSpec& spec) {
  if (spec.pattern.empty()) return raw;
  return grouped(withoutLeadingZeros(essence(raw)), hasComma(spec));
}

// The most digits typing reaches without selecting a group comma: a digit can be typed while
// the text shown for the digits so far, commas included, is shorter than the typing limit.
std::size_t reachableDigits(const NumericFieldSpec& spec) {
  std::size_t digits = 0;
  while (grouped(std::string(digits, '1'), hasComma(spec)).size() < spec.maxLength) ++digits;
  return digits;
}

// Digits and points in a rate field; a grouped number without leading zeros elsewhere.
bool cleaned(const std::string& text, const NumericFieldSpec& spec) {
  for (char c : text) {
    if (!isDigit(c) && c != (spec.pattern.empty() ? '.' : ',')) return false;
  }
  return spec.pattern.empty() || text == shownFor(text, spec);
}

// Every key is judged on the text before it is regrouped, which never passes the typing limit:
// so no more digits than that (typing a digit over a selected group comma can reach it).
bool couldBeTyped(const std::string& text, const NumericFieldSpec& spec) {
  if (!cleaned(text, spec)) return false;
  return spec.pattern.empty() ? text.size() <= spec.maxLength
                              : essence(text).size() <= spec.maxLength;
}

const char* const kTyped[] = {"0",       "1", "2", "3", "4", "5", "6",
                              "7",       "8", "9", "0", "5", "9", ".",
                              ",",       "-", "+", "e", "a", " ", "\xEF\xBC\x91",
                              "\xC2\xA5"};
const char* const kPastePieces[] = {"0",
                                    "1",
                                    "23",
                                    "456",
                                    "7890",
                                    "00",
                                    ".",
                                    ",",
                                    " ",
                                    "\n",
                                    "\t",
                                    "-",
                                    "e",
                                    "x",
                                    "..",
                                    "\xEF\xBC\x95",
                                    "\xEF\xBC\x8E",
                                    "\xC2\xA5",
                                    "\xEF\xBF\xA5",
                                    "\xE5\x86\x86",
                                    "%",
                                    "\xEF\xBC\x85"};

constexpr std::string_view kFullWidthPercent = "\xEF\xBC\x85";

// How many percent signs a text holds, and whether one is the last thing in it once the blanks
// at its ends are set aside.
int percentSigns(std::string_view text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%') ++count;
    if (text.substr(at).starts_with(kFullWidthPercent)) ++count;
  }
  return count;
}
bool endsInPercent(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  if (last == std::string_view::npos) return false;
  text = text.substr(0, last + 1);
  return text.ends_with('%') || text.ends_with(kFullWidthPercent);
}

struct Field {
  const NumericFieldSpec& spec;
  bool rate;
  NumericLineEdit& edit;
  int refusals = 0;

  std::string text() const { return edit.text().toStdString(); }
  // Where typing or a paste goes, and how much of the text it replaces.
  std::pair<std::size_t, std::size_t> target() const {
    if (edit.hasSelectedText()) {
      return {static_cast<std::size_t>(edit.selectionStart()),
              static_cast<std::size_t>(edit.selectedText().size())};
    }
    return {static_cast<std::size_t>(edit.cursorPosition()), 0};
  }
};

void press(NumericLineEdit& edit, Qt::Key key, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&edit, &down);
  QApplication::sendEvent(&edit, &up);
}

void type(Field& field, const std::string& typed) {
  const std::string before = field.text();
  const auto [start, replaced] = field.target();
  const bool accepted =
      (typed.size() == 1 && isDigit(typed[0])) || (typed == "." && field.spec.acceptsPoint);
  const bool room = before.size() - replaced < field.spec.maxLength;
  press(field.edit, Qt::Key_unknown,
        QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
  const std::string expected =
      accepted && room
          ? shownFor(before.substr(0, start) + typed + before.substr(start + replaced), field.spec)
          : before;
  fuzz::check(field.text() == expected, "typing gave the wrong text", before + " + " + typed);
}

void paste(Field& field, const std::string& pasted) {
  const std::string before = field.text();
  const auto [start, replaced] = field.target();
  const int refusalsBefore = field.refusals;
  field.edit.pasteText(QString::fromUtf8(pasted.data(), static_cast<qsizetype>(pasted.size())));
  const bool refused = field.refusals != refusalsBefore;
  const std::string after = field.text();
  const std::string detail = before + " <- " + pasted;

  const bool hasJunk = pasted.find_first_of("-+eEaxXZ") != std::string::npos;
  const std::string prefix = before.substr(0, start);
  const std::string suffix = before.substr(start + replaced);
  const std::string wanted = essence(prefix) + essence(pasted) + essence(suffix);
  if (refused) {
    fuzz::check(after == before, "a refused paste changed the field", detail);
  } else {
    fuzz::check(!hasJunk, "a paste with a letter or a sign was taken", detail);
    const int percents = percentSigns(pasted);
    if (!field.rate) fuzz::check(percents == 0, "a percent sign was taken outside a rate", detail);
    fuzz::check(percents == 0 || (percents == 1 && endsInPercent(pasted)),
                "a percent sign was taken other than once at the end", detail);
    const std::string got = essence(after);
    fuzz::check(field.spec.pattern.empty() ? got == wanted : got == withoutLeadingZeros(wanted),
                "a taken paste did not land at the caret", detail + " -> " + after);
  }

  // Plain digits that typing could have reached are never refused; in a rate field, nor are they
  // with one percent sign after them.
  std::string number = pasted;
  if (field.rate && number.ends_with('%')) {
    number.pop_back();
  } else if (field.rate && number.ends_with(kFullWidthPercent)) {
    number.resize(number.size() - kFullWidthPercent.size());
  }
  const bool plainDigits =
      !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
  if (plainDigits) {
    const bool fits =
        field.spec.pattern.empty()
            ? (prefix + number + suffix).size() <= field.spec.maxLength &&
                  essence(prefix + suffix).find('.') == essence(prefix + suffix).rfind('.')
            : withoutLeadingZeros(wanted).size() <= reachableDigits(field.spec);
    if (fits) fuzz::check(!refused, "plain digits within reach were refused", detail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int arguments = *argc;
  // Never destroyed: at exit it would outlive the Qt globals its destructor still needs.
  static QApplication* application = new QApplication(arguments, *argv);
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const calculator::FieldDefinition& definition =
      calculator::kFields[in.ConsumeIntegralInRange<std::size_t>(0,
                                                                 calculator::kFields.size() - 1)];
  NumericLineEdit edit(definition.behaviour);
  Field field{definition.behaviour, definition.role == calculator::FieldRole::Rate, edit};
  // Text set from outside may hold more digits than typing reaches; until the field is empty
  // again only its shape is certain.
  bool setFromOutside = false;
  QObject::connect(&edit, &NumericLineEdit::refused, [&field] { ++field.refusals; });

  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3:
        type(field, in.PickValueInArray(kTyped));
        break;
      case 4:
        press(edit, in.ConsumeBool() ? Qt::Key_Delete : Qt::Key_Backspace);
        fuzz::check(field.text().empty(), "Delete or Backspace left text", field.text());
        break;
      case 5:
        edit.setCursorPosition(in.ConsumeIntegralInRange(0, 12));
        break;
      case 6: {
        const auto length = static_cast<int>(edit.text().size());
        edit.setSelection(in.ConsumeIntegralInRange(0, length),
                          in.ConsumeIntegralInRange(-length, length));
        break;
      }
      case 7:
      case 8: {
        std::string pasted;
        for (int pieces = in.ConsumeIntegralInRange(0, 4); pieces > 0; --pieces) {
          pasted += in.PickValueInArray(kPastePieces);
        }
        paste(field, pasted);
        break;
      }
      case 9: {
        // Text from another path: an assistive tool writing into the field.
        const std::string text = in.ConsumeRandomLengthString(16);
        edit.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        setFromOutside = true;
        break;
      }
    }
    const std::string text = field.text();
    if (text.empty()) setFromOutside = false;
    if (setFromOutside) {
      fuzz::check(cleaned(text, field.spec), "text from outside was not cleaned", text);
    } else {
      fuzz::check(couldBeTyped(text, field.spec), "the field holds what typing could not", text);
    }
  }
  return 0;
}
