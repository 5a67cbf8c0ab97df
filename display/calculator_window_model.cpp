#include "display/calculator_window_model.h"

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "display/digit_pattern.h"

namespace tavimo::calculator {

ExecuteOutcome execute(PlanKind tab, const PlanInputs& inputs) {
  const PlanCheckResult checked = checkPlanInputs(inputs, tab);
  if (!checked) return *checked.refusal();
  const Money figure = tab == PlanKind::FixedInstallment ? computeMaturityAmount(*checked)
                                                         : findRequiredInstallment(*checked);
  return ExecuteOutcome(*checked, figure, formatDigitPattern(figure, kResultPattern));
}

namespace {

// A limit as the tooltips write it: '100,000', '84'.
std::string shown(Money limit) { return formatDigitPattern(limit, kAmountPattern); }

std::string amountRange(PlanKind tab) {
  return tab == PlanKind::FixedInstallment
             ? "毎月の掛込額は、最高" + shown(amountLimit(tab)) + "円まで入力できます。"
             : "契約額は、最高" + shown(amountLimit(tab)) + "円まで入力できます。";
}

std::string periodRange() {
  return "期間は、1年又は、" + shown(kFewestMonths) + "ヶ月以上、最長は、" + shown(kMostYears) +
         "年または、" + shown(kMostMonths) + "ヶ月までです。";
}

std::string rateRange() {
  return "年利率は、最高" + std::to_string(kHighestRatePercent) + "％まで入力できます。";
}

}  // namespace

RefusalExplanation explain(PlanKind tab, PlanRefusal refusal) {
  const std::string amountName = tab == PlanKind::FixedInstallment ? "毎月の掛込額" : "契約額";
  switch (refusal) {
    case PlanRefusal::AmountEmpty:
      return {FieldRole::Amount, amountName + "を入力してください。" + amountRange(tab)};
    case PlanRefusal::AmountNotANumber:
      return {FieldRole::Amount, amountName + "は数字で入力してください。" + amountRange(tab)};
    case PlanRefusal::AmountOverLimit:
      return {FieldRole::Amount, amountRange(tab)};
    case PlanRefusal::PeriodEmpty:
      return {std::nullopt, "期間を入力してください。" + periodRange()};
    case PlanRefusal::YearsNotANumber:
    case PlanRefusal::YearsOverLimit:
      return {FieldRole::Years, "期間の年は、最長" + shown(kMostYears) + "年までです。"};
    case PlanRefusal::MonthsNotANumber:
    case PlanRefusal::MonthsOverLimit:
      return {FieldRole::Months, "期間の月は、最長" + shown(kMostMonths) + "ヶ月までです。"};
    case PlanRefusal::MonthCountOverLimit:
    case PlanRefusal::MonthCountUnderLimit:
      return {std::nullopt, periodRange()};
    case PlanRefusal::RateEmpty:
      return {FieldRole::Rate, "年利率を入力してください。" + rateRange()};
    case PlanRefusal::RateNotANumber:
      return {FieldRole::Rate, "年利率は、小数点を1つまでにして数字で入力してください。"};
    case PlanRefusal::RateOverLimit:
      return {FieldRole::Rate, rateRange()};
  }
  return {std::nullopt, {}};
}

bool sameInputs(PlanKind tab, const PlanInputs& shownFrom, const PlanInputs& current) {
  const PlanCheckResult now = checkPlanInputs(current, tab);
  const PlanCheckResult then = checkPlanInputs(shownFrom, tab);
  if (!now || !then) return false;
  return now->amount == then->amount && now->years == then->years && now->months == then->months &&
         now->annualRate == then->annualRate;
}

bool clearBeeps(const PlanInputs& inputs, std::string_view result) {
  return inputs.amountText.empty() && inputs.yearsText.empty() && inputs.monthsText.empty() &&
         inputs.rateText.empty() && result.empty();
}

}  // namespace tavimo::calculator
