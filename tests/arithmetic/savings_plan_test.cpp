#include "arithmetic/savings_plan.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/breakdown.h"
#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "arithmetic/plan.h"
#include "support/money_literal.h"
#include "support/random_rate.h"
#include "support/savings_counting.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;
using testing::countedAmount;
using testing::countMonthlyForTarget;
using testing::countMonthsForTarget;

// A plan from the planner's texts, as the window gives them; the rate goes through the
// fixed-installment tab's conversion.
SavingsPlan planOf(const std::string& monthly, const std::string& bonus, BonusMonths months,
                   std::int32_t startYear, std::int32_t startMonth, const std::string& periodMonths,
                   const std::string& rate) {
  const SavingsPlanCheck plan =
      checkSavingsPlanInputs({monthly, bonus, months, std::to_string(startYear),
                              std::to_string(startMonth), "", periodMonths, rate});
  if (!plan) throw std::logic_error("test plan refused: " + std::string(nameOf(*plan.refusal())));
  return *plan;
}

template <typename T>
std::string printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(CalendarMonth, AddsMonthsAcrossYears) {
  EXPECT_EQ(CalendarMonth(2027, 4).plus(0), CalendarMonth(2027, 4));
  EXPECT_EQ(CalendarMonth(2027, 4).plus(8), CalendarMonth(2027, 12));
  EXPECT_EQ(CalendarMonth(2027, 4).plus(9), CalendarMonth(2028, 1));
  EXPECT_EQ(CalendarMonth(2027, 4).plus(84), CalendarMonth(2034, 4));
  EXPECT_EQ(CalendarMonth(2027, 1).plus(-1), CalendarMonth(2026, 12));
  EXPECT_EQ(CalendarMonth(0, 1).plus(-13), CalendarMonth(-2, 12));
  EXPECT_LT(CalendarMonth(2027, 12), CalendarMonth(2028, 1));
  EXPECT_GT(CalendarMonth(2028, 2), CalendarMonth(2028, 1));
  EXPECT_THROW(CalendarMonth(2027, 0), std::out_of_range);
  EXPECT_THROW(CalendarMonth(2027, 13), std::out_of_range);
  EXPECT_EQ(printed(CalendarMonth(2027, 4)), "2027-04");
}

TEST(BonusMonths, IsASetOfTheTwelveMonths) {
  EXPECT_TRUE(BonusMonths().empty());
  EXPECT_TRUE(kJuneAndDecember.contains(6));
  EXPECT_TRUE(kJuneAndDecember.contains(12));
  EXPECT_FALSE(kJuneAndDecember.contains(7));
  EXPECT_EQ(kJuneAndDecember, (BonusMonths{12, 6}));
  EXPECT_EQ(BonusMonths().with(6).with(12), kJuneAndDecember);
  EXPECT_EQ(kJuneAndDecember.without(12), BonusMonths{6});
  EXPECT_EQ(BonusMonths::fromBits(0xFFF).bits(), 0xFFF);
  EXPECT_THROW(BonusMonths::fromBits(0x1000), std::out_of_range);
  EXPECT_THROW(BonusMonths{13}, std::out_of_range);
  EXPECT_THROW(kJuneAndDecember.contains(0), std::out_of_range);
  EXPECT_EQ(printed(kJuneAndDecember), "{6, 12}");
}

struct FiguresRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const FiguresRow& row) {
    return os << row.name;
  }
  SavingsPlan plan;
  Money monthlyPaidIn, bonusPaidIn, paidIn;
  Money exactMaturity, maturity, interest, national, local, netReceived;
  std::int32_t bonusPayments;
  CalendarMonth maturityMonth;
};

class SavingsPlanFigures : public ::testing::TestWithParam<FiguresRow> {};

TEST_P(SavingsPlanFigures, MatchTheValuesWorkedByHand) {
  const auto& row = GetParam();
  const PlanFigures figures = planFiguresOf(row.plan);
  EXPECT_EQ(figures.monthlyPaidIn, row.monthlyPaidIn);
  EXPECT_EQ(figures.bonusPaidIn, row.bonusPaidIn);
  EXPECT_EQ(figures.paidIn, row.paidIn);
  EXPECT_EQ(figures.exactMaturity, row.exactMaturity);
  EXPECT_EQ(figures.maturity, row.maturity);
  EXPECT_EQ(figures.interest, row.interest);
  EXPECT_EQ(figures.tax.national, row.national);
  EXPECT_EQ(figures.tax.local, row.local);
  EXPECT_EQ(figures.netReceived, row.netReceived);
  EXPECT_EQ(figures.bonusPayments, row.bonusPayments);
  EXPECT_EQ(figures.maturityMonth, row.maturityMonth);
}

