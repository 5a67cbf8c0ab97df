#pragma once

#include "arithmetic/money.h"
#include "arithmetic/plan.h"

namespace tavimo {

// The smallest whole-yen monthly installment k (at least 1) whose maturity amount, as
// maturityOfInstallment reckons it, reaches the target `terms.amount`. Takes terms that the
// target variant of checkPlanInputs accepted; throws std::domain_error for a negative or NaN
// rate or a month count below one, where the maturity amount need not rise with k.
Money findRequiredInstallment(const PlanTerms& terms);

// The maturity amount the target search reckons for `installment` a month over
// `terms.monthCount` months at `terms.annualRate`. Unlike computeMaturityAmount it always
// keeps the interest to four decimals (ties to even), whatever the month count.
Money maturityOfInstallment(Money installment, const PlanTerms& terms);

// The smallest whole-yen monthly installment k (at least 1) whose net amount received after
// withholding tax, targetBreakdownOf(k, terms).netReceived, reaches the target `terms.amount`.
// Throws std::domain_error for a negative or NaN rate or a month count below three, where the
// net amount need not rise with k.
Money findRequiredInstallmentAfterTax(const PlanTerms& terms);

}  // namespace tavimo
