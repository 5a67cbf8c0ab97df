#include "display/calculator_window_model.h"

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "display/digit_pattern.h"

namespace tavimo::calculator {

std::optional<std::string> execute(PlanKind tab, const PlanInputs& inputs) {
  const PlanCheckResult terms = checkPlanInputs(inputs, tab);
  if (!terms) return std::nullopt;
  const Money result = tab == PlanKind::FixedInstallment ? computeMaturityAmount(*terms)
                                                         : findRequiredInstallment(*terms);
  return formatDigitPattern(result, kResultPattern);
}

bool clearBeeps(const PlanInputs& inputs, std::string_view result) {
  return inputs.amountText.empty() && inputs.yearsText.empty() && inputs.monthsText.empty() &&
         inputs.rateText.empty() && result.empty();
}

}  // namespace tavimo::calculator
