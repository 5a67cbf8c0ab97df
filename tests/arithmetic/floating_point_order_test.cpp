#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/breakdown.h"
#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "support/money_literal.h"
#include "support/table_name.h"

// Plans whose figures hang on how the doubles of the arithmetic are rounded. The exact interest
// of each lies on a boundary of the rounding that follows: a whole yen that plans from 36 months
// on cut down to, or half a ten-thousandth that the four-decimal rounding breaks. So the binary64
// result of the specified order, a hair above or below the boundary, decides the figure, and a
// change of that order, a fused multiply-add or extended precision moves a figure the window
// shows by a yen: the maturity in whole yen, or the installment found.
//
// The plans were found by a search over rates with few decimals that ran the specified order
// and each variation (regrouped products, std::fma, long double intermediates, r × (1/12),
// rate / 1200 in one step, rate × 0.01) on the same plans and kept those where a figure moved.
// Each expected figure was worked again with exact rationals, every double operation rounded to
// the nearest binary64 (ties to even) in the specified order; the comments give the exact
// interest and the binary64 value the specified order reaches. Below, a is the installment, t the
// month-sum (n + 1) · n / 2, r the rate as a fraction, m = r / 12 and w = k · (n + 1) · n.
namespace tavimo {
namespace {

using namespace testing::money_literals;

struct FixedInstallmentRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const FixedInstallmentRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money maturity;  // before it is rounded for showing
  Money shown;     // as the window shows it, in whole yen
};

class DoubleSensitiveMaturity : public ::testing::TestWithParam<FixedInstallmentRow> {};

TEST_P(DoubleSensitiveMaturity, KeepsTheFigureOfTheSpecifiedOrder) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::FixedInstallment);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(computeMaturityAmount(*terms), row.maturity);
  EXPECT_EQ(breakdownOf(PlanKind::FixedInstallment, *terms).maturity, row.shown);
}

// x = (a × t) × m: a × t is exact, so x is a × t × m rounded once; from 36 months on it is cut
// down to whole yen, below that rounded to four decimals.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DoubleSensitiveMaturity,
    ::testing::Values(
        // 100 × 820 × 0.03 / 12 = 205 exactly; (a × t) × m = 205.0. a × (t × m) and
        // r × (1/12) give 204.99999999999997, cut to 204.
        FixedInstallmentRow{
            "RegroupedProductCutsAYen", {"100", "", "40", "3"}, "4,205"_yen, "4,205"_yen},
        // 200 × 666 × 0.01 / 12 = 111 exactly; x = 111.00000000000001. With m = r × (1/12),
        // 110.99999999999999, cut to 110.
        FixedInstallmentRow{
            "ReciprocalOfTwelveCutsAYen", {"200", "", "36", "1"}, "7,311"_yen, "7,311"_yen},
        // 120 × 666 × 0.15 / 12 = 999 exactly; x = 998.9999999999999, cut to 998. With
        // m = rate / 1200 in one step, with ((a × t) × r) / 12 and with m in extended precision,
        // 999.0.
        FixedInstallmentRow{
            "RateOverTwelveHundredAddsAYen", {"120", "", "36", "15"}, "5,318"_yen, "5,318"_yen},
        // 40 × 666 × 0.35 / 12 = 777 exactly; x = 776.9999999999999, cut to 776. With
        // r = percent × 0.01 in place of percent / 100, 777.0.
        FixedInstallmentRow{
            "HundredthOfThePercentAddsAYen", {"40", "", "36", "35"}, "2,216"_yen, "2,216"_yen},
        // 2,000 × 666 × 0.007 / 12 = 777 exactly; x = 776.9999999999999, cut to 776. With the
        // rate formed in one division of its stored count (70 / 1,000,000 in place of
        // 70 / 10,000 / 100), 777.0.
        FixedInstallmentRow{
            "RateInOneDivisionAddsAYen", {"2,000", "", "36", "0.7"}, "72,776"_yen, "72,776"_yen},
        // 200 × 666 × 0.03 / 12 = 333 exactly; x = 333.0. In extended precision throughout
        // (m, x and its floor in long double), and with r × (1/12), just below 333, cut to 332.
        FixedInstallmentRow{
            "ExtendedPrecisionCutsAYen", {"200", "", "36", "3"}, "7,533"_yen, "7,533"_yen},
        // 40 × 666 × 0.05 / 12 = 111 exactly; x = 111.0, but the exact product of a × t and the
        // binary64 m lies below it, so a floor fused with the product gives 110.
        FixedInstallmentRow{"FusedFloorCutsAYen", {"40", "", "36", "5"}, "1,551"_yen, "1,551"_yen},
        // 25,614 × 171 × 0.0001 / 12 = 36.49995 exactly; x × 10,000 = 364,999.5 in binary64,
        // a tie, to even: 36.5000, shown 461,089. Rounding the exact x × 10,000 (the product
        // fused with the rounding, or held in long double) gives 36.4999, shown 461,088.
        FixedInstallmentRow{"ExtendedOrFusedScalingCutsTheHalfYen",
                            {"25,614", "", "18", "0.01"},
                            "461,088.5"_yen,
                            "461,089"_yen},
        // 55,641 × 78 × 0.0003 / 12 = 108.49995 exactly; x = 108.49994999999998, × 10,000 =
        // 1,084,999.4999999998: 108.4999, shown 667,800. a × (t × m), ((a × t) × r) / 12 and the
        // total n × a + x formed in doubles (fused or not) give 108.5000, shown 667,801.
        FixedInstallmentRow{"RegroupedOrDoubleTotalReachesTheHalfYen",
                            {"55,641", "", "12", "0.03"},
                            "667,800.4999"_yen,
                            "667,800"_yen}),
    testing::RowName());

