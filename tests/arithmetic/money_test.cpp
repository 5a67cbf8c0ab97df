#include "arithmetic/money.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();

struct TextToMoneyRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TextToMoneyRow& row) {
    return os << row.name;
  }
  std::string text;
  std::optional<std::int64_t> raw;
};

class MoneyFromText : public ::testing::TestWithParam<TextToMoneyRow> {};

TEST_P(MoneyFromText, RoundsTheExactDecimalToFourPlacesTiesToEven) {
  const auto& row = GetParam();
  const auto money = moneyFromText(row.text);
  ASSERT_EQ(money.has_value(), row.raw.has_value()) << row.text;
  if (row.raw) {
    EXPECT_EQ(money->raw(), *row.raw) << row.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyFromText,
    ::testing::Values(
        TextToMoneyRow{"GroupedThousands", "100,000", 1'000'000'000},
        TextToMoneyRow{"CommaAnywhereBeforePoint", "1,2345", 123'450'000},
        TextToMoneyRow{"ThreeDecimals", "12.345", 123'450},
        TextToMoneyRow{"BlanksAround", " \t42 ", 420'000},
        TextToMoneyRow{"LeadingZeros", "0012", 120'000},
        TextToMoneyRow{"OnlyFraction", ".5", 5'000}, TextToMoneyRow{"TrailingPoint", "5.", 50'000},
        TextToMoneyRow{"BelowHalfRoundsToZero", ".00001", 0},
        TextToMoneyRow{"TieToEvenDown", ".00005", 0}, TextToMoneyRow{"TieToEvenUp", ".00015", 2},
        TextToMoneyRow{"TieToEvenStaysEven", ".00025", 2},
        TextToMoneyRow{"JustAboveTieRoundsUp", ".000250000001", 3},
        TextToMoneyRow{"TieJudgedOnDecimalNotBinary", "3.33335", 33'334},
        TextToMoneyRow{"LargestValue", "922,337,203,685,477.5807", kMaxRaw},
        TextToMoneyRow{"RoundingPastLargestValue", "922337203685477.58075", std::nullopt},
        TextToMoneyRow{"AboveLargestValue", "922337203685477.5808", std::nullopt},
        TextToMoneyRow{"ManyDigits", "123456789012345678901234567890", std::nullopt},
        TextToMoneyRow{"Empty", "", std::nullopt}, TextToMoneyRow{"BlanksOnly", "  ", std::nullopt},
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
  std::int64_t raw;
};

class MoneyFromDouble : public ::testing::TestWithParam<DoubleToMoneyRow> {};

TEST_P(MoneyFromDouble, RoundsTheBinaryProductTiesToEven) {
  EXPECT_EQ(moneyFromDouble(GetParam().value).raw(), GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyFromDouble,
                         ::testing::Values(DoubleToMoneyRow{"Exact", 2.5, 25'000},
                                           DoubleToMoneyRow{"TieDownToEven", 0.03125, 312},
                                           DoubleToMoneyRow{"TieUpToEven", 0.09375, 938},
                                           DoubleToMoneyRow{"NegativeTie", -0.03125, -312},
                                           DoubleToMoneyRow{"Tiny", 0.00001, 0},
                                           DoubleToMoneyRow{"Interest", 22'609.8675, 226'098'675}),
                         testing::RowName());

TEST(MoneyFromDouble, ThrowsOutsideTheRange) {
  EXPECT_THROW(moneyFromDouble(1e15), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(-1e15), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(moneyFromDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
  EXPECT_EQ(moneyFromDouble(9e14).raw(), 9'000'000'000'000'000'000);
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
  EXPECT_EQ(moneyFromInteger(-2'147'483'647 - 1).raw(), -21'474'836'480'000);
  EXPECT_EQ(Money::fromRaw(kMaxRaw) + Money(), Money::fromRaw(kMaxRaw));
  EXPECT_LT(moneyFromInteger(11), moneyFromInteger(12));
  EXPECT_GT(Money::fromRaw(1), Money());
}

TEST(MoneyArithmetic, ThrowsOnOverflowInsteadOfWrapping) {
  const Money max = Money::fromRaw(kMaxRaw);
  const Money min = Money::fromRaw(std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(max + Money::fromRaw(1), std::overflow_error);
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

}  // namespace
}  // namespace tavimo
