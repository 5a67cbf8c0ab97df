#include "display/numeric_field.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/calculator_window_model.h"
#include "support/fake_field.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using testing::FakeField;

using calculator::FieldRole;

constexpr NumericFieldSpec spec(PlanKind tab, FieldRole role) {
  return calculator::field(tab, role).behaviour;
}
constexpr NumericFieldSpec kMoneySpec = spec(PlanKind::FixedInstallment, FieldRole::Amount);
constexpr NumericFieldSpec kYearSpec = spec(PlanKind::FixedInstallment, FieldRole::Years);
constexpr NumericFieldSpec kMonthSpec = spec(PlanKind::FixedInstallment, FieldRole::Months);
constexpr NumericFieldSpec kRateSpec = spec(PlanKind::FixedInstallment, FieldRole::Rate);
constexpr NumericFieldSpec kTargetSpec = spec(PlanKind::Target, FieldRole::Amount);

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
  field.press(NumericField::Key::Delete);
  EXPECT_EQ(field.text(), "");

  FakeField rate(kRateSpec);
  rate.type("1.5");
  rate.press(NumericField::Key::Backspace);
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
  EXPECT_EQ(field.text(), "123,456") << "six digits fill the installment";
  EXPECT_EQ(field.behaviour().room(7, 0), 0u);
  EXPECT_EQ(field.behaviour().room(7, 3), 3u) << "typing over a selection replaces it";
  EXPECT_EQ(field.behaviour().room(3, 5), 7u);

  FakeField target(kTargetSpec);
  target.type("1234567890");
  EXPECT_EQ(target.text(), "12,345,678") << "eight digits fill the target amount";
  FakeField year(kYearSpec);
  year.type("123");
  EXPECT_EQ(year.text(), "12");
  FakeField rate(kRateSpec);
  rate.type("12.3456");
  EXPECT_EQ(rate.text(), "12.345");
}

TEST(NumericField, KnowsHowManyDigitsTypingCanReach) {
  EXPECT_EQ(FakeField(kMoneySpec).behaviour().mostDigits(), 6u);
  EXPECT_EQ(FakeField(kTargetSpec).behaviour().mostDigits(), 8u);
  EXPECT_EQ(FakeField(kMonthSpec).behaviour().mostDigits(), 2u);
  // With room for four characters, '999' takes a fourth digit and regroups to '9,999'.
  FakeField four({"#,###", false, 4});
  four.type("99999");
  EXPECT_EQ(four.text(), "9,999");
  EXPECT_EQ(four.behaviour().mostDigits(), 4u);
}

TEST(NumericField, TypedKeysPassTheCharacterFilter) {
  FakeField money(kMoneySpec);
  FakeField rate(kRateSpec);
  EXPECT_EQ(money.behaviour().filterInsertion("12ab34", 7), "1234");
  EXPECT_EQ(money.behaviour().filterInsertion("1.5", 7), "15");
  EXPECT_EQ(rate.behaviour().filterInsertion("1a.5", 6), "1.5");
  EXPECT_EQ(money.behaviour().filterInsertion("9876543210", 3), "987");
  EXPECT_EQ(money.behaviour().filterInsertion("5", 0), "");
}

struct PasteRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const PasteRow& row) { return os << row.name; }
  NumericFieldSpec spec;
  std::string before;  // typed first
  std::size_t caret;   // where the paste goes
  std::size_t selected;
  std::string pasted;
  std::optional<std::string> shown;  // nothing: refused, the field unchanged
};

class Paste : public ::testing::TestWithParam<PasteRow> {};

