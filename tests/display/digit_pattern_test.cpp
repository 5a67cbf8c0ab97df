#include "display/digit_pattern.h"

#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

constexpr std::string_view kYear = "#";
constexpr std::string_view kMonth = "##";
constexpr std::string_view kMoney = "#,###,###,###";
constexpr std::string_view kResult = "###,###,###,###,###";

struct TextRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TextRow& row) { return os << row.name; }
  std::string text;
  std::string_view pattern;
  std::string shown;
};

class FormatText : public ::testing::TestWithParam<TextRow> {};

TEST_P(FormatText, ShowsTheWholeNumber) {
  const auto& row = GetParam();
  EXPECT_EQ(formatDigitPattern(row.text, row.pattern), row.shown) << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatText,
    ::testing::Values(TextRow{"LeadingZerosVanish", "0012", kMonth, "12"},
                      TextRow{"ZeroShowsNothing", "0", kYear, ""},
                      TextRow{"ZerosShowNothing", "000", kMoney, ""},
                      TextRow{"LeadingZeroBeforeDigit", "07", kYear, "7"},
                      TextRow{"EveryDigitShown", "12345", kYear, "12345"},
                      TextRow{"CommasRegrouped", "1,2345", kMoney, "12,345"},
                      TextRow{"SixDigits", "123456", kMoney, "123,456"},
                      TextRow{"ThreeDigitsNoComma", "123", kMoney, "123"},
                      TextRow{"EightDigits", "12345678", kResult, "12,345,678"},
                      TextRow{"LongerThanThePattern", "1234567890123456789012", kMoney,
                              "1,234,567,890,123,456,789,012"},
                      TextRow{"EmptyStaysEmpty", "", kResult, ""},
                      TextRow{"BlanksIgnored", " 42 ", kMonth, "42"},
                      TextRow{"HalfRoundsAwayFromZero", "15.5", kMonth, "16"},
                      TextRow{"BelowHalfRoundsDown", "161,636.4799", kResult, "161,636"},
                      TextRow{"HalfCarriesIntoNewDigit", "999.5", kMoney, "1,000"},
                      TextRow{"FractionOnlyRoundsUp", ".5", kYear, "1"},
                      TextRow{"FractionOnlyRoundsDown", ".49", kYear, ""},
                      TextRow{"PastedJunkKeepsItsDigits", "12ab34", kMoney, "1,234"},
                      TextRow{"PastedTwoPointsKeepDigits", "1..5", kMonth, "15"},
                      TextRow{"PastedNoDigits", "abc", kMoney, ""},
                      TextRow{"PastedSignKeepsDigits", "-007", kMoney, "7"}),
    testing::RowName());

struct MoneyRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const MoneyRow& row) { return os << row.name; }
  std::int64_t raw;
  std::string shown;
};

class FormatMoney : public ::testing::TestWithParam<MoneyRow> {};

TEST_P(FormatMoney, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(formatDigitPattern(Money::fromRaw(GetParam().raw), kResult), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatMoney,
    ::testing::Values(
        MoneyRow{"LargestTarget", 232'750'000'000, "23,275,000"},
        MoneyRow{"WorstCaseInstallment", 19'395'840'000, "1,939,584"},
        MoneyRow{"HalfUp", 155'000, "16"}, MoneyRow{"JustBelowHalf", 1'616'364'799, "161,636"},
        MoneyRow{"AboveHalf", 4'534'627'125, "453,463"}, MoneyRow{"Zero", 0, ""},
        MoneyRow{"BelowHalfAYen", 4'999, ""}, MoneyRow{"HalfAYen", 5'000, "1"},
        MoneyRow{"NegativeHalf", -15'000, "-2"},
        MoneyRow{"Largest", std::numeric_limits<std::int64_t>::max(), "922,337,203,685,478"},
        MoneyRow{"Lowest", std::numeric_limits<std::int64_t>::min(), "-922,337,203,685,478"}),
    testing::RowName());

TEST(FormatDigitPattern, OnlyACommaInThePatternDecidesGrouping) {
  for (const std::string text : {"1", "1234", "12345678901"}) {
    EXPECT_EQ(formatDigitPattern(text, kYear), formatDigitPattern(text, kMonth));
    EXPECT_EQ(formatDigitPattern(text, kMoney), formatDigitPattern(text, kResult));
  }
  EXPECT_EQ(formatDigitPattern(std::string("1234"), kMonth), "1234");
  EXPECT_EQ(formatDigitPattern(moneyFromInteger(1234), kMonth), "1234");
}

}  // namespace
}  // namespace tavimo
