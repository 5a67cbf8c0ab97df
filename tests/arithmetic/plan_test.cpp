#include "arithmetic/plan.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

constexpr PlanKind kFixed = PlanKind::FixedInstallment;
constexpr PlanKind kTarget = PlanKind::Target;

struct AcceptedRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AcceptedRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  PlanKind kind;
  std::int32_t amount, years, months, monthCount;
  double annualRate;
};

class AcceptedPlan : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(AcceptedPlan, GivesTheTerms) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, row.kind);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(terms->amount, moneyFromInteger(row.amount));
  EXPECT_EQ(terms->years, moneyFromInteger(row.years));
  EXPECT_EQ(terms->months, moneyFromInteger(row.months));
  EXPECT_EQ(terms->monthCount, moneyFromInteger(row.monthCount));
  EXPECT_EQ(terms->annualRate, row.annualRate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedPlan,
    ::testing::Values(
        AcceptedRow{"RoadOfOneRequest", {"10,000", "", "12", "1"}, kFixed, 10'000, 0, 12, 12, 0.01},
        AcceptedRow{"SevenYearsAlone", {"1", "7", "", "1"}, kFixed, 1, 7, 0, 84, 0.01},
        AcceptedRow{"TwelveMonthsAlone", {"1", "", "12", "1"}, kFixed, 1, 0, 12, 12, 0.01},
        AcceptedRow{"YearsAndMonths", {"1", "1", "6", "2"}, kTarget, 1, 1, 6, 18, 0.02},
        AcceptedRow{"FixedAmountLimit", {"100,000", "1", "", "1"}, kFixed, 100'000, 1, 0, 12, 0.01},
        AcceptedRow{
            "TargetAmountLimit", {"23,275,000", "1", "", "1"}, kTarget, 23'275'000, 1, 0, 12, 0.01},
        AcceptedRow{"HighestRate", {"1", "1", "", "50"}, kFixed, 1, 1, 0, 12, 0.5},
        AcceptedRow{"ZeroRate", {"1", "1", "", "0"}, kTarget, 1, 1, 0, 12, 0.0},
        AcceptedRow{
            "FixedRateGoesThroughMoney", {"1", "1", "", ".00001"}, kFixed, 1, 1, 0, 12, 0.0},
        AcceptedRow{"TargetRateIsReadDirectly",
                    {"1", "1", "", ".00001"},
                    kTarget,
                    1,
                    1,
                    0,
                    12,
                    0.00001 / 100.0},
        AcceptedRow{"FixedRateRoundsTiesToEven",
                    {"1", "1", "", "3.33335"},
                    kFixed,
                    1,
                    1,
                    0,
                    12,
                    3.3334 / 100.0},
        AcceptedRow{"TargetRateKeepsEveryDecimal",
                    {"1", "1", "", "3.33335"},
                    kTarget,
                    1,
                    1,
                    0,
                    12,
                    3.33335 / 100.0}),
    testing::RowName());

struct RejectedRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const RejectedRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  PlanKind kind;
};

class RejectedPlan : public ::testing::TestWithParam<RejectedRow> {};

TEST_P(RejectedPlan, GivesNoTerms) {
  EXPECT_FALSE(checkPlanInputs(GetParam().inputs, GetParam().kind).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedPlan,
    ::testing::Values(RejectedRow{"EmptyAmount", {"", "1", "", "1"}, kFixed},
                      RejectedRow{"EmptyAmountBeforeBadRate", {"", "1", "", ".."}, kTarget},
                      RejectedRow{"NoPeriod", {"1", "", "", "1"}, kFixed},
                      RejectedRow{"EmptyRate", {"1", "1", "", ""}, kFixed},
                      RejectedRow{"FixedAmountPastLimit", {"100,001", "1", "", "1"}, kFixed},
                      RejectedRow{"TargetAmountPastLimit", {"23,275,001", "1", "", "1"}, kTarget},
                      RejectedRow{"AmountNotANumber", {"1x", "1", "", "1"}, kTarget},
                      RejectedRow{"EightYears", {"1", "8", "", "1"}, kFixed},
                      RejectedRow{"EightYearsWhateverTheMonths", {"1", "8", "0", "1"}, kFixed},
                      RejectedRow{"EightyFiveMonths", {"1", "", "85", "1"}, kFixed},
                      RejectedRow{"SevenYearsAndAMonth", {"1", "7", "1", "1"}, kTarget},
                      RejectedRow{"YearAndEightyFourMonths", {"1", "1", "84", "1"}, kFixed},
                      RejectedRow{"ElevenMonths", {"1", "", "11", "1"}, kFixed},
                      RejectedRow{"YearsPastInt32", {"1", "99999999999", "", "1"}, kFixed},
                      RejectedRow{"RateJustPastHalf", {"1", "1", "", "50.01"}, kFixed},
                      RejectedRow{"TargetRateJustPastHalf", {"1", "1", "", "50.000001"}, kTarget},
                      RejectedRow{"LonePointRate", {"1", "1", "", "."}, kFixed},
                      RejectedRow{"TwoPointsRate", {"1", "1", "", ".."}, kTarget}),
    testing::RowName());

TEST(PlanCheck, FixedRateRoundingCanBringARateUnderTheLimit) {
  // 50.00004 % becomes 50.0000 % through Money on the fixed-installment tab only.
  const PlanInputs inputs{"1", "1", "", "50.00004"};
  EXPECT_TRUE(checkPlanInputs(inputs, kFixed).has_value());
  EXPECT_FALSE(checkPlanInputs(inputs, kTarget).has_value());
}

}  // namespace
}  // namespace tavimo
