#include "arithmetic/money.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/money_literal.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;

constexpr Money kLargest = "922,337,203,685,477.5807"_yen;
constexpr Money kLowest = "-922,337,203,685,477.5808"_yen;

struct TextToMoneyRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TextToMoneyRow& row) {
    return os << row.name;
  }
  std::string text;
  std::optional<Money> money;
};

class MoneyFromText : public ::testing::TestWithParam<TextToMoneyRow> {};

TEST_P(MoneyFromText, RoundsTheExactDecimalToFourPlacesTiesToEven) {
  const auto& row = GetParam();
  EXPECT_EQ(moneyFromText(row.text), row.money) << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyFromText,
    ::testing::Values(TextToMoneyRow{"GroupedThousands", "100,000", "100,000"_yen},
                      TextToMoneyRow{"CommaAnywhereBeforePoint", "1,2345", "12,345"_yen},
                      TextToMoneyRow{"ThreeDecimals", "12.345", "12.345"_yen},
                      TextToMoneyRow{"BlanksAround", " \t42 ", "42"_yen},
                      TextToMoneyRow{"LeadingZeros", "0012", "12"_yen},
                      TextToMoneyRow{"OnlyFraction", ".5", "0.5"_yen},
                      TextToMoneyRow{"TrailingPoint", "5.", "5"_yen},
                      TextToMoneyRow{"BelowHalfRoundsToZero", ".00001", "0"_yen},
                      TextToMoneyRow{"TieToEvenDown", ".00005", "0"_yen},
                      TextToMoneyRow{"TieToEvenUp", ".00015", "0.0002"_yen},
                      TextToMoneyRow{"TieToEvenStaysEven", ".00025", "0.0002"_yen},
                      TextToMoneyRow{"JustAboveTieRoundsUp", ".000250000001", "0.0003"_yen},
                      TextToMoneyRow{"TieJudgedOnDecimalNotBinary", "3.33335", "3.3334"_yen},
                      TextToMoneyRow{"LargestValue", "922,337,203,685,477.5807", kLargest},
                      TextToMoneyRow{"RoundingPastLargestValue", "922337203685477.58075",
                                     std::nullopt},
                      TextToMoneyRow{"AboveLargestValue", "922337203685477.5808", std::nullopt},
                      TextToMoneyRow{"ManyDigits", "123456789012345678901234567890", std::nullopt},
                      TextToMoneyRow{"Empty", "", std::nullopt},
                      TextToMoneyRow{"BlanksOnly", "  ", std::nullopt},
                      TextToMoneyRow{"LonePoint", ".", std::nullopt},
                      TextToMoneyRow{"TwoPoints", "1.2.3", std::nullopt},
                      TextToMoneyRow{"CommaAfterPoint", "1.2,3", std::nullopt},
                      TextToMoneyRow{"CommaOnly", ",", std::nullopt},
                      TextToMoneyRow{"MinusSign", "-1", std::nullopt},
                      TextToMoneyRow{"PlusSign", "+1", std::nullopt},
                      TextToMoneyRow{"Exponent", "1e3", std::nullopt},
                      TextToMoneyRow{"FullWidthDigit", "\xEF\xBC\x91", std::nullopt},
                      TextToMoneyRow{"BlankInside", "1 2", std::nullopt}),
    testing::RowName());

struct TextToWholeRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TextToWholeRow& row) {
    return os << row.name;
  }
  std::string text;
  std::optional<std::int32_t> value;
};

class WholeNumberFromText : public ::testing::TestWithParam<TextToWholeRow> {};