// x = (a × t) × m + S × m, t = n(n + 1)/2, m = r/12, S = bonus × Σ (n − j + 1) over the bonus
// installments j. Worked by hand on the exact decimals; none lies near a tie at the fifth
// decimal or, from 36 months, near a whole yen, so the doubles on the way cannot change them.
INSTANTIATE_TEST_SUITE_P(
    ByHand, SavingsPlanFigures,
    ::testing::Values(
        // From 2027-04, June and December are installments 3, 9, 15 and 21 of 24, earning
        // 22 + 16 + 10 + 4 = 52 months: S = 50,000 × 52 = 2,600,000. t = 300, a × t =
        // 3,000,000; x = 5,600,000 × 0.01 / 12 = 4,666.6666… → 4,666.6667 (below 36 months).
        // Paid in 240,000 + 4 × 50,000 = 440,000; maturity 444,666.6667, shown 444,667;
        // interest 4,667: 714.75… → 714 and 233.35 → 233; net 444,667 − 947 = 443,720.
        FiguresRow{"TwoYearsKeepsDecimals",
                   planOf("10,000", "50,000", kJuneAndDecember, 2027, 4, "24", "1"), "240,000"_yen,
                   "200,000"_yen, "440,000"_yen, "444,666.6667"_yen, "444,667"_yen, "4,667"_yen,
                   "714"_yen, "233"_yen, "443,720"_yen, 4, CalendarMonth(2029, 4)},
        // From 2027-01, installments 6, 12, …, 60 of 60 are bonus ones, earning 55 + 49 + … + 1
        // = 10 × 28 = 280 months: S = 28,000,000. t = 1,830, a × t = 54,900,000; x =
        // 82,900,000 × 0.025 / 12 = 172,708.333… → 172,708 (from 36 months). Paid in
        // 1,800,000 + 1,000,000; maturity 2,972,708; 172,708 × 0.15315 = 26,450.23 → 26,450,
        // × 0.05 = 8,635.4 → 8,635; net 2,937,623.
        FiguresRow{"FiveYearsCutsToWholeYen",
                   planOf("30,000", "100,000", kJuneAndDecember, 2027, 1, "60", "2.5"),
                   "1,800,000"_yen, "1,000,000"_yen, "2,800,000"_yen, "2,972,708"_yen,
                   "2,972,708"_yen, "172,708"_yen, "26,450"_yen, "8,635"_yen, "2,937,623"_yen, 10,
                   CalendarMonth(2032, 1)},
        // Exactly 36 months from 2027-01: t = 666, 12,345 × 666 = 8,221,770; six bonuses earning
        // 31 + 25 + 19 + 13 + 7 + 1 = 96 months, S = 4,800,000; x = 13,021,770 × 0.033 / 12 =
        // 35,809.8675, cut to 35,809. Paid in 444,420 + 300,000 = 744,420; maturity 780,229;
        // 5,484.15… → 5,484 and 1,790.45 → 1,790; net 772,955.
        FiguresRow{"ThirtySixMonthsCutsToWholeYen",
                   planOf("12,345", "50,000", kJuneAndDecember, 2027, 1, "36", "3.3"),
                   "444,420"_yen, "300,000"_yen, "744,420"_yen, "780,229"_yen, "780,229"_yen,
                   "35,809"_yen, "5,484"_yen, "1,790"_yen, "772,955"_yen, 6,
                   CalendarMonth(2030, 1)},
        // From 2027-06 for 25 months the first and the last installment (2029-06) are bonus
        // ones: j = 1, 7, 13, 19, 25 earn 25 + 19 + 13 + 7 + 1 = 65 months, S = 6,500,000.
        // t = 325, a × t = 6,500,000; x = 13,000,000 × 0.03 / 12 = 32,500. Paid in
        // 500,000 + 500,000; maturity 1,032,500; 4,977.375 → 4,977 and 1,625; net 1,025,898.
        // It matures a month after the last installment.
        FiguresRow{"BonusAtBothEnds",
                   planOf("20,000", "100,000", kJuneAndDecember, 2027, 6, "25", "3"), "500,000"_yen,
                   "500,000"_yen, "1,000,000"_yen, "1,032,500"_yen, "1,032,500"_yen, "32,500"_yen,
                   "4,977"_yen, "1,625"_yen, "1,025,898"_yen, 5, CalendarMonth(2029, 7)},
        // The same months chosen but no bonus: the fixed tab's 10,000 a month for 12 months at
        // 1 %, 120,000 + 10,000 × 78 × 0.01 / 12 = 120,650; 99.5475 → 99, 32.5 → 32.
        FiguresRow{"BonusMonthsWithoutABonus",
                   planOf("10,000", "0", kJuneAndDecember, 2027, 1, "12", "1"), "120,000"_yen,
                   "0"_yen, "120,000"_yen, "120,650"_yen, "120,650"_yen, "650"_yen, "99"_yen,
                   "32"_yen, "120,519"_yen, 0, CalendarMonth(2028, 1)},
        // Every month a bonus month, 12 months from 2027-12: S = 1,000 × 78; x = (78 + 78,000)
        // × 0.05 / 12 = 325.325; 12 + 12,000 paid in; maturity 12,337.325, shown 12,337;
        // interest 325: 49.77 → 49, 16.25 → 16.
        FiguresRow{"EveryMonth",
                   planOf("1", "1,000", BonusMonths::fromBits(0xFFF), 2027, 12, "12", "5"),
                   "12"_yen, "12,000"_yen, "12,012"_yen, "12,337.325"_yen, "12,337"_yen, "325"_yen,
                   "49"_yen, "16"_yen, "12,272"_yen, 12, CalendarMonth(2028, 12)}),
    testing::RowName());

// Where the exact interest is a whole number of yen, the doubles of x = (a × t) × m + S × m may
// land a hair below it and the cut from 36 months on takes a yen off; the order of the steps
// decides, so these two pin it (either other order, (a × t + S) × m, fails one of them).
TEST(SavingsPlanFigures, FollowTheOrderOfTheDoubleSteps) {
  // 64,500 × 1,128 = 72,756,000; June and December are 7 installments of 47 earning 168
  // months, S = 156,240,000; exactly 228,996,000 × 0.007 / 12 = 133,581. m = 0.007 / 12 lies
  // below its decimal, so (a × t) × m = 42,440.99999999999 and S × m = 91,139.99999999999 add
  // up to 133,580.99999999997, cut to 133,580: 9,541,500 + 133,580.
  EXPECT_EQ(planFiguresOf(planOf("64,500", "930,000", kJuneAndDecember, 2027, 1, "47", "0.7"))
                .exactMaturity,
            "9,675,080"_yen);
  // 58,400 × 1,770 = 103,368,000; 9 bonus installments of 59 earning 270 months, S =
  // 191,700,000; exactly 295,068,000 × 0.041 / 12 = 1,008,149. (a × t) × m = 353,173.99999999994
  // and S × m = 654,975 add up to 1,008,149 once rounded to a double: 9,835,600 + 1,008,149.
  EXPECT_EQ(planFiguresOf(planOf("58,400", "710,000", kJuneAndDecember, 2027, 1, "59", "4.1"))
                .exactMaturity,
            "10,843,749"_yen);
}