struct TargetRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TargetRow& row) { return os << row.name; }
  PlanInputs inputs;
  Money installment;  // the smallest that reaches the target
  Money maturity;     // of that installment, as the search reckons it
};

class DoubleSensitiveTarget : public ::testing::TestWithParam<TargetRow> {};

TEST_P(DoubleSensitiveTarget, FindsTheInstallmentOfTheSpecifiedOrder) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  const Money k = findRequiredInstallment(*terms);
  EXPECT_EQ(k, row.installment);
  EXPECT_EQ(maturityOfInstallment(k, *terms), row.maturity);
}

// e(k) = k · n + v with v = (w / 2) × m rounded to four decimals. The target is whole yen, so
// where the exact v of one installment ends in 0.99995, the tie decides whether it reaches the
// target or the next installment is needed.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DoubleSensitiveTarget,
    ::testing::Values(
        // k = 3,663: v = 49.99995 exactly and in binary64, × 10,000 = 499,999.5 to even:
        // 50.0000, e = 44,006 reaches. With r × (1/12), ((w / 2) × r) / 12, the exact
        // v × 10,000 or long double, 49.9999 falls short and 3,664 is needed.
        TargetRow{"ReciprocalOfTwelveNeedsAYenMore",
                  {"44,006", "", "12", "0.21"},
                  "3,663"_yen,
                  "44,006"_yen},
        // k = 25,641: v = 49.99995, × 10,000 = 499,999.5 to even: 307,742 reaches. With
        // ((w / 2) × r) / 12 or in long double it falls short by a ten-thousandth.
        TargetRow{"RateDividedLastNeedsAYenMore",
                  {"307,742", "", "12", "0.03"},
                  "25,641"_yen,
                  "307,742"_yen},
        // k = 48,547: v = 283.99995 exactly, 283.99994999999996 in binary64: 582,847.9999
        // falls short, so 48,548. With m and v in long double (v rounded when handed on),
        // 48,547 reaches.
        TargetRow{"ExtendedRateGetsThereAYenSooner",
                  {"582,848", "", "12", "0.09"},
                  "48,548"_yen,
                  "582,860.0058"_yen},
        // k = 132,071: v = 1,115.99995 exactly, × 10,000 = 11,159,999.499999998 in binary64:
        // 1,585,967.9999 falls short, so 132,072. With m = rate / 1200 or r = percent × 0.01,
        // 132,071 reaches.
        TargetRow{"RateOverTwelveHundredGetsThereAYenSooner",
                  {"1,585,968", "", "12", "0.13"},
                  "132,072"_yen,
                  "1,585,980.0084"_yen},
        // k = 56,923: v = 36.99995 exactly, × 10,000 = 369,999.5 to even: 683,113 reaches.
        // Rounding the exact v × 10,000 (fused, or long double) falls short.
        TargetRow{"ExtendedOrFusedScalingNeedsAYenMore",
                  {"683,113", "", "12", "0.01"},
                  "56,923"_yen,
                  "683,113"_yen},
        // k = 335,873: v = 1,057.99995 exactly, 1,057.9999500000001 in binary64: 9,069,629
        // reaches. k × (t × m) falls short.
        TargetRow{"RegroupedProductNeedsAYenMore",
                  {"9,069,629", "", "27", "0.01"},
                  "335,873"_yen,
                  "9,069,629"_yen},
        // k = 716,923: v = 465.99995, × 10,000 = 4,659,999.5 to even: 8,603,542 reaches. The
        // total k · n + v formed in doubles (fused or not) falls short.
        TargetRow{"DoubleTotalNeedsAYenMore",
                  {"8,603,542", "", "12", "0.01"},
                  "716,923"_yen,
                  "8,603,542"_yen}),
    testing::RowName());