TEST_P(Paste, TakesTheWholeNumberOrNothing) {
  const PasteRow& row = GetParam();
  FakeField field(row.spec);
  field.type(row.before);
  field.placeCaret(row.caret);
  const std::string before = field.text();
  const bool taken = field.paste(row.pasted, row.selected);
  EXPECT_EQ(taken, row.shown.has_value());
  EXPECT_EQ(field.text(), row.shown.value_or(before)) << "a refused paste changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Paste,
    ::testing::Values(
        PasteRow{"DigitsAsIfTyped", kMoneySpec, "", 0, 0, "12345", "12,345"},
        PasteRow{"GroupedNumber", kMoneySpec, "", 0, 0, "1,234", "1,234"},
        PasteRow{"AtTheCaretThenRegrouped", kMoneySpec, "1234", 5, 0, "5", "12,345"},
        PasteRow{"InTheMiddle", kMoneySpec, "1234", 2, 0, "9", "19,234"},
        PasteRow{"OverTheSelection", kMoneySpec, "12345", 0, 2, "9", "9,345"},
        PasteRow{"BlanksAndNewlineTrimmed", kMoneySpec, "", 0, 0, " \t12\r\n", "12"},
        PasteRow{"FullWidthDigits", kMoneySpec, "", 0, 0, "１２，３４５", "12,345"},
        PasteRow{"LeadingYenSign", kMoneySpec, "", 0, 0, "¥1,000", "1,000"},
        PasteRow{"LeadingFullWidthYenSign", kMoneySpec, "", 0, 0, "￥500", "500"},
        PasteRow{"TrailingYen", kMoneySpec, "", 0, 0, "30,000円", "30,000"},
        PasteRow{"LeadingZerosCostNoRoom", kMonthSpec, "", 0, 0, "0012", "12"},
        PasteRow{"SixDigitsFill", kMoneySpec, "", 0, 0, "999999", "999,999"},
        PasteRow{"EightDigitsFillTheTarget", kTargetSpec, "", 0, 0, "23275000", "23,275,000"},
        PasteRow{"RateWithPoint", kRateSpec, "", 0, 0, "1.25", "1.25"},
        PasteRow{"RateFullWidthPoint", kRateSpec, "", 0, 0, "３．５", "3.5"},
        PasteRow{"PointAfterTypedDigit", kRateSpec, "2", 1, 0, ".5", "2.5"},
        PasteRow{"DecimalsInAYenField", kMoneySpec, "", 0, 0, "1000.50", std::nullopt},
        PasteRow{"MinusSign", kMoneySpec, "", 0, 0, "-5", std::nullopt},
        PasteRow{"MinusInARate", kRateSpec, "", 0, 0, "-5", std::nullopt},
        PasteRow{"Exponent", kRateSpec, "", 0, 0, "1e5", std::nullopt},
        PasteRow{"LettersAmongDigits", kMoneySpec, "", 0, 0, "12ab34", std::nullopt},
        PasteRow{"SevenDigitsOverflowTheInstallment", kMoneySpec, "", 0, 0, "1234567",
                 std::nullopt},
        PasteRow{"TooLongForTheTarget", kTargetSpec, "", 0, 0, "1234567890", std::nullopt},
        PasteRow{"MakesTheFieldTooLong", kMoneySpec, "12345", 5, 0, "67", std::nullopt},
        PasteRow{"ThreeYearDigits", kYearSpec, "", 0, 0, "123", std::nullopt},
        PasteRow{"RateTooLong", kRateSpec, "", 0, 0, "12.3456", std::nullopt},
        PasteRow{"SecondPointInARate", kRateSpec, "1.5", 3, 0, ".5", std::nullopt},
        PasteRow{"PointInAYearField", kYearSpec, "", 0, 0, "1.", std::nullopt},
        PasteRow{"LonePointInARate", kRateSpec, "", 0, 0, ".", std::nullopt},
        PasteRow{"NothingButBlanks", kMoneySpec, "", 0, 0, "  ", std::nullopt},
        PasteRow{"YenAlone", kMoneySpec, "", 0, 0, "円", std::nullopt},
        PasteRow{"TwoYenSigns", kMoneySpec, "", 0, 0, "¥¥5", std::nullopt},
        PasteRow{"Empty", kMoneySpec, "12", 2, 0, "", std::nullopt},
        PasteRow{"RateWithPercentSign", kRateSpec, "", 0, 0, "0.45%", "0.45"},
        PasteRow{"RateWithFullWidthPercentSign", kRateSpec, "", 0, 0, "0.45％", "0.45"},
        PasteRow{"PercentSignAfterABlank", kRateSpec, "", 0, 0, " 1.5 ％\n", "1.5"},
        PasteRow{"PercentTargetRate", spec(PlanKind::Target, FieldRole::Rate), "", 0, 0, "2%", "2"},
        PasteRow{"TwoPercentSigns", kRateSpec, "", 0, 0, "0.45%%", std::nullopt},
        PasteRow{"LeadingPercentSign", kRateSpec, "", 0, 0, "%0.45", std::nullopt},
        PasteRow{"PercentSignAlone", kRateSpec, "", 0, 0, "％", std::nullopt},
        PasteRow{"PercentMakesTheRateTooLong", kRateSpec, "", 0, 0, "12.3456%", std::nullopt},
        PasteRow{"PercentInAYenField", kMoneySpec, "", 0, 0, "5%", std::nullopt},
        PasteRow{"PercentAndYen", kRateSpec, "", 0, 0, "5円%", std::nullopt},
        PasteRow{"PercentInAMonthField", kMonthSpec, "", 0, 0, "12％", std::nullopt}),
    testing::RowName());

