// Uses every name of the libraries' public API as an outside driver would.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "arithmetic/breakdown.h"
#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "arithmetic/money.h"
#include "arithmetic/plan.h"
#include "arithmetic/withholding_tax.h"
#include "display/calculator_window_model.h"
#include "display/digit_pattern.h"
#include "display/plan_details.h"

int main() {
  using namespace tavimo;
  static_assert(std::is_same_v<decltype(Money::fromRaw(1).raw()), std::int64_t>);
  const Money m = Money() + Money::fromRaw(10'000) * moneyFromInteger(2) * 3;
  const bool compared = m == m && !(m != m) && !(m < m) && m <= m && !(m > m) && m >= m;
  const std::optional<Money> parsed = moneyFromText("1,234");
  const std::optional<std::int32_t> whole = wholeNumberFromText("12");
  const std::optional<double> rate = doubleFromText("1.5");
  const double back = doubleFromMoney(moneyFromDouble(2.5)) + floorOf(0.5);

  const PlanInputs fixed{"10,000", "", "12", "1"};
  const PlanCheckResult fixedTerms = checkPlanInputs(fixed, PlanKind::FixedInstallment);
  const PlanCheckResult targetTerms =
      checkPlanInputs(PlanInputs{"1,000,000", "1", "", "1"}, PlanKind::Target);
  if (!fixedTerms || !targetTerms || !compared || !parsed || !whole || !rate || back != 2.5) {
    return 1;
  }
  const std::string maturity =
      formatDigitPattern(computeMaturityAmount(*fixedTerms), "###,###,###,###,###");
  const std::string installment =
      formatDigitPattern(findRequiredInstallment(*targetTerms), "###,###,###,###,###");
  const std::string typed = formatDigitPattern(std::string("12345"), "#,###,###,###");

  // The window's own rules, without the window.
  namespace calc = calculator;
  const auto shown = calc::execute(PlanKind::Target, {"1,000,000", "1", "", "1"});
  const auto refused = calc::execute(PlanKind::FixedInstallment, {"", "1", "", "1"});
  const PlanCheckOutcome why = checkPlanInputsWithReason({"", "1", "", "1"}, PlanKind::Target);
  const auto& money = calc::field(PlanKind::FixedInstallment, calc::FieldRole::Amount);
  const bool rules = shown && shown.shown == "82,885" && !refused && !why &&
                     why.refusal() == PlanRefusal::AmountEmpty &&
                     refused.refusal() == PlanRefusal::AmountEmpty &&
                     !calc::explain(PlanKind::Target, *refused.refusal()).message.empty() &&
                     shown->monthCount == moneyFromInteger(12) &&
                     shown.figure == moneyFromInteger(82'885) &&
                     std::optional<PlanTerms>(fixedTerms).has_value() &&
                     money.objectName == "txtMoney" &&
                     calc::clearBeeps({}, "") && !calc::clearBeeps({}, "1");

  // What a result is made of.
  const PlanBreakdown made = breakdownOf(PlanKind::FixedInstallment, *fixedTerms);
  const WithholdingTax tax = withholdingTaxOn(made.interest);
  const auto schedule = accrualScheduleOf(PlanKind::FixedInstallment, *fixedTerms, made.installment);
  const Money afterTax = findRequiredInstallmentAfterTax(*targetTerms);
  const bool details =
      made.maturity == moneyFromInteger(120'650) && tax.total() == made.tax.total() &&
      schedule.size() == 12 && schedule.back().total == computeMaturityAmount(*fixedTerms) &&
      targetBreakdownOf(afterTax, *targetTerms).netReceived >= targetTerms->amount &&
      textFromMoney(Money::fromRaw(15'000)) == "1.5" &&
      roundToWholeHalfAwayFromZero(Money::fromRaw(15'000)) == 2 &&
      formatExactAmount(Money::fromRaw(11'514'799)) == "1,151.4799" &&
      details::csvOf(schedule).starts_with("月,") &&
      details::figuresOf(PlanKind::FixedInstallment, *fixedTerms, "1", made,
                         details::TargetBasis::Gross)
              .size() == 9;
  return maturity == "120,650" && installment == "82,885" && typed == "12,345" && rules && details
             ? 0
             : 1;
}
