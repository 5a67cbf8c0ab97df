#pragma once

#include <optional>
#include <string>

#include "arithmetic/checked.h"
#include "arithmetic/money.h"

namespace tavimo {

enum class PlanKind {
  FixedInstallment,  // the amount is the monthly installment
  Target,            // the amount is the maturity amount wanted
};

// The four texts of one tab, exactly as its entry fields hold them.
struct PlanInputs {
  std::string amountText;
  std::string yearsText;
  std::string monthsText;
  std::string rateText;
};

// A plan that passed the checks.
struct PlanTerms {
  Money amount;             // whole yen
  Money years;              // 0 to 7
  Money months;             // 0 to 84
  Money monthCount;         // months + years × 12, 12 to 84
  double annualRate = 0.0;  // a fraction, 0 to 0.5
};

// The limits the checks enforce, all inclusive, named so that a message can state them.
inline constexpr Money kFixedInstallmentLimit = moneyFromInteger(100'000);
// The largest maturity amount a fixed-installment plan can reach: 100,000 a month for 84
// months at 50 %.
inline constexpr Money kTargetLimit = moneyFromInteger(23'275'000);
constexpr Money amountLimit(PlanKind kind) noexcept {
  return kind == PlanKind::FixedInstallment ? kFixedInstallmentLimit : kTargetLimit;
}
inline constexpr Money kMostYears = moneyFromInteger(7);
inline constexpr Money kMostMonths = moneyFromInteger(84);  // the months text, and in all
inline constexpr Money kFewestMonths = moneyFromInteger(12);
inline constexpr int kHighestRatePercent = 50;
// The same limit as the fraction PlanTerms::annualRate holds; the rate texts become that
// fraction by the same division, so a rate of exactly kHighestRatePercent is accepted.
inline constexpr double kHighestRate = kHighestRatePercent / 100.0;

// The rule that refused a plan, in the order the rules run: the first that fails is the one
// named. A text "not a number" breaks the rules of parseDecimalText; a number too large to be
// converted at all is over its limit.
enum class PlanRefusal {
  AmountEmpty,
  PeriodEmpty,  // both the years and the months text are empty
  RateEmpty,
  AmountNotANumber,
  AmountOverLimit,  // over amountLimit(kind)
  YearsNotANumber,
  YearsOverLimit,  // over kMostYears
  MonthsNotANumber,
  MonthsOverLimit,       // the months text alone over kMostMonths
  MonthCountOverLimit,   // years × 12 + months over kMostMonths
  MonthCountUnderLimit,  // years × 12 + months under kFewestMonths
  RateNotANumber,        // a lone point, two points
  RateOverLimit,         // over kHighestRatePercent
};

// The terms of an accepted plan, or the rule that refused it.
using PlanCheckResult = Checked<PlanTerms, PlanRefusal>;
// The name this answer had when only checkPlanInputsWithReason gave the rule.
using PlanCheckOutcome = PlanCheckResult;

// Turns a tab's texts into plan terms, or names the rule that rejects them. The checks run in a
// fixed order and the first failure rejects, so a text is only converted once every earlier
// check has passed.
PlanCheckResult checkPlanInputs(const PlanInputs& inputs, PlanKind kind);

// The same check, under the name outside drivers know it by.
inline PlanCheckResult checkPlanInputsWithReason(const PlanInputs& inputs, PlanKind kind) {
  return checkPlanInputs(inputs, kind);
}

}  // namespace tavimo