TEST_P(WholeNumberFromText, RoundsToAWholeNumberTiesToEven) {
  const auto& row = GetParam();
  EXPECT_EQ(wholeNumberFromText(row.text), row.value) << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumberFromText,
    ::testing::Values(TextToWholeRow{"Digits", "84", 84}, TextToWholeRow{"LeadingZero", "07", 7},
                      TextToWholeRow{"HalfToEvenDown", "2.5", 2},
                      TextToWholeRow{"HalfToEvenUp", "3.5", 4},
                      TextToWholeRow{"HalfToEvenZero", "0.5", 0},
                      TextToWholeRow{"AboveHalf", "2.500001", 3},
                      TextToWholeRow{"LargestInt32", "2147483647", 2'147'483'647},
                      TextToWholeRow{"PastInt32", "2147483648", std::nullopt},
                      TextToWholeRow{"RoundsPastInt32", "2147483647.6", std::nullopt},
                      TextToWholeRow{"NotANumber", "..", std::nullopt}),
    testing::RowName());

TEST(DoubleFromText, GivesTheNearestDouble) {
  EXPECT_EQ(doubleFromText(".00001"), 0.00001);
  EXPECT_EQ(doubleFromText("0.1"), 0.1);
  EXPECT_EQ(doubleFromText("50.01"), 50.01);
  EXPECT_EQ(doubleFromText("1,234.5"), 1234.5);
  EXPECT_EQ(doubleFromText("3.14159265358979323846264338327950288"), 3.141592653589793);
  // Halfway between 1 and the next double, decided by the digits far past 17 places.
  EXPECT_EQ(doubleFromText("1.00000000000000011102230246251565404236316680908203125"), 1.0);
  EXPECT_EQ(doubleFromText("1.00000000000000011102230246251565404236316680908203126"),
            std::nextafter(1.0, 2.0));
}

TEST(DoubleFromText, UnderflowIsZeroAndOverflowFails) {
  EXPECT_EQ(doubleFromText("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(doubleFromText("1" + std::string(400, '0')), std::nullopt);
  EXPECT_EQ(doubleFromText(".."), std::nullopt);
  EXPECT_EQ(doubleFromText("."), std::nullopt);
}

struct DoubleToMoneyRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const DoubleToMoneyRow& row) {
    return os << row.name;
  }
  double value;
  Money money;
};

class MoneyFromDouble : public ::testing::TestWithParam<DoubleToMoneyRow> {};

TEST_P(MoneyFromDouble, RoundsTheBinaryProductTiesToEven) {
  EXPECT_EQ(moneyFromDouble(GetParam().value), GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyFromDouble,
                         ::testing::Values(DoubleToMoneyRow{"Exact", 2.5, "2.5"_yen},
                                           DoubleToMoneyRow{"TieDownToEven", 0.03125, "0.0312"_yen},
                                           DoubleToMoneyRow{"TieUpToEven", 0.09375, "0.0938"_yen},
                                           DoubleToMoneyRow{"NegativeTie", -0.03125, "-0.0312"_yen},
                                           DoubleToMoneyRow{"Tiny", 0.00001, "0"_yen},
                                           DoubleToMoneyRow{"Interest", 22'609.8675,
                                                            "22,609.8675"_yen}),
                         testing::RowName());

TEST(MoneyFromDouble, ThrowsOutsideTheRange) {
  EXPECT_THROW(moneyFromDouble(1e15), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(-1e15), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
  EXPECT_EQ(moneyFromDouble(9e14), "900,000,000,000,000"_yen);
}

TEST(DoubleFromMoney, DividesTheStoredCount) {
  EXPECT_EQ(doubleFromMoney(Money::fromRaw(35'000)), 3.5);
  EXPECT_EQ(doubleFromMoney(Money::fromRaw(1)), 0.0001);
  EXPECT_EQ(doubleFromMoney(Money::fromRaw(-12'345)), -1.2345);
}

TEST(MoneyArithmetic, IsExactWithinTheRange) {
  EXPECT_EQ(moneyFromInteger(84) + moneyFromInteger(1), moneyFromInteger(85));
  EXPECT_EQ(moneyFromInteger(85) * moneyFromInteger(84), moneyFromInteger(7'140));
  EXPECT_EQ(moneyFromInteger(7) * 12, moneyFromInteger(84));
  EXPECT_EQ(moneyFromInteger(-2'147'483'647 - 1), "-2,147,483,648"_yen);
  EXPECT_EQ(kLargest + Money(), kLargest);
  EXPECT_EQ("161,636.4799"_yen - "160,485"_yen, "1,151.4799"_yen);
  EXPECT_EQ("12"_yen - "12.0001"_yen, "-0.0001"_yen);
  EXPECT_LT(moneyFromInteger(11), moneyFromInteger(12));
  EXPECT_GT(Money::fromRaw(1), Money());
}

TEST(MoneyArithmetic, ThrowsOnOverflowInsteadOfWrapping) {
  const Money max = kLargest;
  const Money min = kLowest;
  EXPECT_THROW(max + Money::fromRaw(1), std::overflow_error);
  EXPECT_THROW(min - Money::fromRaw(1), std::overflow_error);
  EXPECT_THROW(max - Money::fromRaw(-1), std::overflow_error);
  EXPECT_THROW(min + Money::fromRaw(-1), std::overflow_error);
  EXPECT_THROW(max * moneyFromInteger(2), std::overflow_error);
  EXPECT_THROW(min * Money::fromRaw(-10'000), std::overflow_error);
  EXPECT_THROW(max * 2, std::overflow_error);
  EXPECT_THROW(min * -1, std::overflow_error);
}

TEST(FloorOf, CutsDownToWholeNumbers) {
  EXPECT_EQ(floorOf(22'609.8675), 22'609.0);
  EXPECT_EQ(floorOf(650.0), 650.0);
  EXPECT_EQ(floorOf(0.9999999999), 0.0);
}

struct WholeRoundingRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const WholeRoundingRow& row) {
    return os << row.name;
  }
  Money value;
  std::int64_t whole;
};

class RoundToWhole : public ::testing::TestWithParam<WholeRoundingRow> {};

TEST_P(RoundToWhole, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(roundToWholeHalfAwayFromZero(GetParam().value), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundToWhole,
    ::testing::Values(WholeRoundingRow{"Whole", "120,650"_yen, 120'650},
                      WholeRoundingRow{"JustBelowHalfGoesDown", "161,636.4799"_yen, 161'636},
                      WholeRoundingRow{"HalfGoesUp", "15.5"_yen, 16},
                      WholeRoundingRow{"HalfOnAnEvenGoesUpToo", "14.5"_yen, 15},
                      WholeRoundingRow{"AboveHalfGoesUp", "453,462.7125"_yen, 453'463},
                      WholeRoundingRow{"JustBelowHalfAYen", "0.4999"_yen, 0},
                      WholeRoundingRow{"HalfAYen", "0.5"_yen, 1},
                      WholeRoundingRow{"NegativeHalfGoesDown", "-1.5"_yen, -2},
                      WholeRoundingRow{"NegativeJustAboveHalf", "-0.4999"_yen, 0},
                      WholeRoundingRow{"LargestLeavesMoneysRange", kLargest, 922'337'203'685'478},
                      WholeRoundingRow{"Lowest", kLowest, -922'337'203'685'478}),
    testing::RowName());

TEST(MoneyFromWholeNumber, IsExactAndThrowsOutsideTheRange) {
  EXPECT_EQ(moneyFromWholeNumber(1'939'584), "1,939,584"_yen);
  EXPECT_EQ(moneyFromWholeNumber(-922'337'203'685'477), "-922,337,203,685,477"_yen);
  EXPECT_THROW(moneyFromWholeNumber(922'337'203'685'478), std::overflow_error);
  EXPECT_THROW(moneyFromWholeNumber(-922'337'203'685'478), std::overflow_error);
}

struct MoneyTextRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const MoneyTextRow& row) {
    return os << row.name;
  }
  Money value;
  std::string text;
};

class TextFromMoney : public ::testing::TestWithParam<MoneyTextRow> {};

TEST_P(TextFromMoney, WritesTheExactDecimal) {
  EXPECT_EQ(textFromMoney(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFromMoney,
    ::testing::Values(MoneyTextRow{"FourDecimals", "161,636.4799"_yen, "161636.4799"},
                      MoneyTextRow{"Whole", "120,650"_yen, "120650"},
                      MoneyTextRow{"TrailingZerosLeftOut", "15.5"_yen, "15.5"},
                      MoneyTextRow{"ZerosInsideTheFraction", "1,000,007.0025"_yen, "1000007.0025"},
                      MoneyTextRow{"Zero", Money(), "0"},
                      MoneyTextRow{"SmallestStep", "0.0001"_yen, "0.0001"},
                      MoneyTextRow{"NegativeBelowOne", "-0.0312"_yen, "-0.0312"},
                      MoneyTextRow{"Largest", kLargest, "922337203685477.5807"},
                      MoneyTextRow{"Lowest", kLowest, "-922337203685477.5808"}),
    testing::RowName());

// A stream whose locale groups digits and writes a decimal comma.
class GroupingPunctuation : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(MoneyPrinting, StreamsItsDecimalTextWhateverTheStreamsLocale) {
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new GroupingPunctuation));
  out << 1234567 << ' ' << "161,636.4799"_yen;
  EXPECT_EQ(out.str(), "1.234.567 161636.4799");
}

TEST(MoneyPrinting, ShowsTheAmountInATestFailure) {
  EXPECT_EQ(::testing::PrintToString("161,636.4799"_yen), "161636.4799");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ("161,636.4799"_yen, "161,636"_yen), "161636.4799");
}

}  // namespace
}  // namespace tavimo
