/*
 * Checks the plan breakdown and the month-by-month accrual schedule against figures worked by
 * hand, for both the fixed-installment and the target plan kinds. Each case starts from text
 * inputs (amount, years, months, rate), which `accepted` turns into `PlanTerms`. `breakdownOf`
 * then gives the installment, paid-in total, shown maturity, interest, two taxes, net amount and,
 * for targets, the surplus. `accrualScheduleOf` takes the same terms plus an installment and gives
 * one row per month. A closing sweep over every month count from 12 to 84 checks that the
 * schedule's last row always lands on the plan the breakdown reports.
 */
#include "arithmetic/breakdown.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "support/money_literal.h"
#include "support/random_rate.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;

// Short names for the two plan kinds so the long table rows below stay readable.
constexpr PlanKind kFixed = PlanKind::FixedInstallment;
constexpr PlanKind kTarget = PlanKind::Target;

// Turns a row's text inputs into plan terms. Years and months add up, so {"1", "1", "3", ...}
// means 15 months. A refused input throws, so a mistyped row fails loudly instead of silently
// testing nothing.
PlanTerms accepted(const PlanInputs& inputs, PlanKind kind) {
  const auto terms = checkPlanInputs(inputs, kind);
  if (!terms) throw std::logic_error("test plan refused");
  return *terms;
}

// One hand-worked breakdown case. Every money field is compared with `EXPECT_EQ`, so each must
// match to the last stored decimal, not just to the yen.
struct BreakdownRow {
  std::string name;
  // Prints only the name, so gtest reports a failing parameter by its readable name rather than a
  // byte dump of the struct.
  friend std::ostream& operator<<(std::ostream& os, const BreakdownRow& row) {
    return os << row.name;
  }
  // Text fields in the order amount, years, months, rate. Either years or months may be left
  // empty.
  PlanInputs inputs;
  PlanKind kind;
  Money installment, paidIn, maturity, interest, national, local, netReceived;
  // `std::nullopt` for fixed-installment rows, which have no target to exceed. For target rows it
  // is maturity minus target and may be zero or negative.
  std::optional<Money> surplus;
};

// Parameterised fixture: each row is one independent hand-worked case.
class PlanBreakdownOf : public ::testing::TestWithParam<BreakdownRow> {};

TEST_P(PlanBreakdownOf, GivesTheFiguresWorkedByHand) {
  const auto& row = GetParam();
  // For target rows the installment is not an input. `breakdownOf` searches for it, and
  // `row.installment` holds the value that search must find, e.g. 82,885 for 1,000,000 over one
  // year at 1 %.
  const PlanBreakdown figures = breakdownOf(row.kind, accepted(row.inputs, row.kind));
  EXPECT_EQ(figures.installment, row.installment);
  EXPECT_EQ(figures.paidIn, row.paidIn);
  EXPECT_EQ(figures.maturity, row.maturity);
  EXPECT_EQ(figures.interest, row.interest);
  EXPECT_EQ(figures.tax.national, row.national);
  EXPECT_EQ(figures.tax.local, row.local);
  EXPECT_EQ(figures.netReceived, row.netReceived);
  // Compares optionals, so a fixed row also fails if the breakdown unexpectedly reports a surplus.
  EXPECT_EQ(figures.surplusOverTarget, row.surplus);
}

