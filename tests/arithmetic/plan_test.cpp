#include "arithmetic/plan.h"

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/money_literal.h"
#include "support/table_name.h"

namespace tavimo {

// Failures name the rule, not its number.
void PrintTo(PlanRefusal refusal, std::ostream* os) {
  switch (refusal) {
    case PlanRefusal::AmountEmpty:
      *os << "AmountEmpty";
      return;
    case PlanRefusal::PeriodEmpty:
      *os << "PeriodEmpty";
      return;
    case PlanRefusal::RateEmpty:
      *os << "RateEmpty";
      return;
    case PlanRefusal::AmountNotANumber:
      *os << "AmountNotANumber";
      return;
    case PlanRefusal::AmountOverLimit:
      *os << "AmountOverLimit";
      return;
    case PlanRefusal::YearsNotANumber:
      *os << "YearsNotANumber";
      return;
    case PlanRefusal::YearsOverLimit:
      *os << "YearsOverLimit";
      return;
    case PlanRefusal::MonthsNotANumber:
      *os << "MonthsNotANumber";
      return;
    case PlanRefusal::MonthsOverLimit:
      *os << "MonthsOverLimit";
      return;
    case PlanRefusal::MonthCountOverLimit:
      *os << "MonthCountOverLimit";
      return;
    case PlanRefusal::MonthCountUnderLimit:
      *os << "MonthCountUnderLimit";
      return;
    case PlanRefusal::RateNotANumber:
      *os << "RateNotANumber";
      return;
    case PlanRefusal::RateOverLimit:
      *os << "RateOverLimit";
      return;
  }
  *os << "PlanRefusal " << static_cast<int>(refusal);
}

namespace {

using namespace testing::money_literals;

constexpr PlanKind kFixed = PlanKind::FixedInstallment;
constexpr PlanKind kTarget = PlanKind::Target;

struct AcceptedRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const AcceptedRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  PlanKind kind;
  Money amount;
  std::int32_t years, months, monthCount;
  double annualRate;
};

class AcceptedPlan : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(AcceptedPlan, GivesTheTerms) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, row.kind);
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(terms->amount, row.amount);
  EXPECT_EQ(terms->years, moneyFromInteger(row.years));
  EXPECT_EQ(terms->months, moneyFromInteger(row.months));
  EXPECT_EQ(terms->monthCount, moneyFromInteger(row.monthCount));
  EXPECT_EQ(terms->annualRate, row.annualRate);
}