// The plan without a bonus is the fixed-installment tab's, bit for bit: every month count, any
// monthly amount and rate text, with and without bonus months chosen.
TEST(SavingsPlanFigures, WithoutABonusAreTheFixedTabsMaturityAmount) {
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<std::int32_t> anyMonthly(1, 100'000);
  std::uniform_int_distribution<int> anyBits(0, 0xFFF);
  std::uniform_int_distribution<std::int32_t> anyMonth(1, 12);
  for (int months = 12; months <= 84; ++months) {
    for (int i = 0; i < 1'000; ++i) {
      const std::string monthly = std::to_string(anyMonthly(random));
      const std::string rate = i == 0 ? "50" : i == 1 ? "0" : testing::randomRateText(random);
      const auto bonusMonths = BonusMonths::fromBits(static_cast<std::uint16_t>(anyBits(random)));
      const SavingsPlan plan = planOf(monthly, i % 2 == 0 ? "" : "0", bonusMonths, 2027,
                                      anyMonth(random), std::to_string(months), rate);
      const auto fixed =
          checkPlanInputs({monthly, "", std::to_string(months), rate}, PlanKind::FixedInstallment);
      ASSERT_TRUE(fixed.has_value());
      const PlanFigures figures = planFiguresOf(plan);
      ASSERT_EQ(figures.exactMaturity, computeMaturityAmount(*fixed))
          << monthly << " a month, " << months << " months, rate '" << rate << "'";
      const PlanBreakdown shown = breakdownOf(PlanKind::FixedInstallment, *fixed);
      ASSERT_EQ(figures.maturity, shown.maturity);
      ASSERT_EQ(figures.netReceived, shown.netReceived);
      ASSERT_EQ(figures.bonusPaidIn, Money());
    }
  }
}

TEST(SavingsPlanFigures, RefusePlansTheyCannotReckon) {
  SavingsPlan plan = planOf("10,000", "50,000", kJuneAndDecember, 2027, 4, "24", "1");
  EXPECT_NO_THROW(planFiguresOf(plan));
  plan.monthly = "10,000.5"_yen;
  EXPECT_THROW(planFiguresOf(plan), std::domain_error);
  plan.monthly = "-1"_yen;
  EXPECT_THROW(planFiguresOf(plan), std::domain_error);
  plan.monthly = "10,000"_yen;
  plan.bonus = "0.1"_yen;
  EXPECT_THROW(planFiguresOf(plan), std::domain_error);
  plan.bonus = "0"_yen;
  plan.monthCount = 0;
  EXPECT_THROW(planFiguresOf(plan), std::domain_error);
  plan.monthCount = 85;
  EXPECT_THROW(savingsScheduleOf(plan), std::domain_error);
  plan.monthCount = 12;
  plan.annualRate = -0.01;
  EXPECT_THROW(planFiguresOf(plan), std::domain_error);
}

struct ScheduleRowCase {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const ScheduleRowCase& row) {
    return os << row.name;
  }
  SavingsPlan plan;
  SavingsScheduleRow row;
};

class SavingsSchedule : public ::testing::TestWithParam<ScheduleRowCase> {};

TEST_P(SavingsSchedule, RowMatchesTheValueWorkedByHand) {
  const auto& row = GetParam();
  const auto schedule = savingsScheduleOf(row.plan);
  ASSERT_GE(schedule.size(), static_cast<std::size_t>(row.row.installment));
  EXPECT_EQ(schedule[static_cast<std::size_t>(row.row.installment - 1)], row.row);
}

// Row j is the plan cut short after j installments, by the same rule.
INSTANTIATE_TEST_SUITE_P(
    ByHand, SavingsSchedule,
    ::testing::Values(
        // 10,000 × 1 × 0.01 / 12 = 8.3333….
        ScheduleRowCase{"FirstMonth",
                        planOf("10,000", "50,000", kJuneAndDecember, 2027, 4, "24", "1"),
                        {1, CalendarMonth(2027, 4), false, "10,000"_yen, "10,000"_yen, "8.3333"_yen,
                         "10,008.3333"_yen}},
        // June: 10,000 × 6 + 50,000 × 1 = 110,000 × 0.01 / 12 = 91.6666….
        ScheduleRowCase{"FirstBonusMonth",
                        planOf("10,000", "50,000", kJuneAndDecember, 2027, 4, "24", "1"),
                        {3, CalendarMonth(2027, 6), true, "60,000"_yen, "80,000"_yen, "91.6667"_yen,
                         "80,091.6667"_yen}},
        ScheduleRowCase{"LastRowIsThePlan",
                        planOf("10,000", "50,000", kJuneAndDecember, 2027, 4, "24", "1"),
                        {24, CalendarMonth(2029, 3), false, "10,000"_yen, "440,000"_yen,
                         "4,666.6667"_yen, "444,666.6667"_yen}},
        // 2030-01 is installment 37: t = 703, 30,000 × 703 = 21,090,000; six bonuses earning
        // 32 + 26 + 20 + 14 + 8 + 2 = 102 months, S = 10,200,000; 31,290,000 × 0.025 / 12 =
        // 65,187.5, cut to 65,187. Paid in 37 × 30,000 + 600,000.
        ScheduleRowCase{"FromThirtySixMonthsCutsToWholeYen",
                        planOf("30,000", "100,000", kJuneAndDecember, 2027, 1, "60", "2.5"),
                        {37, CalendarMonth(2030, 1), false, "30,000"_yen, "1,710,000"_yen,
                         "65,187"_yen, "1,775,187"_yen}}),
    testing::RowName());