struct RefusalRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const RefusalRow& row) {
    return os << row.name;
  }
  NumericFieldSpec spec;
  std::string before;  // typed first; the paste goes at the end
  std::string pasted;
  std::optional<PasteRefusal> refusal;  // nothing: taken
  std::string message;
};

class PasteRefused : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(PasteRefused, SaysWhyAndWhatTheFieldTakes) {
  const RefusalRow& row = GetParam();
  FakeField field(row.spec);
  field.type(row.before);
  const NumericField& behaviour = field.behaviour();
  const auto refusal = behaviour.pasteRefusal(field.text(), field.text().size(), 0, row.pasted);
  EXPECT_EQ(refusal, row.refusal);
  EXPECT_EQ(field.paste(row.pasted), !row.refusal.has_value())
      << "refused exactly when a reason is given";
  if (refusal) {
    EXPECT_EQ(behaviour.refusalMessage(*refusal), row.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasteRefused,
    ::testing::Values(
        RefusalRow{"Letters", kMoneySpec, "", "12ab", PasteRefusal::NotANumber,
                   "数字以外の文字があるため、貼り付けられません。"
                   "この欄には、数字を6桁まで入力できます。"},
        RefusalRow{"DecimalsInYen", kMoneySpec, "", "1000.50", PasteRefusal::TooManyPoints,
                   "小数点は入力できないため、貼り付けられません。"
                   "この欄には、数字を6桁まで入力できます。"},
        RefusalRow{"SevenDigitInstallment", kMoneySpec, "", "1234567", PasteRefusal::TooLong,
                   "桁数が多すぎるため、貼り付けられません。"
                   "この欄には、数字を6桁まで入力できます。"},
        RefusalRow{"NineDigitTarget", kTargetSpec, "", "123456789", PasteRefusal::TooLong,
                   "桁数が多すぎるため、貼り付けられません。"
                   "この欄には、数字を8桁まで入力できます。"},
        RefusalRow{"ThreeDigitYears", kYearSpec, "", "123", PasteRefusal::TooLong,
                   "桁数が多すぎるため、貼り付けられません。"
                   "この欄には、数字を2桁まで入力できます。"},
        RefusalRow{"SecondPoint", kRateSpec, "1.5", ".5", PasteRefusal::TooManyPoints,
                   "小数点が2つになるため、貼り付けられません。"
                   "この欄には、数字と小数点1つを、6文字まで入力できます。"},
        RefusalRow{"RateTooLong", kRateSpec, "", "12.3456", PasteRefusal::TooLong,
                   "桁数が多すぎるため、貼り付けられません。"
                   "この欄には、数字と小数点1つを、6文字まで入力できます。"},
        RefusalRow{"MinusInARate", kRateSpec, "", "-1", PasteRefusal::NotANumber,
                   "数字以外の文字があるため、貼り付けられません。"
                   "この欄には、数字と小数点1つを、6文字まで入力できます。"},
        RefusalRow{"OnlyBlanks", kRateSpec, "", " \t", PasteRefusal::NoNumber,
                   "貼り付ける数字がありません。"
                   "この欄には、数字と小数点1つを、6文字まで入力できます。"},
        RefusalRow{"YenSignAlone", kMoneySpec, "", "¥", PasteRefusal::NoNumber,
                   "貼り付ける数字がありません。この欄には、数字を6桁まで入力できます。"},
        RefusalRow{"PercentInAYenField", kMoneySpec, "", "5%", PasteRefusal::NotANumber,
                   "数字以外の文字があるため、貼り付けられません。"
                   "この欄には、数字を6桁まで入力できます。"},
        RefusalRow{"PercentTaken", kRateSpec, "", "0.45%", std::nullopt, ""}),
    testing::RowName());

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
