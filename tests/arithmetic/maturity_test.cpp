#include "arithmetic/maturity.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

struct MaturityRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const MaturityRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  std::int64_t maturityRaw;  // ten-thousandths
};

class MaturityAmount : public ::testing::TestWithParam<MaturityRow> {};

TEST_P(MaturityAmount, MatchesTheWorkedValue) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::FixedInstallment);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(computeMaturityAmount(*terms).raw(), row.maturityRaw);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, MaturityAmount,
    ::testing::Values(
        MaturityRow{"OneYearAtOnePercent", {"10,000", "", "12", "1"}, 1'206'500'000},
        MaturityRow{"ThreeYearsFloorsInterest", {"10,000", "", "36", "5"}, 3'877'500'000},
        MaturityRow{"ThirteenMonthsKeepsDecimals", {"12,345", "", "13", "1.23"}, 1'616'364'799},
        MaturityRow{"ThirtyFiveMonthsKeepsDecimals", {"12,345", "", "35", "3.3"}, 4'534'627'125},
        MaturityRow{"ThirtySixMonthsCutsToWholeYen", {"12,345", "3", "", "3.3"}, 4'670'290'000},
        MaturityRow{"FiveYears", {"30,000", "5", "", "2.5"}, 19'143'750'000},
        MaturityRow{"LargestPlan", {"100,000", "7", "", "50"}, 232'750'000'000},
        MaturityRow{"ZeroRateIsInstallmentsOnly", {"100,000", "", "84", "0"}, 84'000'000'000},
        MaturityRow{"HalfYenOfInterest", {"1", "1", "3", "5"}, 155'000}),
    testing::RowName());

}  // namespace
}  // namespace tavimo
