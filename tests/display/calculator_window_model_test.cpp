#include "display/calculator_window_model.h"

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

namespace model = calculator;
using model::FieldRole;

constexpr PlanKind kFixed = PlanKind::FixedInstallment;
constexpr PlanKind kTarget = PlanKind::Target;

TEST(CalculatorModel, ExecuteShowsTheFigureOrNamesTheRule) {
  const auto shown = model::execute(kFixed, {"10,000", "", "12", "1"});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.shown, "120,650");
  EXPECT_EQ(shown->monthCount, moneyFromInteger(12));

  const auto target = model::execute(kTarget, {"1,000,000", "1", "", "1"});
  ASSERT_TRUE(target);
  EXPECT_EQ(target.shown, "82,885");

  const auto refused = model::execute(kFixed, {"10,000", "", "85", "1"});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.refusal(), PlanRefusal::MonthsOverLimit);
  EXPECT_TRUE(refused.shown.empty());
}

TEST(CalculatorModel, ClearBeepsOnlyWhenEverythingIsEmpty) {
  EXPECT_TRUE(model::clearBeeps({}, ""));
  EXPECT_FALSE(model::clearBeeps({}, "120,650"));
  EXPECT_FALSE(model::clearBeeps({"", "", "", "."}, ""));
  EXPECT_FALSE(model::clearBeeps({"", "1", "", ""}, ""));
}

TEST(CalculatorModel, TheTabKeyRingsThroughBothTabs) {
  EXPECT_EQ(model::nextField(model::fieldIndex(kFixed, FieldRole::Rate), true),
            model::fieldIndex(kTarget, FieldRole::Amount));
  EXPECT_EQ(model::nextField(model::fieldIndex(kTarget, FieldRole::Rate), true),
            model::fieldIndex(kFixed, FieldRole::Amount));
  EXPECT_EQ(model::nextField(model::fieldIndex(kFixed, FieldRole::Amount), false),
            model::fieldIndex(kTarget, FieldRole::Rate));
}

TEST(CalculatorModel, ShowingATabKeepsAFocusAlreadyThereOrTakesItsFirstField) {
  const std::size_t targetMonths = model::fieldIndex(kTarget, FieldRole::Months);
  EXPECT_EQ(model::focusAfterShowing(kTarget, targetMonths), targetMonths);
  EXPECT_EQ(model::focusAfterShowing(kFixed, targetMonths),
            model::fieldIndex(kFixed, FieldRole::Amount));
  EXPECT_EQ(model::focusAfterShowing(kTarget, std::nullopt),
            model::fieldIndex(kTarget, FieldRole::Amount));
}

struct ExplainRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const ExplainRow& row) {
    return os << row.name;
  }
  PlanKind tab;
  PlanInputs inputs;
  std::optional<FieldRole> at;  // nothing: the period group
  std::string message;
};

class RefusalReason : public ::testing::TestWithParam<ExplainRow> {};

TEST_P(RefusalReason, IsShownAtTheFieldThatBrokeTheRule) {
  const ExplainRow& row = GetParam();
  const auto outcome = model::execute(row.tab, row.inputs);
  ASSERT_FALSE(outcome);
  ASSERT_TRUE(outcome.refusal().has_value());
  const model::RefusalExplanation why = model::explain(row.tab, *outcome.refusal());
  EXPECT_EQ(why.field, row.at);
  EXPECT_EQ(why.message, row.message);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, RefusalReason,
    ::testing::Values(
        ExplainRow{
            "NoInstallment",
            kFixed,
            {"", "1", "", "1"},
            FieldRole::Amount,
            "毎月の掛込額を入力してください。毎月の掛込額は、最高100,000円まで入力できます。"},
        ExplainRow{"NoTarget",
                   kTarget,
                   {"", "1", "", "1"},
                   FieldRole::Amount,
                   "契約額を入力してください。契約額は、最高23,275,000円まで入力できます。"},
        ExplainRow{"InstallmentOverItsLimit",
                   kFixed,
                   {"100,001", "1", "", "1"},
                   FieldRole::Amount,
                   "毎月の掛込額は、最高100,000円まで入力できます。"},
        ExplainRow{"TargetOverItsLimit",
                   kTarget,
                   {"23,275,001", "1", "", "1"},
                   FieldRole::Amount,
                   "契約額は、最高23,275,000円まで入力できます。"},
        ExplainRow{"NoPeriod",
                   kFixed,
                   {"1", "", "", "1"},
                   std::nullopt,
                   "期間を入力してください。期間は、1年又は、12ヶ月以上、最長は、7年または、"
                   "84ヶ月までです。"},
        ExplainRow{"EightYears",
                   kFixed,
                   {"1", "8", "", "1"},
                   FieldRole::Years,
                   "期間の年は、最長7年までです。"},
        ExplainRow{"EightyFiveMonths",
                   kTarget,
                   {"1", "", "85", "1"},
                   FieldRole::Months,
                   "期間の月は、最長84ヶ月までです。"},
        ExplainRow{"SevenYearsAndAMonth",
                   kFixed,
                   {"1", "7", "1", "1"},
                   std::nullopt,
                   "期間は、1年又は、12ヶ月以上、最長は、7年または、84ヶ月までです。"},
        ExplainRow{"ElevenMonths",
                   kTarget,
                   {"1", "", "11", "1"},
                   std::nullopt,
                   "期間は、1年又は、12ヶ月以上、最長は、7年または、84ヶ月までです。"},
        ExplainRow{"NoRate",
                   kFixed,
                   {"1", "1", "", ""},
                   FieldRole::Rate,
                   "年利率を入力してください。年利率は、最高50％まで入力できます。"},
        ExplainRow{"TwoPoints",
                   kTarget,
                   {"1", "1", "", ".."},
                   FieldRole::Rate,
                   "年利率は、小数点を1つまでにして数字で入力してください。"},
        ExplainRow{"RateOverHalf",
                   kFixed,
                   {"1", "1", "", "50.01"},
                   FieldRole::Rate,
                   "年利率は、最高50％まで入力できます。"}),
    testing::RowName());

}  // namespace
}  // namespace tavimo