TEST(SavingsSchedule, EndsAtTheFiguresAndPaysEachMonthsAmount) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> anyBits(0, 0xFFF);
  std::uniform_int_distribution<std::int32_t> anyMonth(1, 12);
  for (int months = 12; months <= 84; ++months) {
    const SavingsPlan plan = planOf(
        "12,345", "67,890", BonusMonths::fromBits(static_cast<std::uint16_t>(anyBits(random))),
        2027, anyMonth(random), std::to_string(months), testing::randomRateText(random));
    const auto schedule = savingsScheduleOf(plan);
    const PlanFigures figures = planFiguresOf(plan);
    ASSERT_EQ(schedule.size(), static_cast<std::size_t>(months));
    EXPECT_EQ(schedule.back().total, figures.exactMaturity) << plan;
    EXPECT_EQ(schedule.back().paidIn, figures.paidIn) << plan;
    Money paid;
    std::int32_t bonuses = 0;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
      const SavingsScheduleRow& row = schedule[i];
      paid = paid + row.paidThisMonth;
      bonuses += row.bonusPaid ? 1 : 0;
      EXPECT_EQ(row.month, plan.start.plus(static_cast<std::int32_t>(i))) << row;
      EXPECT_EQ(row.bonusPaid, plan.bonusMonths.contains(row.month.month())) << row;
      EXPECT_EQ(row.paidIn, paid) << row;
      EXPECT_EQ(row.total, row.paidIn + row.interest) << row;
    }
    EXPECT_EQ(bonuses, figures.bonusPayments) << plan;
  }
}

// Without a bonus the schedule is the details window's for the fixed-installment tab.
TEST(SavingsSchedule, WithoutABonusIsTheFixedTabsSchedule) {
  const SavingsPlan plan = planOf("12,345", "", kJuneAndDecember, 2027, 4, "84", "3.3");
  const auto fixed = checkPlanInputs({"12,345", "", "84", "3.3"}, PlanKind::FixedInstallment);
  ASSERT_TRUE(fixed.has_value());
  const auto expected = accrualScheduleOf(PlanKind::FixedInstallment, *fixed, fixed->amount);
  const auto schedule = savingsScheduleOf(plan);
  ASSERT_EQ(schedule.size(), expected.size());
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    EXPECT_EQ(schedule[i].installment, expected[i].month);
    EXPECT_EQ(schedule[i].paidIn, expected[i].paidIn);
    EXPECT_EQ(schedule[i].interest, expected[i].interest) << "month " << expected[i].month;
    EXPECT_EQ(schedule[i].total, expected[i].total);
  }
}

struct MonthlyRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const MonthlyRow& row) {
    return os << row.name;
  }
  Money target;
  SavingsPlan plan;
  Basis basis;
  Money monthly;
  Money reached;  // what that monthly amount gives: the exact maturity, or the net amount
  Money oneYenLess;
};

class MonthlyForTarget : public ::testing::TestWithParam<MonthlyRow> {};

TEST_P(MonthlyForTarget, MatchesTheValueWorkedByHandAndTheCount) {
  const auto& row = GetParam();
  const Money found = monthlyForTarget(row.target, row.plan, row.basis);
  EXPECT_EQ(found, row.monthly);
  SavingsPlan plan = row.plan;
  plan.monthly = found;
  EXPECT_EQ(reachedAmount(planFiguresOf(plan), row.basis), row.reached);
  if (found > moneyFromInteger(1)) {
    plan.monthly = found - moneyFromInteger(1);
    EXPECT_EQ(reachedAmount(planFiguresOf(plan), row.basis), row.oneYenLess);
  }
  EXPECT_EQ(countMonthlyForTarget(row.target, row.plan, row.basis), found);
}

const SavingsPlan kFiveYearsWithBonus =
    planOf("1", "100,000", kJuneAndDecember, 2027, 1, "60", "2.5");

// 3,000,000 in five years with 100,000 more each June and December, from 2027-01 at 2.5 %:
// e(a) = 60a + 1,000,000 + ⌊(1,830a + 28,000,000) × 0.025 / 12⌋
//      = 60a + 1,000,000 + ⌊3.8125a + 58,333.33…⌋.
// a = 30,427: ⌊174,336.27…⌋ = 174,336, e = 2,999,956.  a = 30,428: ⌊174,340.08…⌋, e = 3,000,020.
// After tax, net(a) = e − ⌊0.15315 I⌋ − ⌊0.05 I⌋ with I the interest:
// a = 30,989: I = ⌊176,478.90…⌋ = 176,478, e = 3,035,818; 27,027.61 → 27,027, 8,823.9 → 8,823;
//             net = 2,999,968.
// a = 30,990: I = ⌊176,482.71…⌋ = 176,482, e = 3,035,882; 27,028.22 → 27,028, 8,824.1 → 8,824;
//             net = 3,000,030.
// The bonus alone brings 1,058,333 of a 1,000,000 target: one yen a month is enough.
INSTANTIATE_TEST_SUITE_P(
    ByHand, MonthlyForTarget,
    ::testing::Values(MonthlyRow{"Gross", "3,000,000"_yen, kFiveYearsWithBonus, Basis::Gross,
                                 "30,428"_yen, "3,000,020"_yen, "2,999,956"_yen},
                      MonthlyRow{"GrossExactHit", "3,000,020"_yen, kFiveYearsWithBonus,
                                 Basis::Gross, "30,428"_yen, "3,000,020"_yen, "2,999,956"_yen},
                      MonthlyRow{"GrossOneYenPastAHit", "3,000,021"_yen, kFiveYearsWithBonus,
                                 Basis::Gross, "30,429"_yen, "3,000,083"_yen, "3,000,020"_yen},
                      MonthlyRow{"AfterTax", "3,000,000"_yen, kFiveYearsWithBonus, Basis::AfterTax,
                                 "30,990"_yen, "3,000,030"_yen, "2,999,968"_yen},
                      MonthlyRow{"AfterTaxOneYenAboveTheYenLess", "2,999,969"_yen,
                                 kFiveYearsWithBonus, Basis::AfterTax, "30,990"_yen,
                                 "3,000,030"_yen, "2,999,968"_yen},
                      MonthlyRow{"AfterTaxExactHitOfTheYenLess", "2,999,968"_yen,
                                 kFiveYearsWithBonus, Basis::AfterTax, "30,989"_yen,
                                 "2,999,968"_yen, "2,999,905"_yen},
                      MonthlyRow{"BonusAloneReaches", "1,000,000"_yen, kFiveYearsWithBonus,
                                 Basis::Gross, "1"_yen, "1,058,397"_yen, "0"_yen}),
    testing::RowName());

