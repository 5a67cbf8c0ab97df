#pragma once

#include "arithmetic/money.h"
#include "arithmetic/plan.h"

namespace tavimo {

// The amount paid out at maturity of a fixed-installment plan accepted by checkPlanInputs: the
// installments plus simple interest on each for the months it stays in the plan.
Money computeMaturityAmount(const PlanTerms& terms);

// The pieces of that calculation that the savings planner shares, so that a plan without a
// bonus gives the same figure bit for bit. The interest is worked in doubles as
// x = (a × t) × m, with a the installment and:
// the month-sum t = (n + 1) · n / 2, formed from the exact Money product; exact for every n;
double monthSumOf(Money monthCount);
// the monthly rate m = r / 12.
double monthlyRateOf(double annualRate) noexcept;
// Below 36 months the interest is x to four decimals (ties to even); from 36 months on it is x
// cut down to whole yen.
Money interestKept(double x, Money monthCount);
inline constexpr Money kWholeYenInterestFrom = moneyFromInteger(36);

}  // namespace tavimo