// Worked by hand. Fixed-installment tab: paid in = months × installment, the maturity amount
// as the window shows it (rounded to whole yen, halves up), interest = maturity − paid in,
// national tax ⌊interest × 0.15315⌋, local tax ⌊interest × 0.05⌋, net = maturity − both.
// Target tab: the same for the installment found, whose maturity e(k) keeps four decimals
// whatever the month count; surplus = maturity − target.
INSTANTIATE_TEST_SUITE_P(
    ByHand, PlanBreakdownOf,
    ::testing::Values(
        // 12 × 10,000 = 120,000; 120,650 − 120,000 = 650; 650 × 0.15315 = 99.5475;
        // 650 × 0.05 = 32.5; 120,650 − 99 − 32 = 120,519.
        BreakdownRow{"FixedOneYearAtOnePercent",
                     {"10,000", "", "12", "1"},
                     kFixed,
                     "10,000"_yen,
                     "120,000"_yen,
                     "120,650"_yen,
                     "650"_yen,
                     "99"_yen,
                     "32"_yen,
                     "120,519"_yen,
                     std::nullopt},
        // 13 × 12,345 = 160,485; 161,636.4799 shows as 161,636; interest 1,151;
        // 1,151 × 0.15315 = 176.27565; 1,151 × 0.05 = 57.55; 161,636 − 233 = 161,403.
        BreakdownRow{"FixedShownWholeYenGivesTheInterest",
                     {"12,345", "", "13", "1.23"},
                     kFixed,
                     "12,345"_yen,
                     "160,485"_yen,
                     "161,636"_yen,
                     "1,151"_yen,
                     "176"_yen,
                     "57"_yen,
                     "161,403"_yen,
                     std::nullopt},
        // 35 × 12,345 = 432,075; 453,462.7125 shows as 453,463; interest 21,388;
        // 21,388 × 0.15315 = 3,275.5722; 21,388 × 0.05 = 1,069.4; 453,463 − 4,344 = 449,119.
        BreakdownRow{"FixedMaturityRoundedUp",
                     {"12,345", "", "35", "3.3"},
                     kFixed,
                     "12,345"_yen,
                     "432,075"_yen,
                     "453,463"_yen,
                     "21,388"_yen,
                     "3,275"_yen,
                     "1,069"_yen,
                     "449,119"_yen,
                     std::nullopt},
        // 36 × 12,345 = 444,420; 467,029 (interest cut to 22,609); 22,609 × 0.15315 =
        // 3,462.56835; 22,609 × 0.05 = 1,130.45; 467,029 − 4,592 = 462,437.
        BreakdownRow{"FixedThirtySixMonths",
                     {"12,345", "3", "", "3.3"},
                     kFixed,
                     "12,345"_yen,
                     "444,420"_yen,
                     "467,029"_yen,
                     "22,609"_yen,
                     "3,462"_yen,
                     "1,130"_yen,
                     "462,437"_yen,
                     std::nullopt},
        // 15 × 1 = 15; 15.5 shows as 16 (half away from zero); interest 1, no tax.
        BreakdownRow{"FixedHalfYenShowsAsAYen",
                     {"1", "1", "3", "5"},
                     kFixed,
                     "1"_yen,
                     "15"_yen,
                     "16"_yen,
                     "1"_yen,
                     "0"_yen,
                     "0"_yen,
                     "16"_yen,
                     std::nullopt},
        // 15 × 3 = 45; 3 × 120 × 0.05 / 12 = 1.5, so 46.5 shows as 47 although 46 is even;
        // interest 2, no tax.
        BreakdownRow{"FixedHalfYenOnAnEvenYenShowsUp",
                     {"3", "1", "3", "5"},
                     kFixed,
                     "3"_yen,
                     "45"_yen,
                     "47"_yen,
                     "2"_yen,
                     "0"_yen,
                     "0"_yen,
                     "47"_yen,
                     std::nullopt},
        // 84 × 100,000 = 8,400,000; 23,275,000 − 8,400,000 = 14,875,000;
        // × 0.15315 = 2,278,106.25; × 0.05 = 743,750; 23,275,000 − 3,021,856 = 20,253,144.
        BreakdownRow{"FixedLargestPlan",
                     {"100,000", "7", "", "50"},
                     kFixed,
                     "100,000"_yen,
                     "8,400,000"_yen,
                     "23,275,000"_yen,
                     "14,875,000"_yen,
                     "2,278,106"_yen,
                     "743,750"_yen,
                     "20,253,144"_yen,
                     std::nullopt},
        BreakdownRow{"FixedNoInterestNoTax",
                     {"100,000", "", "84", "0"},
                     kFixed,
                     "100,000"_yen,
                     "8,400,000"_yen,
                     "8,400,000"_yen,
                     "0"_yen,
                     "0"_yen,
                     "0"_yen,
                     "8,400,000"_yen,
                     std::nullopt},
        // k = 82,885: 12 × 82,885 = 994,620; e = 1,000,007.525 shows as 1,000,008;
        // interest 5,388; 5,388 × 0.15315 = 825.1722; 5,388 × 0.05 = 269.4;
        // 1,000,008 − 1,094 = 998,914; surplus 1,000,008 − 1,000,000 = 8.
        BreakdownRow{"TargetOneYearAtOnePercent",
                     {"1,000,000", "1", "", "1"},
                     kTarget,
                     "82,885"_yen,
                     "994,620"_yen,
                     "1,000,008"_yen,
                     "5,388"_yen,
                     "825"_yen,
                     "269"_yen,
                     "998,914"_yen,
                     "8"_yen},
        // k = 26,356: 36 × 26,356 = 948,816; e = 1,000,012.53 shows as 1,000,013;
        // interest 51,197; × 0.15315 = 7,840.82055; × 0.05 = 2,559.85;
        // 1,000,013 − 10,399 = 989,614; surplus 13.
        BreakdownRow{"TargetThreeYears",
                     {"1,000,000", "", "36", "3.5"},
                     kTarget,
                     "26,356"_yen,
                     "948,816"_yen,
                     "1,000,013"_yen,
                     "51,197"_yen,
                     "7,840"_yen,
                     "2,559"_yen,
                     "989,614"_yen,
                     "13"_yen},
        // k = 4,297: 84 × 4,297 = 360,948; e = 1,000,126.75 shows as 1,000,127;
        // interest 639,179; × 0.15315 = 97,890.26385; × 0.05 = 31,958.95;
        // 1,000,127 − 129,848 = 870,279; surplus 127.
        BreakdownRow{"TargetSevenYearsAtHalf",
                     {"1,000,000", "", "84", "50"},
                     kTarget,
                     "4,297"_yen,
                     "360,948"_yen,
                     "1,000,127"_yen,
                     "639,179"_yen,
                     "97,890"_yen,
                     "31,958"_yen,
                     "870,279"_yen,
                     "127"_yen},
        // k = 10,000 meets 120,650 exactly: nothing over the target.
        BreakdownRow{"TargetExactHit",
                     {"120,650", "", "12", "1"},
                     kTarget,
                     "10,000"_yen,
                     "120,000"_yen,
                     "120,650"_yen,
                     "650"_yen,
                     "99"_yen,
                     "32"_yen,
                     "120,519"_yen,
                     "0"_yen},
        // 467,029 over 36 months at 3.3 %: e(12,344) = 444,384 + 22,608.036 = 466,992.036 falls
        // short, e(12,345) = 444,420 + 22,609.8675 = 467,029.8675 keeps its decimals (the
        // fixed tab cuts them) and shows as 467,030; interest 22,610; × 0.15315 = 3,462.7215;
        // × 0.05 = 1,130.5; 467,030 − 4,592 = 462,438; surplus 1.
        BreakdownRow{"TargetKeepsDecimalsFromThirtySixMonths",
                     {"467,029", "", "36", "3.3"},
                     kTarget,
                     "12,345"_yen,
                     "444,420"_yen,
                     "467,030"_yen,
                     "22,610"_yen,
                     "3,462"_yen,
                     "1,130"_yen,
                     "462,438"_yen,
                     "1"_yen},
        // k = 1,939,584 at 0 %: 12 × 1,939,584 = 23,275,008, no interest, surplus 8.
        BreakdownRow{"TargetNoInterest",
                     {"23,275,000", "", "12", "0"},
                     kTarget,
                     "1,939,584"_yen,
                     "23,275,008"_yen,
                     "23,275,008"_yen,
                     "0"_yen,
                     "0"_yen,
                     "0"_yen,
                     "23,275,008"_yen,
                     "8"_yen}),
    testing::RowName());