TEST_P(AcceptedPlan, GivesTheSameTermsWithNoReason) {
  const auto& row = GetParam();
  const PlanCheckOutcome outcome = checkPlanInputsWithReason(row.inputs, row.kind);
  ASSERT_FALSE(!outcome);
  EXPECT_EQ(outcome.refusal(), std::nullopt);
  EXPECT_EQ((*outcome).amount, row.amount);
  EXPECT_EQ(outcome->monthCount, moneyFromInteger(row.monthCount));
  EXPECT_EQ(outcome->annualRate, row.annualRate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedPlan,
    ::testing::Values(
        AcceptedRow{
            "RoadOfOneRequest", {"10,000", "", "12", "1"}, kFixed, "10,000"_yen, 0, 12, 12, 0.01},
        AcceptedRow{"SevenYearsAlone", {"1", "7", "", "1"}, kFixed, "1"_yen, 7, 0, 84, 0.01},
        AcceptedRow{"TwelveMonthsAlone", {"1", "", "12", "1"}, kFixed, "1"_yen, 0, 12, 12, 0.01},
        AcceptedRow{"YearsAndMonths", {"1", "1", "6", "2"}, kTarget, "1"_yen, 1, 6, 18, 0.02},
        AcceptedRow{
            "FixedAmountLimit", {"100,000", "1", "", "1"}, kFixed, "100,000"_yen, 1, 0, 12, 0.01},
        AcceptedRow{"TargetAmountLimit",
                    {"23,275,000", "1", "", "1"},
                    kTarget,
                    "23,275,000"_yen,
                    1,
                    0,
                    12,
                    0.01},
        AcceptedRow{"HighestRate", {"1", "1", "", "50"}, kFixed, "1"_yen, 1, 0, 12, 0.5},
        AcceptedRow{"ZeroRate", {"1", "1", "", "0"}, kTarget, "1"_yen, 1, 0, 12, 0.0},
        AcceptedRow{
            "FixedRateGoesThroughMoney", {"1", "1", "", ".00001"}, kFixed, "1"_yen, 1, 0, 12, 0.0},
        AcceptedRow{"TargetRateIsReadDirectly",
                    {"1", "1", "", ".00001"},
                    kTarget,
                    "1"_yen,
                    1,
                    0,
                    12,
                    0.00001 / 100.0},
        AcceptedRow{"FixedRateRoundsTiesToEven",
                    {"1", "1", "", "3.33335"},
                    kFixed,
                    "1"_yen,
                    1,
                    0,
                    12,
                    3.3334 / 100.0},
        AcceptedRow{"TargetRateKeepsEveryDecimal",
                    {"1", "1", "", "3.33335"},
                    kTarget,
                    "1"_yen,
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
  PlanRefusal refusal;  // the first rule that fails
};

class RejectedPlan : public ::testing::TestWithParam<RejectedRow> {};

TEST_P(RejectedPlan, GivesNoTerms) {
  EXPECT_FALSE(checkPlanInputs(GetParam().inputs, GetParam().kind).has_value());
}

TEST_P(RejectedPlan, NamesTheFirstRuleThatFails) {
  const PlanCheckOutcome outcome = checkPlanInputsWithReason(GetParam().inputs, GetParam().kind);
  EXPECT_TRUE(!outcome);
  EXPECT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.refusal(), GetParam().refusal);
  EXPECT_THROW(*outcome, std::bad_optional_access);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedPlan,
    ::testing::Values(
        RejectedRow{"EmptyAmount", {"", "1", "", "1"}, kFixed, PlanRefusal::AmountEmpty},
        RejectedRow{
            "EmptyAmountBeforeBadRate", {"", "1", "", ".."}, kTarget, PlanRefusal::AmountEmpty},
        RejectedRow{
            "EmptyAmountBeforeEverything", {"", "", "", ""}, kFixed, PlanRefusal::AmountEmpty},
        RejectedRow{"NoPeriod", {"1", "", "", "1"}, kFixed, PlanRefusal::PeriodEmpty},
        RejectedRow{"NoPeriodBeforeEmptyRate", {"1", "", "", ""}, kFixed, PlanRefusal::PeriodEmpty},
        RejectedRow{"NoPeriodBeforeAmountPastLimit",
                    {"100,001", "", "", "1"},
                    kFixed,
                    PlanRefusal::PeriodEmpty},
        RejectedRow{"EmptyRate", {"1", "1", "", ""}, kFixed, PlanRefusal::RateEmpty},
        RejectedRow{"EmptyRateBeforeAmountPastLimit",
                    {"100,001", "1", "", ""},
                    kFixed,
                    PlanRefusal::RateEmpty},
        RejectedRow{
            "EmptyRateBeforeEightYears", {"1", "8", "", ""}, kTarget, PlanRefusal::RateEmpty},
        RejectedRow{"FixedAmountPastLimit",
                    {"100,001", "1", "", "1"},
                    kFixed,
                    PlanRefusal::AmountOverLimit},
        RejectedRow{"TargetAmountPastLimit",
                    {"23,275,001", "1", "", "1"},
                    kTarget,
                    PlanRefusal::AmountOverLimit},
        RejectedRow{"TargetLimitIsTooMuchForAFixedInstallment",
                    {"23,275,000", "1", "", "1"},
                    kFixed,
                    PlanRefusal::AmountOverLimit},
        RejectedRow{"AmountTooLargeForMoney",
                    {"99999999999999999999", "1", "", "1"},
                    kTarget,
                    PlanRefusal::AmountOverLimit},
        RejectedRow{"AmountPastLimitBeforeEightYears",
                    {"100,001", "8", "", "1"},
                    kFixed,
                    PlanRefusal::AmountOverLimit},
        RejectedRow{
            "AmountNotANumber", {"1x", "1", "", "1"}, kTarget, PlanRefusal::AmountNotANumber},
        RejectedRow{"AmountNotANumberBeforeEightYears",
                    {"1.2.3", "8", "", "1"},
                    kFixed,
                    PlanRefusal::AmountNotANumber},
        RejectedRow{"YearsNotANumber", {"1", "1x", "", "1"}, kFixed, PlanRefusal::YearsNotANumber},
        RejectedRow{"EightYears", {"1", "8", "", "1"}, kFixed, PlanRefusal::YearsOverLimit},
        RejectedRow{"EightYearsWhateverTheMonths",
                    {"1", "8", "0", "1"},
                    kFixed,
                    PlanRefusal::YearsOverLimit},
        RejectedRow{"EightYearsBeforeEightyFiveMonths",
                    {"1", "8", "85", "1"},
                    kTarget,
                    PlanRefusal::YearsOverLimit},
        RejectedRow{
            "YearsPastInt32", {"1", "99999999999", "", "1"}, kFixed, PlanRefusal::YearsOverLimit},
        RejectedRow{"MonthsNotANumber", {"1", "", ".", "1"}, kFixed, PlanRefusal::MonthsNotANumber},
        RejectedRow{"EightyFiveMonths", {"1", "", "85", "1"}, kFixed, PlanRefusal::MonthsOverLimit},
        RejectedRow{"EightyFiveMonthsBeforeBadRate",
                    {"1", "", "85", ".."},
                    kTarget,
                    PlanRefusal::MonthsOverLimit},
        RejectedRow{"MonthsPastInt32",
                    {"1", "", "99999999999", "1"},
                    kTarget,
                    PlanRefusal::MonthsOverLimit},
        RejectedRow{
            "SevenYearsAndAMonth", {"1", "7", "1", "1"}, kTarget, PlanRefusal::MonthCountOverLimit},
        RejectedRow{"YearAndEightyFourMonths",
                    {"1", "1", "84", "1"},
                    kFixed,
                    PlanRefusal::MonthCountOverLimit},
        RejectedRow{
            "ElevenMonths", {"1", "", "11", "1"}, kFixed, PlanRefusal::MonthCountUnderLimit},
        RejectedRow{
            "NoYearsNoMonths", {"1", "0", "0", "1"}, kTarget, PlanRefusal::MonthCountUnderLimit},
        RejectedRow{"ElevenMonthsBeforeBadRate",
                    {"1", "", "11", "."},
                    kFixed,
                    PlanRefusal::MonthCountUnderLimit},
        RejectedRow{
            "RateJustPastHalf", {"1", "1", "", "50.01"}, kFixed, PlanRefusal::RateOverLimit},
        RejectedRow{"TargetRateJustPastHalf",
                    {"1", "1", "", "50.000001"},
                    kTarget,
                    PlanRefusal::RateOverLimit},
        RejectedRow{"FixedRateTooLargeForMoney",
                    {"1", "1", "", "99999999999999999999"},
                    kFixed,
                    PlanRefusal::RateOverLimit},
        RejectedRow{"TargetRateTooLargeForADouble",
                    {"1", "1", "", "1" + std::string(400, '0')},
                    kTarget,
                    PlanRefusal::RateOverLimit},
        RejectedRow{"LonePointRate", {"1", "1", "", "."}, kFixed, PlanRefusal::RateNotANumber},
        RejectedRow{"TwoPointsRate", {"1", "1", "", ".."}, kTarget, PlanRefusal::RateNotANumber}),
    testing::RowName());

TEST(PlanCheck, FixedRateRoundingCanBringARateUnderTheLimit) {
  // 50.00004 % becomes 50.0000 % through Money on the fixed-installment tab only.
  const PlanInputs inputs{"1", "1", "", "50.00004"};
  EXPECT_TRUE(checkPlanInputs(inputs, kFixed).has_value());
  EXPECT_FALSE(checkPlanInputs(inputs, kTarget).has_value());
}

// The named limits are the ones the checks apply: at each limit a plan passes, one step past it
// the plan is refused for that limit.
TEST(PlanLimits, AreTheOnesTheChecksApply) {
  EXPECT_EQ(amountLimit(kFixed), "100,000"_yen);
  EXPECT_EQ(amountLimit(kTarget), "23,275,000"_yen);
  EXPECT_EQ(kMostYears, moneyFromInteger(7));
  EXPECT_EQ(kMostMonths, moneyFromInteger(84));
  EXPECT_EQ(kFewestMonths, moneyFromInteger(12));
  EXPECT_EQ(kHighestRatePercent, 50);
  EXPECT_EQ(kHighestRate, 0.5);

  for (const PlanKind kind : {kFixed, kTarget}) {
    const Money limit = amountLimit(kind);
    const std::string atLimit = textFromMoney(limit);
    const std::string pastLimit = textFromMoney(limit + "1"_yen);
    EXPECT_TRUE(checkPlanInputsWithReason({atLimit, "1", "", "1"}, kind));
    EXPECT_EQ(checkPlanInputsWithReason({pastLimit, "1", "", "1"}, kind).refusal(),
              PlanRefusal::AmountOverLimit);

    const std::string mostYears = textFromMoney(kMostYears);
    const std::string mostMonths = textFromMoney(kMostMonths);
    const std::string fewestMonths = textFromMoney(kFewestMonths);
    const std::string highestRate = std::to_string(kHighestRatePercent);
    EXPECT_TRUE(checkPlanInputsWithReason({"1", mostYears, "", highestRate}, kind));
    EXPECT_TRUE(checkPlanInputsWithReason({"1", "", mostMonths, "1"}, kind));
    EXPECT_TRUE(checkPlanInputsWithReason({"1", "", fewestMonths, "1"}, kind));
    EXPECT_EQ(checkPlanInputsWithReason({"1", textFromMoney(kMostYears + "1"_yen), "", "1"}, kind)
                  .refusal(),
              PlanRefusal::YearsOverLimit);
    EXPECT_EQ(checkPlanInputsWithReason({"1", "", textFromMoney(kMostMonths + "1"_yen), "1"}, kind)
                  .refusal(),
              PlanRefusal::MonthsOverLimit);
    EXPECT_EQ(
        checkPlanInputsWithReason({"1", "", textFromMoney(kFewestMonths - "1"_yen), "1"}, kind)
            .refusal(),
        PlanRefusal::MonthCountUnderLimit);
    EXPECT_EQ(checkPlanInputsWithReason({"1", "1", "", highestRate + ".01"}, kind).refusal(),
              PlanRefusal::RateOverLimit);
  }
}

}  // namespace
}  // namespace tavimo
