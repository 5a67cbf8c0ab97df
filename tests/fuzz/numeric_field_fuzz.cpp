// A numeric field driven by any sequence of typed characters, key presses, caret moves, pastes
// and text set by other means: a pattern field always holds a clean formatted number or nothing,
// a rate field only digits and points, and typing never passes the maximum length.
#include <algorithm>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "display/digit_pattern.h"
#include "fuzz_support.h"
#include "support/fake_field.h"

using namespace tavimo;

namespace {

constexpr NumericFieldSpec kSpecs[] = {
    {"#", false, 2},
    {"##", false, 2},
    {"#,###,###,###", false, 7},
    {"###,###,###,###,###", false, 10},
    {"", true, 6},
};

void checkHolds(const testing::FakeField& field, const NumericFieldSpec& spec) {
  const std::string text = field.text();
  if (spec.pattern.empty()) {
    for (char c : text)
      fuzz::check((c >= '0' && c <= '9') || c == '.', "rate field holds junk", text);
    return;
  }
  const bool grouped = spec.pattern.find(',') != std::string_view::npos;
  fuzz::check(fuzz::isCleanNumber(text, grouped), "field holds an unformatted text", text);
}

std::size_t digitCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += c >= '0' && c <= '9';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const NumericFieldSpec& spec = kSpecs[in.ConsumeIntegral<std::uint8_t>() % std::size(kSpecs)];
  testing::FakeField field(spec);
  bool onlyTyped = true;  // nothing but typing has put text in since the field was last empty

  while (in.remaining_bytes() > 0) {
    const std::uint8_t op = in.ConsumeIntegral<std::uint8_t>();
    switch (op % 6) {
      case 0:
      case 1:
        field.type(static_cast<char>(in.ConsumeIntegral<std::uint8_t>()));
        break;
      case 2:
        field.press(in.ConsumeBool() ? NumericField::kDeleteKey : NumericField::kBackspaceKey);
        break;
      case 3:
        field.placeCaret(in.ConsumeIntegral<std::uint8_t>() % 16);
        break;
      case 4: {
        const std::string pasted = in.ConsumeRandomLengthString();
        const std::string before = field.text();
        field.paste(pasted);
        onlyTyped = false;
        // A paste fills at most the room typing would have left.
        const auto measure = [&](const std::string& text) {
          return spec.pattern.empty() ? text.size() : digitCount(text);
        };
        fuzz::check(measure(field.text()) <= std::max(measure(before), spec.maxLength),
                    "a paste passed the typing limit", pasted);
        break;
      }
      case 5:
        field.setText(in.ConsumeRandomLengthString());  // an assistive tool, an input method
        onlyTyped = false;
        break;
    }
    if (field.text().empty()) onlyTyped = true;
    checkHolds(field, spec);
    if (onlyTyped) {
      fuzz::check(field.text().size() <= spec.maxLength, "typing passed the maximum length",
                  field.text());
    }
  }
  return 0;
}
