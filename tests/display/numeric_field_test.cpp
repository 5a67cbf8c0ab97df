#include "display/numeric_field.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_field.h"

namespace tavimo {
namespace {

using testing::FakeField;

constexpr NumericFieldSpec kMoneySpec{"#,###,###,###", false, 7};
constexpr NumericFieldSpec kMonthSpec{"##", false, 2};
constexpr NumericFieldSpec kRateSpec{"", true, 6};

TEST(NumericField, GroupsDigitsWhileTheyAreTyped) {
  FakeField field(kMoneySpec);
  std::vector<std::string> shown;
  for (char c : std::string("12345")) {
    field.type(c);
    shown.push_back(field.text());
    EXPECT_EQ(field.caret(), field.text().size());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "12", "123", "1,234", "12,345"}));
}

TEST(NumericField, ReformattingRaisesOneMoreChangeAndStops) {
  FakeField field(kMoneySpec);
  field.type("123");
  const int before = field.changeEvents();
  field.type('4');  // '1234' raises a change, '1,234' one more, the unchanged set none
  EXPECT_EQ(field.changeEvents() - before, 2);
  EXPECT_EQ(field.text(), "1,234");
}

TEST(NumericField, ZeroAloneVanishes) {
  FakeField month(kMonthSpec);
  month.type('0');
  EXPECT_EQ(month.text(), "");
  month.type('0');
  month.type('7');
  EXPECT_EQ(month.text(), "7");
}

TEST(NumericField, DiscardsWhatIsNotADigit) {
  FakeField money(kMoneySpec);
  money.type(
      "a-.\r\x16"
      "5");
  EXPECT_EQ(money.text(), "5");

  FakeField rate(kRateSpec);
  rate.type("1x.5");
  EXPECT_EQ(rate.text(), "1.5");
  rate.type("..");
  EXPECT_EQ(rate.text(), "1.5..") << "rate fields take any number of points and never reformat";
  EXPECT_EQ(rate.behaviour().characterTyped(U'\xFF11'), 0u) << "full-width digit";
}

TEST(NumericField, BackspaceAndDeleteEmptyTheWholeField) {
  FakeField field(kMoneySpec);
  field.type("123456");
  ASSERT_EQ(field.text(), "123,456");
  field.type('\b');
  EXPECT_EQ(field.text(), "");

  field.type("98765");
  field.placeCaret(2);
  field.press(NumericField::kDeleteKey);
  EXPECT_EQ(field.text(), "");

  FakeField rate(kRateSpec);
  rate.type("1.5");
  rate.press(NumericField::kBackspaceKey);
  EXPECT_EQ(rate.text(), "");
}

TEST(NumericField, TypingInsideReformatsWithTheCaretAtTheEnd) {
  FakeField field(kMoneySpec);
  field.type("12345");
  field.placeCaret(2);  // '12|,345'
  field.type('9');
  EXPECT_EQ(field.text(), "129,345");
  EXPECT_EQ(field.caret(), 7u);
}

TEST(NumericField, AFullFieldTakesNoMoreTyping) {
  FakeField field(kMoneySpec);
  field.type("1234567");
  EXPECT_EQ(field.text(), "123,456");
  EXPECT_EQ(field.behaviour().room(7, 0), 0u);
  EXPECT_EQ(field.behaviour().room(7, 3), 3u) << "typing over a selection replaces it";
  EXPECT_EQ(field.behaviour().room(3, 5), 7u);
}

TEST(NumericField, PastedTextPassesTheCharacterFilter) {
  FakeField money(kMoneySpec);
  FakeField rate(kRateSpec);
  EXPECT_EQ(money.behaviour().filterInsertion("12ab34", 7), "1234");
  EXPECT_EQ(money.behaviour().filterInsertion("1.5", 7), "15");
  EXPECT_EQ(rate.behaviour().filterInsertion("1a.5", 6), "1.5");
  EXPECT_EQ(rate.behaviour().filterInsertion("\xEF\xBC\x91"
                                             "2",
                                             6),
            "2")
      << "full-width digit";
  EXPECT_EQ(money.behaviour().filterInsertion("9876543210", 3), "987");
  EXPECT_EQ(money.behaviour().filterInsertion("5", 0), "");
}

TEST(NumericField, TextFromAnyOtherPathEndsUpClean) {
  FakeField money(kMoneySpec);
  money.setText("12ab.5x34");
  EXPECT_EQ(money.text(), "12,534");

  FakeField rate(kRateSpec);
  rate.setText("1a.5-\xEF\xBC\x91");
  EXPECT_EQ(rate.text(), "1.5");
}

}  // namespace
}  // namespace tavimo
