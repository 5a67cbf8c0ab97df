#include "arithmetic/plan.h"

#include "arithmetic/decimal_text.h"

namespace tavimo {
namespace {

// A conversion from a non-empty text fails either because the text is no number or because the
// number is too large for the conversion's type, which puts it over any of the limits.
PlanRefusal whyNotConverted(const std::string& text, PlanRefusal notANumber,
                            PlanRefusal overLimit) {
  return parseDecimalText(text) ? overLimit : notANumber;
}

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

struct PeriodPart {
  std::optional<Money> value;
  PlanRefusal refusal = PlanRefusal::YearsNotANumber;
};

PeriodPart periodPart(const std::string& text, Money most, PlanRefusal notANumber,
                      PlanRefusal overLimit) {
  if (text.empty()) return {Money()};
  const auto whole = wholeNumberFromText(text);
  if (!whole) return {std::nullopt, whyNotConverted(text, notANumber, overLimit)};
  const Money value = moneyFromInteger(*whole);
  if (value > most) return {std::nullopt, overLimit};
  return {value};
}

}  // namespace

PlanCheckResult checkPlanInputs(const PlanInputs& inputs, PlanKind kind) {
  if (inputs.amountText.empty()) return PlanRefusal::AmountEmpty;
  if (inputs.yearsText.empty() && inputs.monthsText.empty()) return PlanRefusal::PeriodEmpty;
  if (inputs.rateText.empty()) return PlanRefusal::RateEmpty;

  PlanTerms terms;
  const auto amount = moneyFromText(inputs.amountText);
  if (!amount) {
    return whyNotConverted(inputs.amountText, PlanRefusal::AmountNotANumber,
                           PlanRefusal::AmountOverLimit);
  }
  if (*amount > amountLimit(kind)) return PlanRefusal::AmountOverLimit;
  terms.amount = *amount;

  const auto years = periodPart(inputs.yearsText, kMostYears, PlanRefusal::YearsNotANumber,
                                PlanRefusal::YearsOverLimit);
  if (!years.value) return years.refusal;
  terms.years = *years.value;

  const auto months = periodPart(inputs.monthsText, kMostMonths, PlanRefusal::MonthsNotANumber,
                                 PlanRefusal::MonthsOverLimit);
  if (!months.value) return months.refusal;
  terms.months = *months.value;

  terms.monthCount = terms.months + terms.years * 12;
  if (terms.monthCount > kMostMonths) return PlanRefusal::MonthCountOverLimit;
  if (terms.monthCount < kFewestMonths) return PlanRefusal::MonthCountUnderLimit;

  // A rate text that is no number (a lone point, two points) is rejected like any other bad
  // input.
  const auto percent = ratePercent(inputs.rateText, kind);
  if (!percent) {
    return whyNotConverted(inputs.rateText, PlanRefusal::RateNotANumber,
                           PlanRefusal::RateOverLimit);
  }
  terms.annualRate = *percent / 100.0;
  if (terms.annualRate > kHighestRate) return PlanRefusal::RateOverLimit;

  return terms;
}

}  // namespace tavimo
