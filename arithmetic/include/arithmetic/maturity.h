#pragma once

#include "arithmetic/money.h"
#include "arithmetic/plan.h"

namespace tavimo {

// The amount paid out at maturity of a fixed-installment plan accepted by checkPlanInputs: the
// installments plus simple interest on each for the months it stays in the plan.
Money computeMaturityAmount(const PlanTerms& terms);

}  // namespace tavimo
