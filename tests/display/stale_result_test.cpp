#include <gtest/gtest.h>

#include <string>

#include "display/calculator_window_model.h"
#include "display/details_window_model.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

struct SameInputsRow {
  std::string name;
  PlanKind tab;
  PlanInputs shownFrom;
  PlanInputs current;
  bool same;
};

class SameInputs : public ::testing::TestWithParam<SameInputsRow> {};

TEST_P(SameInputs, AsTheCheckReadsThem) {
  const SameInputsRow& row = GetParam();
  EXPECT_EQ(calculator::sameInputs(row.tab, row.shownFrom, row.current), row.same);
}

constexpr PlanKind kFixed = PlanKind::FixedInstallment;
constexpr PlanKind kTarget = PlanKind::Target;

INSTANTIATE_TEST_SUITE_P(
    Rows, SameInputs,
    ::testing::Values(
        SameInputsRow{
            "the_same_texts", kFixed, {"50,000", "5", "", "1"}, {"50,000", "5", "", "1"}, true},
        SameInputsRow{"group_commas_or_none",
                      kFixed,
                      {"50,000", "5", "", "1"},
                      {"50000", "5", "", "1"},
                      true},
        SameInputsRow{"rate_with_a_trailing_point_zero",
                      kFixed,
                      {"50,000", "5", "", "1"},
                      {"50,000", "5", "", "1.0"},
                      true},
        SameInputsRow{
            "another_amount", kFixed, {"50,000", "5", "", "1"}, {"60,000", "5", "", "1"}, false},
        SameInputsRow{
            "another_rate", kFixed, {"50,000", "5", "", "1"}, {"50,000", "5", "", "1.5"}, false},
        SameInputsRow{"a_refused_rate_of_60",
                      kFixed,
                      {"50,000", "5", "", "1"},
                      {"50,000", "5", "", "60"},
                      false},
        SameInputsRow{
            "an_emptied_field", kFixed, {"50,000", "5", "", "1"}, {"", "5", "", "1"}, false},
        SameInputsRow{"one_year_is_not_twelve_months",
                      kTarget,
                      {"1,000,000", "1", "", "1"},
                      {"1,000,000", "", "12", "1"},
                      false},
        SameInputsRow{"months_added_to_the_years",
                      kTarget,
                      {"1,000,000", "1", "", "1"},
                      {"1,000,000", "1", "6", "1"},
                      false},
        SameInputsRow{"the_target_unchanged",
                      kTarget,
                      {"1,000,000", "", "12", "1"},
                      {"1,000,000", "", "12", "1"},
                      true}),
    testing::RowName());

details::ShownResult fixedResult(PlanInputs inputs) {
  const calculator::ExecuteOutcome outcome =
      calculator::execute(PlanKind::FixedInstallment, inputs);
  return details::ShownResult{PlanKind::FixedInstallment, std::move(inputs), outcome};
}

TEST(InputsNote, IsEmptyWhileTheFieldsHoldTheResultsInputs) {
  const details::ShownResult shown = fixedResult({"50,000", "5", "", "1"});
  ASSERT_TRUE(shown.outcome);
  EXPECT_EQ(details::inputsNoteOf(shown, {"50000", "5", "", "1.0"}), "");
}

TEST(InputsNote, StatesTheInputsTheFiguresBelongTo) {
  const details::ShownResult shown = fixedResult({"50,000", "5", "", "1"});
  ASSERT_TRUE(shown.outcome);
  EXPECT_EQ(details::inputsNoteOf(shown, {"60,000", "5", "", "1"}),
            "この明細は、毎月の掛込額 50,000円、期間 5年 0ヶ月、年利率 "
            "1％で実行した結果です。タブの入力とは異なります。");
}

}  // namespace
}  // namespace tavimo