// Targets for one plan: the smallest, random ones up to what the largest monthly amount brings,
// and for a few random monthly amounts the amount each brings and the yen on either side.
std::vector<Money> targetsFor(std::mt19937_64& random, SavingsPlan plan, Basis basis) {
  plan.monthly = kSavingsMonthlyLimit;
  const std::int64_t most = countedAmount(plan, basis).raw() / Money::kScale;
  std::uniform_int_distribution<std::int64_t> anyTarget(1, most);
  std::uniform_int_distribution<std::int32_t> anyMonthly(1, 100'000);
  std::vector<std::int64_t> yen = {1, most};
  for (int i = 0; i < 6; ++i) yen.push_back(anyTarget(random));
  for (int i = 0; i < 4; ++i) {
    plan.monthly = moneyFromInteger(anyMonthly(random));
    const std::int64_t brought = countedAmount(plan, basis).raw() / Money::kScale;
    yen.insert(yen.end(), {brought - 1, brought, brought + 1});
  }
  std::vector<Money> targets;
  for (const std::int64_t t : yen) {
    targets.push_back(moneyFromWholeNumber(std::clamp<std::int64_t>(t, 1, 100'000'000)));
  }
  std::sort(targets.begin(), targets.end());
  return targets;
}

SavingsPlan randomPlan(std::mt19937_64& random, std::int32_t months) {
  std::uniform_int_distribution<int> anyBits(0, 0xFFF);
  std::uniform_int_distribution<std::int32_t> anyMonth(1, 12);
  std::uniform_int_distribution<std::int32_t> anyBonus(0, 1'000'000);
  const std::int32_t bonus = random() % 4 == 0 ? 0 : anyBonus(random);
  return planOf("1", std::to_string(bonus),
                BonusMonths::fromBits(static_cast<std::uint16_t>(anyBits(random) | 1)), 2027,
                anyMonth(random), std::to_string(months), testing::randomRateText(random));
}

// The fast search against the count on every month count, with random bonuses, bonus months,
// start months and rates, before and after tax. One counting pass per plan serves all its
// targets in ascending order: for each it stops at the same monthly amount counting from 1
// would.
TEST(MonthlyForTargetSearch, AgreesWithTheCountAcrossEveryPlan) {
  std::mt19937_64 random(20261214);
  for (int months = 12; months <= 84; ++months) {
    for (const Basis basis : {Basis::Gross, Basis::AfterTax}) {
      const SavingsPlan plan = randomPlan(random, months);
      SavingsPlan counted = plan;
      counted.monthly = moneyFromInteger(1);
      Money amount = countedAmount(counted, basis);
      for (const Money target : targetsFor(random, plan, basis)) {
        while (amount < target) {
          counted.monthly = counted.monthly + moneyFromInteger(1);
          amount = countedAmount(counted, basis);
        }
        ASSERT_EQ(monthlyForTarget(target, plan, basis), counted.monthly)
            << "target " << target << ", " << basis << ", " << plan;
      }
    }
  }
}

TEST(MonthlyForTargetSearch, ReachesTheLargestTargetWithTheMonthsAlone) {
  const SavingsPlan plan = planOf("1", "", {}, 2027, 1, "12", "0");
  // 100,000,000 / 12 = 8,333,333.33…: 8,333,334 × 12 = 100,000,008.
  EXPECT_EQ(monthlyForTarget(kSavingsTargetLimit, plan, Basis::Gross), "8,333,334"_yen);
  EXPECT_EQ(monthlyForTarget(kSavingsTargetLimit, plan, Basis::AfterTax), "8,333,334"_yen);
}

TEST(MonthlyForTargetSearch, RefusesTermsOutsideItsProof) {
  SavingsPlan plan = kFiveYearsWithBonus;
  EXPECT_THROW(monthlyForTarget(kSavingsTargetLimit + moneyFromInteger(1), plan, Basis::Gross),
               std::domain_error);
  plan.monthCount = 11;
  EXPECT_THROW(monthlyForTarget("1,000"_yen, plan, Basis::Gross), std::domain_error);
  plan.monthCount = 60;
  plan.annualRate = -0.01;
  EXPECT_THROW(monthlyForTarget("1,000"_yen, plan, Basis::AfterTax), std::domain_error);
}

struct MonthsRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const MonthsRow& row) { return os << row.name; }
  Money target;
  SavingsPlan plan;
  Basis basis;
  std::optional<std::int32_t> months;
  Money reached;  // at the answer, or at 84 months when none
};

class MonthsForTarget : public ::testing::TestWithParam<MonthsRow> {};

TEST_P(MonthsForTarget, MatchesTheValueWorkedByHandAndTheCount) {
  const auto& row = GetParam();
  const auto found = monthsForTarget(row.target, row.plan, row.basis);
  EXPECT_EQ(found, row.months);
  SavingsPlan plan = row.plan;
  plan.monthCount = found.value_or(84);
  EXPECT_EQ(reachedAmount(planFiguresOf(plan), row.basis), row.reached);
  EXPECT_EQ(countMonthsForTarget(row.target, row.plan, row.basis), found);
}

