#include "arithmetic/installment.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/breakdown.h"
#include "support/counting_search.h"
#include "support/money_literal.h"
#include "support/random_rate.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;
using testing::countedNetReceived;
using testing::countRequiredInstallment;
using testing::countRequiredInstallmentAfterTax;

struct InstallmentRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const InstallmentRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money installment;
  Money maturity;  // of that installment, as the search reckons it
};

class RequiredInstallment : public ::testing::TestWithParam<InstallmentRow> {};

TEST_P(RequiredInstallment, MatchesTheWorkedValueAndTheCount) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  const Money k = findRequiredInstallment(*terms);
  EXPECT_EQ(k, row.installment);
  EXPECT_EQ(maturityOfInstallment(k, *terms), row.maturity);
  EXPECT_EQ(countRequiredInstallment(*terms), k);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, RequiredInstallment,
    ::testing::Values(
        InstallmentRow{
            "ExactHitIsNotPassed", {"120,650", "", "12", "1"}, "10,000"_yen, "120,650"_yen},
        InstallmentRow{
            "OneYearAtOnePercent", {"1,000,000", "1", "", "1"}, "82,885"_yen, "1,000,007.525"_yen},
        InstallmentRow{
            "ThreeYears", {"1,000,000", "", "36", "3.5"}, "26,356"_yen, "1,000,012.53"_yen},
        InstallmentRow{
            "SevenYearsAtHalf", {"1,000,000", "", "84", "50"}, "4,297"_yen, "1,000,126.75"_yen},
        InstallmentRow{
            "LargestTarget", {"23,275,000", "7", "", "50"}, "100,000"_yen, "23,275,000"_yen},
        InstallmentRow{
            "WorstCaseCount", {"23,275,000", "", "12", "0"}, "1,939,584"_yen, "23,275,008"_yen},
        InstallmentRow{"SmallestTarget", {"12", "", "12", "0"}, "1"_yen, "12"_yen},
        InstallmentRow{"OneYenOverSmallest", {"13", "", "12", "0"}, "2"_yen, "24"_yen},
        InstallmentRow{
            "ThreeYearMaturityBack", {"387,750", "", "36", "5"}, "10,000"_yen, "387,750"_yen},
        InstallmentRow{
            "FiveYearMaturityBack", {"1,914,375", "", "60", "2.5"}, "30,000"_yen, "1,914,375"_yen}),
    testing::RowName());

TEST(RequiredInstallmentSearch, RefusesTermsWhereTheAmountNeedNotRise) {
  PlanTerms terms;
  terms.amount = moneyFromInteger(1'000);
  terms.monthCount = moneyFromInteger(12);
  terms.annualRate = -1.0;
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
  terms.annualRate = std::nan("");
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
  terms.annualRate = 0.0;
  terms.monthCount = Money();
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
}

struct ReckoningRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const ReckoningRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money installment;
  Money maturity;
};

class MaturityOfInstallment : public ::testing::TestWithParam<ReckoningRow> {};

TEST_P(MaturityOfInstallment, MatchesTheValueWorkedByHand) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(maturityOfInstallment(row.installment, *terms), row.maturity);
}

// e(k) = k·n + (k·(n + 1)·n / 2) · (r / 12), the interest rounded to four decimals for every
// month count. Worked by hand on the exact decimals; none of these lies near a tie at the fifth
// decimal, so the binary doubles on the way cannot change the result.
INSTANTIATE_TEST_SUITE_P(
    ByHand, MaturityOfInstallment,
    ::testing::Values(
        // 1 × 84 = 84; 1 × 85 × 84 / 2 = 3,570; 3,570 × 0.0314159 / 12 = 9.34623025 → 9.3462.
        ReckoningRow{"OneYenAtAnOddRate", {"1", "", "84", "3.14159"}, "1"_yen, "93.3462"_yen},
        // 7 × 84 = 588; 7 × 3,570 = 24,990; 24,990 × 0.0314159 / 12 = 65.42361175 → 65.4236.
        ReckoningRow{"SevenYen", {"1", "", "84", "3.14159"}, "7"_yen, "653.4236"_yen},
        // 65,432 × 84 = 5,496,288; 65,432 × 3,570 = 233,592,240;
        // × 0.0314159 / 12 = 611,542.537718 → 611,542.5377.
        ReckoningRow{
            "LargerInstallment", {"1", "", "84", "3.14159"}, "65,432"_yen, "6,107,830.5377"_yen},
        // 12,345 × 36 = 444,420; 12,345 × 37 × 36 / 2 = 8,221,770; × 0.033 / 12 = 22,609.8675,
        // kept although the plan runs 36 months (the fixed tab would cut it to 22,609).
        ReckoningRow{"NoCutToWholeYenFromThirtySixMonths",
                     {"1", "3", "", "3.3"},
                     "12,345"_yen,
                     "467,029.8675"_yen},
        // 1 × 15 = 15; 1 × 16 × 15 / 2 = 120; 120 × 0.05 / 12 = 0.5.
        ReckoningRow{"HalfYenOfInterest", {"1", "1", "3", "5"}, "1"_yen, "15.5"_yen},
        // 82,884 × 12 = 994,608; 82,884 × 78 = 6,464,952; × 0.01 / 12 = 5,387.46.
        ReckoningRow{
            "OneYenBelowTheWorkedValue", {"1", "1", "", "1"}, "82,884"_yen, "999,995.46"_yen},
        // No interest: 1,939,583 × 12 = 23,274,996, one step below the worst-case target.
        ReckoningRow{"NoInterest", {"1", "", "12", "0"}, "1,939,583"_yen, "23,274,996"_yen}),
    testing::RowName());