// Ties the breakdown to the lower-level routines rather than to hand figures. It uses the case
// where 161,636.4799 must be shown as 161,636.
TEST(PlanBreakdown, ShowsTheMaturityTheWindowShows) {
  const PlanTerms fixed = accepted({"12,345", "", "13", "1.23"}, kFixed);
  // `raw()` is the scaled integer inside `Money`. The whole-yen result of rounding is therefore
  // multiplied by `Money::kScale` before comparing.
  EXPECT_EQ(breakdownOf(kFixed, fixed).maturity.raw(),
            roundToWholeHalfAwayFromZero(computeMaturityAmount(fixed)) * Money::kScale);
  const PlanTerms target = accepted({"1,000,000", "1", "", "1"}, kTarget);
  // The target breakdown must report exactly the installment `findRequiredInstallment` returns for
  // the same terms.
  EXPECT_EQ(breakdownOf(kTarget, target).installment, findRequiredInstallment(target));
}

// Calls the target breakdown directly with a chosen installment one yen below the one the search
// finds, to show the surplus is signed rather than clamped at zero.
TEST(PlanBreakdown, AnInstallmentThatFallsShortHasANegativeSurplus) {
  // 82,884 × 12.065 = 999,995.46, shown as 999,995: five yen short of 1,000,000.
  const PlanTerms terms = accepted({"1,000,000", "1", "", "1"}, kTarget);
  // The shown maturity 999,995 minus the target 1,000,000 gives -5.
  EXPECT_EQ(targetBreakdownOf("82,884"_yen, terms).surplusOverTarget, "-5"_yen);
}