const SavingsPlan kThirtyThousandAtOnePercent = planOf("30,000", "", {}, 2027, 4, "12", "1");
const SavingsPlan kWithJuneBonus = planOf("30,000", "200,000", {6}, 2027, 4, "12", "1");

// 30,000 a month at 1 %: e(n) = 30,000n + 30,000 × n(n + 1)/2 × 0.01 / 12 = 30,000n + 12.5n(n + 1).
// n = 12: 360,000 + 1,950 = 361,950.
// n = 32: 960,000 + 13,200 = 973,200.  n = 33: 990,000 + 14,025 = 1,004,025.
// n = 34: 1,020,000 + 14,875 = 1,034,875.  n = 84: 2,520,000 + 89,250 = 2,609,250.
// After tax: n = 33: 14,025 → 2,147.9… → 2,147 and 701.25 → 701; net 1,001,177.
//            n = 34: 14,875 → 2,278.1… → 2,278 and 743.75 → 743; net 1,031,854.
// With 200,000 each June from 2027-04, installments 3, 15, 27: n = 27 has S = 200,000 ×
// (25 + 13 + 1) = 7,800,000, x = (30,000 × 378 + 7,800,000) × 0.01 / 12 = 15,950, e = 810,000 +
// 600,000 + 15,950 = 1,425,950; n = 26 pays only two bonuses: 780,000 + 400,000 + (30,000 × 351
// + 200,000 × (24 + 12)) × 0.01 / 12 = 1,180,000 + 14,775 = 1,194,775.
INSTANTIATE_TEST_SUITE_P(
    ByHand, MonthsForTarget,
    ::testing::Values(MonthsRow{"Gross", "1,000,000"_yen, kThirtyThousandAtOnePercent, Basis::Gross,
                                33, "1,004,025"_yen},
                      MonthsRow{"AfterTaxStillInTheSameMonth", "1,000,000"_yen,
                                kThirtyThousandAtOnePercent, Basis::AfterTax, 33, "1,001,177"_yen},
                      MonthsRow{"AfterTaxNeedsAMonthMore", "1,003,000"_yen,
                                kThirtyThousandAtOnePercent, Basis::AfterTax, 34, "1,031,854"_yen},
                      MonthsRow{"GrossExactHit", "1,004,025"_yen, kThirtyThousandAtOnePercent,
                                Basis::Gross, 33, "1,004,025"_yen},
                      MonthsRow{"AnyTargetTheFirstYearReaches", "1"_yen,
                                kThirtyThousandAtOnePercent, Basis::Gross, 12, "361,950"_yen},
                      MonthsRow{"EightyFourMonthsFallShort", "10,000,000"_yen,
                                kThirtyThousandAtOnePercent, Basis::Gross, std::nullopt,
                                "2,609,250"_yen},
                      MonthsRow{"EightyFourMonthsJustReach", "2,609,250"_yen,
                                kThirtyThousandAtOnePercent, Basis::Gross, 84, "2,609,250"_yen},
                      MonthsRow{"TheMonthOfABonus", "1,200,000"_yen, kWithJuneBonus, Basis::Gross,
                                27, "1,425,950"_yen}),
    testing::RowName());

