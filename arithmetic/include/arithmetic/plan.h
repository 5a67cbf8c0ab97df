#pragma once

#include <optional>
#include <string>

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

using PlanCheckResult = std::optional<PlanTerms>;

inline constexpr Money kFixedInstallmentLimit = moneyFromInteger(100'000);
// The largest maturity amount a fixed-installment plan can reach: 100,000 a month for 84
// months at 50 %.
inline constexpr Money kTargetLimit = moneyFromInteger(23'275'000);

// Turns a tab's texts into plan terms, or rejects them. The checks run in a fixed order and the
// first failure rejects, so a text is only converted once every earlier check has passed. A
// rejection carries no reason: the window answers every one the same way.
PlanCheckResult checkPlanInputs(const PlanInputs& inputs, PlanKind kind);

}  // namespace tavimo