// One hand-worked month of an accrual schedule. `month` is 1-based, as the schedule reports it.
struct AccrualHandRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AccrualHandRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  PlanKind kind;
  Money installment;
  // Must be at least 1 and no more than the plan's month count, or the size assertion below fails
  // the case.
  std::int32_t month;
  Money paidIn, interest, total;
};

class AccrualSchedule : public ::testing::TestWithParam<AccrualHandRow> {};

// Checks a single chosen month of the schedule rather than the whole table, so each row isolates
// one rounding rule.
TEST_P(AccrualSchedule, GivesTheMonthWorkedByHand) {
  const auto& row = GetParam();
  // The installment is passed in explicitly. Target rows here therefore use 12,345 directly
  // instead of relying on the search.
  const auto rows = accrualScheduleOf(row.kind, accepted(row.inputs, row.kind), row.installment);
  // `ASSERT` stops the test before the indexing below could read past the end of a short schedule.
  ASSERT_GE(rows.size(), static_cast<std::size_t>(row.month));
  // Month m is stored at index m − 1. The next check confirms the stored month number agrees.
  const AccrualRow& month = rows[static_cast<std::size_t>(row.month) - 1];
  EXPECT_EQ(month.month, row.month);
  EXPECT_EQ(month.paidIn, row.paidIn);
  EXPECT_EQ(month.interest, row.interest);
  EXPECT_EQ(month.total, row.total);
}

// Interest after m months of 10,000 at 1 %: 10,000 × m(m + 1)/2 × 0.01/12 = m(m + 1) × 25/6.
// Of 12,345 at 3.3 %: 12,345 × m(m + 1)/2 × 0.00275. The fixed-installment tab keeps four
// decimals below 36 months and cuts to whole yen from 36 on; the target tab always keeps four.
INSTANTIATE_TEST_SUITE_P(
    ByHand, AccrualSchedule,
    ::testing::Values(
        // 2 × 25/6 = 8.33333...
        AccrualHandRow{"FirstMonthKeepsDecimals",
                       {"10,000", "", "12", "1"},
                       kFixed,
                       "10,000"_yen,
                       1,
                       "10,000"_yen,
                       "8.3333"_yen,
                       "10,008.3333"_yen},
        // 6 × 25/6 = 25.
        AccrualHandRow{"SecondMonth",
                       {"10,000", "", "12", "1"},
                       kFixed,
                       "10,000"_yen,
                       2,
                       "20,000"_yen,
                       "25"_yen,
                       "20,025"_yen},
        // 56 × 25/6 = 233.33333...
        AccrualHandRow{"SeventhMonth",
                       {"10,000", "", "12", "1"},
                       kFixed,
                       "10,000"_yen,
                       7,
                       "70,000"_yen,
                       "233.3333"_yen,
                       "70,233.3333"_yen},
        // 156 × 25/6 = 650: the plan's own interest.
        AccrualHandRow{"LastMonthIsThePlan",
                       {"10,000", "", "12", "1"},
                       kFixed,
                       "10,000"_yen,
                       12,
                       "120,000"_yen,
                       "650"_yen,
                       "120,650"_yen},
        // 12,345 × 630 × 0.00275 = 21,387.7125, kept below 36 months.
        AccrualHandRow{"ThirtyFifthMonthKeepsDecimals",
                       {"12,345", "", "36", "3.3"},
                       kFixed,
                       "12,345"_yen,
                       35,
                       "432,075"_yen,
                       "21,387.7125"_yen,
                       "453,462.7125"_yen},
        // 12,345 × 666 × 0.00275 = 22,609.8675, cut to 22,609 from 36 months on.
        AccrualHandRow{"ThirtySixthMonthCutsToWholeYen",
                       {"12,345", "", "36", "3.3"},
                       kFixed,
                       "12,345"_yen,
                       36,
                       "444,420"_yen,
                       "22,609"_yen,
                       "467,029"_yen},
        AccrualHandRow{"TargetTabKeepsDecimalsBelowThirtySix",
                       {"467,029", "", "36", "3.3"},
                       kTarget,
                       "12,345"_yen,
                       35,
                       "432,075"_yen,
                       "21,387.7125"_yen,
                       "453,462.7125"_yen},
        AccrualHandRow{"TargetTabKeepsDecimalsFromThirtySix",
                       {"467,029", "", "36", "3.3"},
                       kTarget,
                       "12,345"_yen,
                       36,
                       "444,420"_yen,
                       "22,609.8675"_yen,
                       "467,029.8675"_yen}),
    testing::RowName());

