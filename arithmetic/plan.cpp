#include "arithmetic/plan.h"

namespace tavimo {
namespace {

constexpr Money kMostYears = moneyFromInteger(7);
constexpr Money kMostMonths = moneyFromInteger(84);
constexpr Money kFewestMonths = moneyFromInteger(12);
constexpr double kHighestRate = 0.5;

// The fixed-installment tab reads its rate through Money, which rounds it to four decimals of a
// percent first; the target tab reads it straight into a double.
std::optional<double> ratePercent(const std::string& text, PlanKind kind) {
  if (kind == PlanKind::FixedInstallment) {
    const auto rate = moneyFromText(text);
    if (!rate) return std::nullopt;
    return doubleFromMoney(*rate);
  }
  return doubleFromText(text);
}

std::optional<Money> periodPart(const std::string& text, Money most) {
  if (text.empty()) return Money();
  const auto whole = wholeNumberFromText(text);
  if (!whole) return std::nullopt;
  const Money value = moneyFromInteger(*whole);
  if (value > most) return std::nullopt;
  return value;
}

}  // namespace

PlanCheckResult checkPlanInputs(const PlanInputs& inputs, PlanKind kind) {
  if (inputs.amountText.empty()) return std::nullopt;
  if (inputs.yearsText.empty() && inputs.monthsText.empty()) return std::nullopt;
  if (inputs.rateText.empty()) return std::nullopt;

  PlanTerms terms;
  const auto amount = moneyFromText(inputs.amountText);
  const Money limit = kind == PlanKind::FixedInstallment ? kFixedInstallmentLimit : kTargetLimit;
  if (!amount || *amount > limit) return std::nullopt;
  terms.amount = *amount;

  const auto years = periodPart(inputs.yearsText, kMostYears);
  if (!years) return std::nullopt;
  terms.years = *years;

  const auto months = periodPart(inputs.monthsText, kMostMonths);
  if (!months) return std::nullopt;
  terms.months = *months;

  terms.monthCount = terms.months + terms.years * 12;
  if (terms.monthCount > kMostMonths || terms.monthCount < kFewestMonths) return std::nullopt;

  // A rate text that is no number (a lone point, two points) is rejected like any other bad
  // input.
  const auto percent = ratePercent(inputs.rateText, kind);
  if (!percent) return std::nullopt;
  terms.annualRate = *percent / 100.0;
  if (terms.annualRate > kHighestRate) return std::nullopt;

  return terms;
}

}  // namespace tavimo
