/*
 * Checks computeMaturityAmount for fixed-installment plans against hand-worked maturities. Each
 * row's inputs first pass checkPlanInputs as a fixed-installment plan, and the test stops if they
 * are refused. The figure compared is the maturity before display rounding.
 */
#include "arithmetic/maturity.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/money_literal.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;

struct MaturityRow {
  std::string name;
  // Only the name is printed, so a failing row is reported by its name rather than its fields.
  friend std::ostream& operator<<(std::ostream& os, const MaturityRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  Money maturity;  // before it is rounded for showing
};

class MaturityAmount : public ::testing::TestWithParam<MaturityRow> {};

TEST_P(MaturityAmount, MatchesTheWorkedValue) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::FixedInstallment);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(computeMaturityAmount(*terms), row.maturity);
}

// Example: 36 months gives 12,345 × 36 = 444,420 and 12,345 × 666 × 0.033 / 12 = 22,609.8675, cut
// to 22,609, so 467,029. At 35 months, 12,345 × 630 × 0.033 / 12 = 21,387.7125 keeps its four
// decimals.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, MaturityAmount,
    ::testing::Values(
        MaturityRow{"OneYearAtOnePercent", {"10,000", "", "12", "1"}, "120,650"_yen},
        MaturityRow{"ThreeYearsFloorsInterest", {"10,000", "", "36", "5"}, "387,750"_yen},
        MaturityRow{
            "ThirteenMonthsKeepsDecimals", {"12,345", "", "13", "1.23"}, "161,636.4799"_yen},
        MaturityRow{
            "ThirtyFiveMonthsKeepsDecimals", {"12,345", "", "35", "3.3"}, "453,462.7125"_yen},
        MaturityRow{"ThirtySixMonthsCutsToWholeYen", {"12,345", "3", "", "3.3"}, "467,029"_yen},
        MaturityRow{"FiveYears", {"30,000", "5", "", "2.5"}, "1,914,375"_yen},
        MaturityRow{"LargestPlan", {"100,000", "7", "", "50"}, "23,275,000"_yen},
        MaturityRow{"ZeroRateIsInstallmentsOnly", {"100,000", "", "84", "0"}, "8,400,000"_yen},
        MaturityRow{"HalfYenOfInterest", {"1", "1", "3", "5"}, "15.5"_yen}),
    testing::RowName());

}  // namespace
}  // namespace tavimo