struct AfterTaxRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AfterTaxRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money installment;  // the smallest whose amount after tax reaches the target
  Money netReceived;  // of that installment
};

class DoubleSensitiveTargetAfterTax : public ::testing::TestWithParam<AfterTaxRow> {};

TEST_P(DoubleSensitiveTargetAfterTax, FindsTheInstallmentOfTheSpecifiedOrder) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  const Money k = findRequiredInstallmentAfterTax(*terms);
  EXPECT_EQ(k, row.installment);
  EXPECT_EQ(targetBreakdownOf(k, *terms).netReceived, row.netReceived);
}

// The amount after tax follows the maturity rounded to whole yen, so here the exact v of one
// installment ends in 0.49995: the tie decides which whole yen the maturity is shown as.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DoubleSensitiveTargetAfterTax,
    ::testing::Values(
        // k = 2,071: v = 17.49995 exactly, × 10,000 = 174,999.49999999997: 24,869.4999, shown
        // 24,869, too little after tax, so 2,072. With m = rate / 1200 or r = percent × 0.01,
        // 2,071 reaches.
        AfterTaxRow{"RateOverTwelveHundredGetsThereAYenSooner",
                    {"24,868", "", "12", "0.13"},
                    "2,072"_yen,
                    "24,880"_yen},
        // k = 15,641: v = 30.49995, × 10,000 = 304,999.5 to even: 187,722.5, shown 187,723.
        // In long double, or fused, 187,722.4999 is shown 187,722 and falls short.
        AfterTaxRow{"ExtendedPrecisionNeedsAYenMore",
                    {"187,718", "", "12", "0.03"},
                    "15,641"_yen,
                    "187,718"_yen},
        // k = 53,663: v = 732.49995, × 10,000 = 7,324,999.5 to even: shown 644,689. With
        // r × (1/12), ((w / 2) × r) / 12 or long double it falls short.
        AfterTaxRow{"ReciprocalOfTwelveNeedsAYenMore",
                    {"644,541", "", "12", "0.21"},
                    "53,663"_yen,
                    "644,541"_yen},
        // k = 18,547: v = 108.49995 exactly, 108.49994999999998 in binary64: 222,672.4999,
        // shown 222,672, too little, so 18,548. With m and v in long double, or
        // ((w / 2) × r) / 12, 18,547 reaches.
        AfterTaxRow{"ExtendedRateGetsThereAYenSooner",
                    {"222,652", "", "12", "0.09"},
                    "18,548"_yen,
                    "222,664"_yen},
        // k = 106,923: v = 69.49995, × 10,000 = 694,999.5 to even: shown 1,283,146. Rounding
        // the exact v × 10,000 (fused, or long double) shows 1,283,145 and falls short.
        AfterTaxRow{"ExtendedOrFusedScalingNeedsAYenMore",
                    {"1,283,133", "", "12", "0.01"},
                    "106,923"_yen,
                    "1,283,133"_yen},
        // k = 325,873: v = 1,026.49995 exactly, 1,026.4999500000001 in binary64: shown
        // 8,799,598. k × (t × m) shows 8,799,597 and falls short.
        AfterTaxRow{"RegroupedProductNeedsAYenMore",
                    {"8,799,390", "", "27", "0.01"},
                    "325,873"_yen,
                    "8,799,390"_yen}),
    testing::RowName());

}  // namespace
}  // namespace tavimo