// The fast search against counting the months from 12, on random plans and on targets around
// what each month count brings.
TEST(MonthsForTargetSearch, AgreesWithTheCountAcrossEveryPlan) {
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<std::int32_t> anyMonthly(1, 100'000);
  std::uniform_int_distribution<std::int32_t> anyMonths(12, 84);
  for (int i = 0; i < 400; ++i) {
    SavingsPlan plan = randomPlan(random, 12);
    plan.monthly = moneyFromInteger(i % 3 == 0 ? anyMonthly(random) % 100 + 1 : anyMonthly(random));
    for (const Basis basis : {Basis::Gross, Basis::AfterTax}) {
      SavingsPlan at = plan;
      at.monthCount = anyMonths(random);
      const std::int64_t yen = countedAmount(at, basis).raw() / Money::kScale;
      for (std::int64_t t : {std::int64_t{1}, yen - 1, yen, yen + 1, yen * 40}) {
        const Money target = moneyFromWholeNumber(std::clamp<std::int64_t>(t, 1, 100'000'000));
        ASSERT_EQ(monthsForTarget(target, plan, basis), countMonthsForTarget(target, plan, basis))
            << "target " << target << ", " << basis << ", " << plan;
      }
    }
  }
}

TEST(MonthsForTargetSearch, RefusesTermsOutsideItsProof) {
  SavingsPlan plan = kThirtyThousandAtOnePercent;
  plan.monthly = Money();
  EXPECT_THROW(monthsForTarget("1,000"_yen, plan, Basis::Gross), std::domain_error);
  plan.monthly = "30,000"_yen;
  plan.annualRate = -0.01;
  EXPECT_THROW(monthsForTarget("1,000"_yen, plan, Basis::Gross), std::domain_error);
}

// The target tab keeps four decimals of interest for every month count and reads the rate text
// straight into a double; the planner keeps the fixed tab's rules. 72,123 in 36 months at
// 1.2345 %: for 1,966 a month, 1,966 × 666 × 0.012345 / 12 = 1,346.999985 of interest. The
// target tab keeps 1,347.0000 and reaches 70,776 + 1,347 = 72,123 with 1,966; the planner cuts
// it to 1,346, 72,122, and needs 1,967 (72,159).
TEST(MonthlyForTargetAndTheTargetTab, DifferByAYenWhereTheCutDropsTheLastFraction) {
  const auto terms = checkPlanInputs({"72,123", "", "36", "1.2345"}, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(findRequiredInstallment(*terms), "1,966"_yen);
  const SavingsPlan plan = planOf("1", "", {}, 2027, 1, "36", "1.2345");
  EXPECT_EQ(monthlyForTarget("72,123"_yen, plan, Basis::Gross), "1,967"_yen);
}

// Below 36 months, for rates of up to four decimals, the two agree; from 36 months the planner
// needs at most one yen more.
TEST(MonthlyForTargetAndTheTargetTab, AgreeBelowThirtySixMonthsAndDifferByAtMostAYenAfter) {
  std::mt19937_64 random(20261216);
  std::uniform_int_distribution<std::int32_t> anyTarget(1, 23'275'000);
  std::uniform_int_distribution<int> anyRate(0, 500'000);
  for (int months = 12; months <= 84; ++months) {
    for (int i = 0; i < 40; ++i) {
      const int tenThousandths = anyRate(random);
      const std::string rate = std::to_string(tenThousandths / 10'000) + "." +
                               std::to_string(10'000 + tenThousandths % 10'000).substr(1);
      const std::string target = std::to_string(anyTarget(random));
      const auto terms =
          checkPlanInputs({target, "", std::to_string(months), rate}, PlanKind::Target);
      ASSERT_TRUE(terms.has_value());
      const Money tab = findRequiredInstallment(*terms);
      const Money planner = monthlyForTarget(
          terms->amount, planOf("1", "", {}, 2027, 1, std::to_string(months), rate), Basis::Gross);
      const std::string where = target + " in " + std::to_string(months) + " months at " + rate;
      if (months < 36) {
        ASSERT_EQ(planner, tab) << where;
      } else {
        ASSERT_TRUE(planner == tab || planner == tab + moneyFromInteger(1)) << where;
      }
    }
  }
}

struct AcceptedRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AcceptedRow& row) {
    return os << row.name;
  }
  SavingsPlanInputs inputs;
  SavingsPlan plan;
};

class AcceptedSavingsPlan : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(AcceptedSavingsPlan, GivesThePlan) {
  const SavingsPlanCheck plan = checkSavingsPlanInputs(GetParam().inputs);
  ASSERT_TRUE(plan.has_value()) << nameOf(*plan.refusal());
  EXPECT_EQ(*plan, GetParam().plan);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedSavingsPlan,
    ::testing::Values(
        AcceptedRow{"JuneAndDecember",
                    {"30,000", "100,000", kJuneAndDecember, "2027", "4", "5", "", "2.5"},
                    {"30,000"_yen, "100,000"_yen, kJuneAndDecember, CalendarMonth(2027, 4), 60,
                     2.5 / 100.0}},
        AcceptedRow{"NoBonusTextIsNoBonus",
                    {"1", "", {}, "1900", "1", "", "12", "0"},
                    {"1"_yen, "0"_yen, {}, CalendarMonth(1900, 1), 12, 0.0}},
        AcceptedRow{"AZeroBonusNeedsNoMonths",
                    {"1", "0", {}, "2100", "12", "7", "", "50"},
                    {"1"_yen, "0"_yen, {}, CalendarMonth(2100, 12), 84, 0.5}},
        AcceptedRow{"Limits",
                    {"100,000", "1,000,000", {1}, "2027", "01", "1", "72", "50"},
                    {"100,000"_yen, "1,000,000"_yen, {1}, CalendarMonth(2027, 1), 84, 0.5}},
        AcceptedRow{"ZerosAfterThePointAreWholeYen",
                    {"1.00", "2.0", {3}, "2027.0", "3.", "", "12", "1"},
                    {"1"_yen, "2"_yen, {3}, CalendarMonth(2027, 3), 12, 0.01}},
        AcceptedRow{"RateRoundedAsOnTheFixedTab",
                    {"1", "", {}, "2027", "1", "", "12", "3.33335"},
                    {"1"_yen, "0"_yen, {}, CalendarMonth(2027, 1), 12, 3.3334 / 100.0}}),
    testing::RowName());

struct RefusedRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const RefusedRow& row) {
    return os << row.name;
  }
  SavingsPlanInputs inputs;
  SavingsPlanRefusal refusal;  // the first rule that fails
};

class RefusedSavingsPlan : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedSavingsPlan, NamesTheFirstRuleThatFails) {
  const SavingsPlanCheck plan = checkSavingsPlanInputs(GetParam().inputs);
  EXPECT_FALSE(plan.has_value());
  EXPECT_EQ(plan.refusal(), GetParam().refusal);
}