using testing::randomRateText;

// Targets for one plan: the smallest and largest, random ones, and for a few random
// installments the amount each brings and the yen on either side of it.
template <typename AmountOf>
std::vector<std::int32_t> targetsFor(std::mt19937_64& random, AmountOf amountOf) {
  std::uniform_int_distribution<std::int32_t> anyTarget(1, 23'275'000);
  std::uniform_int_distribution<std::int32_t> anyInstallment(1, 100'000);
  std::vector<std::int32_t> targets = {1, 2, 23'275'000};
  for (int i = 0; i < 12; ++i) targets.push_back(anyTarget(random));
  for (int i = 0; i < 6; ++i) {
    const Money amount = amountOf(moneyFromInteger(anyInstallment(random)));
    const auto wholeYen = static_cast<std::int32_t>(amount.raw() / Money::kScale);
    for (std::int32_t t : {wholeYen - 1, wholeYen, wholeYen + 1}) {
      if (t >= 1 && t <= 23'275'000) targets.push_back(t);
    }
  }
  std::sort(targets.begin(), targets.end());
  return targets;
}

// Compares the fast search with the count on every month count, on rates from 0 to 50 % and on
// targets from 1 to the largest, including targets that a whole installment meets exactly and
// the yen on either side. One counting pass per plan serves all its targets in ascending order:
// for each target it stops at the same k that counting from 1 would.
TEST(RequiredInstallmentSearch, AgreesWithTheCountAcrossEveryPlan) {
  std::mt19937_64 random(20261212);
  for (int months = 12; months <= 84; ++months) {
    const std::vector<std::string> rates = {"0", "50", ".00001", randomRateText(random),
                                            randomRateText(random)};
    for (const std::string& rate : rates) {
      const auto plan = checkPlanInputs({"1", "", std::to_string(months), rate}, PlanKind::Target);
      ASSERT_TRUE(plan.has_value()) << rate;
      const auto targets =
          targetsFor(random, [&](Money k) { return maturityOfInstallment(k, *plan); });

      Money k = moneyFromInteger(1);
      Money e = maturityOfInstallment(k, *plan);
      for (std::int32_t target : targets) {
        PlanTerms terms = *plan;
        terms.amount = moneyFromInteger(target);
        while (e < terms.amount) {
          k = k + moneyFromInteger(1);
          e = maturityOfInstallment(k, terms);
        }
        ASSERT_EQ(findRequiredInstallment(terms), k)
            << "target " << target << ", " << months << " months, rate '" << rate << "'";
      }
    }
  }
}

struct AfterTaxRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AfterTaxRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money installment;
  Money netReceived;  // of that installment
};

class RequiredInstallmentAfterTax : public ::testing::TestWithParam<AfterTaxRow> {};

TEST_P(RequiredInstallmentAfterTax, MatchesTheValueWorkedByHandAndTheCount) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  const Money k = findRequiredInstallmentAfterTax(*terms);
  EXPECT_EQ(k, row.installment);
  EXPECT_EQ(targetBreakdownOf(k, *terms).netReceived, row.netReceived);
  EXPECT_EQ(countRequiredInstallmentAfterTax(*terms), k);
}