using testing::randomRateText;

// Every row pays m installments and adds up; the last row is the plan the tab showed, to the
// last ten-thousandth, and the breakdown's figures are the same plan.
TEST(AccrualSchedule, EndsExactlyAtThePlanForEveryMonthCount) {
  // A fixed seed makes every run draw the same amounts and rates, so a failure reproduces.
  // Failures print the month count and rate to locate the case.
  std::mt19937_64 random(20261213);
  // Installments range from 1 yen to 100,000, the largest installment used in the hand rows.
  std::uniform_int_distribution<std::int32_t> anyInstallment(1, 100'000);
  // Targets range from 1 yen up to 23,275,000, the largest maturity in the hand rows.
  std::uniform_int_distribution<std::int32_t> anyTarget(1, 23'275'000);
  // Covers every month count from 12 to 84 inclusive. This crosses the 36-month point where the
  // fixed tab starts cutting interest to whole yen.
  for (int months = 12; months <= 84; ++months) {
    // Rates 0 and 50, the extremes used in the hand rows, are tried at every month count alongside
    // two random rate texts.
    for (const std::string& rate :
         {std::string("0"), std::string("50"), randomRateText(random), randomRateText(random)}) {
      // Months go in the months field with years empty, so the month count is exactly `months`.
      const std::string monthsText = std::to_string(months);
      const PlanTerms fixed =
          accepted({std::to_string(anyInstallment(random)), "", monthsText, rate}, kFixed);
      const PlanTerms target =
          accepted({std::to_string(anyTarget(random)), "", monthsText, rate}, kTarget);
      // Both kinds share the month count and rate but get independently drawn amounts.
      for (const auto& [kind, terms] : {std::pair{kFixed, fixed}, std::pair{kTarget, target}}) {
        const PlanBreakdown plan = breakdownOf(kind, terms);
        // The schedule is built from the breakdown's own installment. For targets that is the
        // installment the search found, so schedule and breakdown describe the same plan.
        const auto rows = accrualScheduleOf(kind, terms, plan.installment);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(months)) << rate;
        // The installment is whole yen, so dividing the raw value by the scale loses nothing. For
        // example, 12,345 yen gives 12,345.
        const std::int64_t yen = plan.installment.raw() / Money::kScale;
        for (std::int32_t m = 1; m <= months; ++m) {
          const AccrualRow& row = rows[static_cast<std::size_t>(m) - 1];
          ASSERT_EQ(row.month, m);
          // Paid-in after m months is exactly m installments, with no fractional part.
          ASSERT_EQ(row.paidIn.raw(), yen * m * Money::kScale);
          // Each row's total is its paid-in plus its interest, with no separate rounding of the
          // sum.
          ASSERT_EQ(row.total, row.paidIn + row.interest);
          // Interest never goes below zero. At rate 0 it stays exactly zero for every month.
          ASSERT_GE(row.interest, Money());
        }
        // The exact maturity differs by kind. The fixed tab uses `computeMaturityAmount`, which
        // from 36 months on holds whole-yen interest. The target tab uses `maturityOfInstallment`,
        // which keeps four decimals at any month count (467,029 versus 467,029.8675 in the rows
        // above).
        const Money exact = kind == kFixed ? computeMaturityAmount(terms)
                                           : maturityOfInstallment(plan.installment, terms);
        const std::string where = std::to_string(months) + " months at '" + rate + "'";
        // The last row must equal that exact value to the last stored decimal, not merely round to
        // it.
        EXPECT_EQ(rows.back().total, exact) << where;
        EXPECT_EQ(rows.back().paidIn, plan.paidIn) << where;
        // Rounding the last row half away from zero and scaling it must give the breakdown's shown
        // maturity. For example, 453,462.7125 is shown as 453,463.
        EXPECT_EQ(roundToWholeHalfAwayFromZero(rows.back().total) * Money::kScale,
                  plan.maturity.raw())
            << where;
      }
    }
  }
}

}  // namespace
}  // namespace tavimo