using R = SavingsPlanRefusal;
const BonusMonths kJune{6};

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSavingsPlan,
    ::testing::Values(
        RefusedRow{"MonthlyEmpty", {"", "", {}, "", "", "", "", ""}, R::MonthlyEmpty},
        RefusedRow{
            "MonthlyNotANumber", {"1x", "", {}, "2027", "1", "1", "", "1"}, R::MonthlyNotANumber},
        RefusedRow{"MonthlyOverLimit",
                   {"100,001", "", {}, "2027", "1", "1", "", "1"},
                   R::MonthlyOverLimit},
        RefusedRow{"MonthlyTooLargeForMoney",
                   {"99999999999999999999", "x", {}, "", "", "", "", ""},
                   R::MonthlyOverLimit},
        RefusedRow{"MonthlyZero", {"0", "", {}, "2027", "1", "1", "", "1"}, R::MonthlyUnderLimit},
        RefusedRow{
            "MonthlyUnderAYen", {"0.5", "", {}, "2027", "1", "1", "", "1"}, R::MonthlyUnderLimit},
        RefusedRow{"MonthlyWithAFraction",
                   {"1,000.00001", "", {}, "2027", "1", "1", "", "1"},
                   R::MonthlyNotWholeYen},
        RefusedRow{"BonusNotANumber", {"1", "..", kJune, "", "", "", "", ""}, R::BonusNotANumber},
        RefusedRow{"BonusOverLimit",
                   {"1", "1,000,001", kJune, "2027", "1", "1", "", "1"},
                   R::BonusOverLimit},
        RefusedRow{"BonusWithAFraction",
                   {"1", "0.5", kJune, "2027", "1", "1", "", "1"},
                   R::BonusNotWholeYen},
        RefusedRow{"BonusWithoutMonths", {"1", "1", {}, "", "", "", "", ""}, R::BonusWithoutMonths},
        RefusedRow{"StartYearEmpty", {"1", "", {}, "", "1", "1", "", "1"}, R::StartYearEmpty},
        RefusedRow{
            "StartYearNotANumber", {"1", "", {}, "20x7", "", "", "", ""}, R::StartYearNotANumber},
        RefusedRow{"StartYearWithAFraction",
                   {"1", "", {}, "2027.5", "1", "1", "", "1"},
                   R::StartYearNotANumber},
        RefusedRow{
            "StartYearTooEarly", {"1", "", {}, "1899", "1", "1", "", "1"}, R::StartYearOutOfRange},
        RefusedRow{
            "StartYearTooLate", {"1", "", {}, "2101", "", "", "", ""}, R::StartYearOutOfRange},
        RefusedRow{"StartYearPastInt32",
                   {"1", "", {}, "99999999999", "1", "1", "", "1"},
                   R::StartYearOutOfRange},
        RefusedRow{"StartMonthEmpty", {"1", "", {}, "2027", "", "1", "", "1"}, R::StartMonthEmpty},
        RefusedRow{"StartMonthNotANumber",
                   {"1", "", {}, "2027", "1.2.", "1", "", "1"},
                   R::StartMonthNotANumber},
        RefusedRow{
            "StartMonthZero", {"1", "", {}, "2027", "0", "1", "", "1"}, R::StartMonthOutOfRange},
        RefusedRow{
            "StartMonthThirteen", {"1", "", {}, "2027", "13", "", "", ""}, R::StartMonthOutOfRange},
        RefusedRow{"PeriodEmpty", {"1", "", {}, "2027", "1", "", "", ""}, R::PeriodEmpty},
        RefusedRow{"YearsNotANumber", {"1", "", {}, "2027", "1", "x", "", ""}, R::YearsNotANumber},
        RefusedRow{"EightYears", {"1", "", {}, "2027", "1", "8", "", "1"}, R::YearsOverLimit},
        RefusedRow{
            "MonthsNotANumber", {"1", "", {}, "2027", "1", "", ".", "1"}, R::MonthsNotANumber},
        RefusedRow{
            "EightyFiveMonths", {"1", "", {}, "2027", "1", "", "85", "1"}, R::MonthsOverLimit},
        RefusedRow{"SevenYearsAndAMonth",
                   {"1", "", {}, "2027", "1", "7", "1", "1"},
                   R::MonthCountOverLimit},
        RefusedRow{
            "ElevenMonths", {"1", "", {}, "2027", "1", "", "11", ""}, R::MonthCountUnderLimit},
        RefusedRow{"RateEmpty", {"1", "", {}, "2027", "1", "1", "", ""}, R::RateEmpty},
        RefusedRow{
            "RateNotANumber", {"1", "", {}, "2027", "1", "1", "", "1.2.3"}, R::RateNotANumber},
        RefusedRow{
            "RateOverLimit", {"1", "", {}, "2027", "1", "1", "", "50.00006"}, R::RateOverLimit}),
    testing::RowName());

struct TargetRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TargetRow& row) { return os << row.name; }
  std::string text;
  std::optional<Money> target;
  std::optional<SavingsPlanRefusal> refusal;
};

class SavingsTarget : public ::testing::TestWithParam<TargetRow> {};

TEST_P(SavingsTarget, IsWholeYenWithinItsLimits) {
  const SavingsTargetCheck target = checkSavingsTarget(GetParam().text);
  EXPECT_EQ(std::optional<Money>(target), GetParam().target);
  EXPECT_EQ(target.refusal(), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavingsTarget,
    ::testing::Values(TargetRow{"Smallest", "1", "1"_yen, std::nullopt},
                      TargetRow{"Largest", "100,000,000", "100,000,000"_yen, std::nullopt},
                      TargetRow{"Empty", "", std::nullopt, R::TargetEmpty},
                      TargetRow{"NotANumber", "1e6", std::nullopt, R::TargetNotANumber},
                      TargetRow{"OverLimit", "100,000,001", std::nullopt, R::TargetOverLimit},
                      TargetRow{"Zero", "0", std::nullopt, R::TargetUnderLimit},
                      TargetRow{"WithAFraction", "1.5", std::nullopt, R::TargetNotWholeYen}),
    testing::RowName());

TEST(SavingsPlanRefusal, NamesEveryRule) {
  EXPECT_EQ(nameOf(R::MonthlyEmpty), "MonthlyEmpty");
  EXPECT_EQ(nameOf(R::BonusWithoutMonths), "BonusWithoutMonths");
  EXPECT_EQ(nameOf(R::RateOverLimit), "RateOverLimit");
  EXPECT_EQ(nameOf(R::TargetNotWholeYen), "TargetNotWholeYen");
  EXPECT_EQ(printed(R::StartMonthOutOfRange), "StartMonthOutOfRange");
}

TEST(SavingsPlan, PrintsAsItReads) {
  const SavingsPlan plan = planOf("30,000", "100,000", kJuneAndDecember, 2027, 4, "60", "2.5");
  EXPECT_EQ(printed(plan),
            "30000 a month, 100000 more in {6, 12}, 60 months from 2027-04 at 0.025");
  EXPECT_EQ(printed(Basis::AfterTax), "after tax");
}

}  // namespace
}  // namespace tavimo