// net(k) = M − ⌊0.15315 · I⌋ − ⌊0.05 · I⌋ with M = e(k) rounded to whole yen (halves up) and
// I = M − n·k. Worked by hand:
// - 12 months at 1 %: e(k) = 12k + 78k × 0.01 / 12 = 12.065k.
//   k = 82,975: e = 1,001,093.375, M = 1,001,093, I = 5,393; 825.93795 → 825, 269.65 → 269;
//   net = 999,999.
//   k = 82,976: e = 1,001,105.44, M = 1,001,105, I = 5,393; net = 1,000,011.
//   k = 82,977: e = 1,001,117.505, M = 1,001,118, I = 5,394; 826.0911 → 826, 269.7 → 269;
//   net = 1,000,023.
// - 84 months at 50 %: e(k) = 84k + 3,570k × 0.5 / 12 = 232.75k.
//   k = 4,937: e = 1,149,086.75, M = 1,149,087, I = 734,379; 112,470.14385 → 112,470,
//   36,718.95 → 36,718; net = 999,899.
//   k = 4,938: e = 1,149,319.5, M = 1,149,320 (half up), I = 734,528; 112,492.9632 → 112,492,
//   36,726.4 → 36,726; net = 1,000,102.
//   k = 4,939: e = 1,149,552.25, M = 1,149,552, I = 734,676; 112,515.6294 → 112,515,
//   36,733.8 → 36,733; net = 1,000,304.
//   k = 114,920: e = 26,747,630, I = 17,094,350; 2,617,999.7025 → 2,617,999,
//   854,717.5 → 854,717; net = 23,274,914.
//   k = 114,921: e = 26,747,862.75, M = 26,747,863, I = 17,094,499; 2,618,022.52185 →
//   2,618,022, 854,724.95 → 854,724; net = 23,275,117.
//   k = 1: e = 232.75, M = 233, I = 149; 22.81935 → 22, 7.45 → 7; net = 204.
// - 12 months at 0 %: no interest, no tax, net = 12k.
INSTANTIATE_TEST_SUITE_P(
    ByHand, RequiredInstallmentAfterTax,
    ::testing::Values(
        AfterTaxRow{
            "OneYearAtOnePercent", {"1,000,000", "", "12", "1"}, "82,976"_yen, "1,000,011"_yen},
        AfterTaxRow{"ExactHitOneYenBelow", {"999,999", "", "12", "1"}, "82,975"_yen, "999,999"_yen},
        AfterTaxRow{"ExactHit", {"1,000,011", "", "12", "1"}, "82,976"_yen, "1,000,011"_yen},
        AfterTaxRow{"OneYenPastAHit", {"1,000,012", "", "12", "1"}, "82,977"_yen, "1,000,023"_yen},
        AfterTaxRow{
            "SevenYearsAtHalf", {"1,000,000", "", "84", "50"}, "4,938"_yen, "1,000,102"_yen},
        AfterTaxRow{"HitOnAMaturityRoundedUpFromAHalf",
                    {"1,000,102", "", "84", "50"},
                    "4,938"_yen,
                    "1,000,102"_yen},
        AfterTaxRow{
            "OneYenPastTheHalf", {"1,000,103", "", "84", "50"}, "4,939"_yen, "1,000,304"_yen},
        AfterTaxRow{
            "LargestTargetAtHalf", {"23,275,000", "7", "", "50"}, "114,921"_yen, "23,275,117"_yen},
        AfterTaxRow{"SmallestTarget", {"1", "7", "", "50"}, "1"_yen, "204"_yen},
        AfterTaxRow{"NoInterestIsTheGrossSearch",
                    {"23,275,000", "", "12", "0"},
                    "1,939,584"_yen,
                    "23,275,008"_yen},
        AfterTaxRow{"TwelveYenAtNoInterest", {"12", "", "12", "0"}, "1"_yen, "12"_yen},
        AfterTaxRow{"ThirteenYenAtNoInterest", {"13", "", "12", "0"}, "2"_yen, "24"_yen}),
    testing::RowName());

TEST(RequiredInstallmentAfterTaxSearch, RefusesTermsWhereTheNetAmountNeedNotRise) {
  PlanTerms terms;
  terms.amount = moneyFromInteger(1'000);
  terms.monthCount = moneyFromInteger(12);
  terms.annualRate = -1.0;
  EXPECT_THROW(findRequiredInstallmentAfterTax(terms), std::domain_error);
  terms.annualRate = std::nan("");
  EXPECT_THROW(findRequiredInstallmentAfterTax(terms), std::domain_error);
  terms.annualRate = 0.5;
  terms.monthCount = moneyFromInteger(2);
  EXPECT_THROW(findRequiredInstallmentAfterTax(terms), std::domain_error);
  terms.monthCount = moneyFromInteger(3);
  EXPECT_NO_THROW(findRequiredInstallmentAfterTax(terms));
}

// The after-tax search against the count, as the gross search is compared above; the count
// reckons the net amount from the law's figures, not with the library's tax and rounding.
TEST(RequiredInstallmentAfterTaxSearch, AgreesWithTheCountAcrossEveryPlan) {
  std::mt19937_64 random(20261213);
  for (int months = 12; months <= 84; ++months) {
    const std::vector<std::string> rates = {"0", "50", ".00001", randomRateText(random),
                                            randomRateText(random)};
    for (const std::string& rate : rates) {
      const auto plan = checkPlanInputs({"1", "", std::to_string(months), rate}, PlanKind::Target);
      ASSERT_TRUE(plan.has_value()) << rate;
      const auto targets =
          targetsFor(random, [&](Money k) { return countedNetReceived(k, *plan); });

      Money k = moneyFromInteger(1);
      Money net = countedNetReceived(k, *plan);
      for (std::int32_t target : targets) {
        PlanTerms terms = *plan;
        terms.amount = moneyFromInteger(target);
        while (net < terms.amount) {
          k = k + moneyFromInteger(1);
          net = countedNetReceived(k, terms);
        }
        const std::string where = "target " + std::to_string(target) + ", " +
                                  std::to_string(months) + " months, rate '" + rate + "'";
        ASSERT_EQ(findRequiredInstallmentAfterTax(terms), k) << where;
        ASSERT_EQ(targetBreakdownOf(k, terms).netReceived, net) << where;
      }
    }
  }
}

}  // namespace
}  // namespace tavimo
