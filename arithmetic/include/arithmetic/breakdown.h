#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arithmetic/money.h"
#include "arithmetic/plan.h"
#include "arithmetic/withholding_tax.h"

namespace tavimo {

// What a tab's result is made of, every figure exact and in whole yen.
struct PlanBreakdown {
  Money installment;  // a month; on the target tab the installment found
  Money monthCount;
  Money paidIn;    // monthCount × installment
  Money maturity;  // as the tab shows it: the maturity rounded to whole yen, halves away from zero
  Money interest;  // maturity − paidIn
  WithholdingTax tax;  // on the interest
  Money netReceived;   // maturity − both taxes
  // Target tab only: maturity − target.
  std::optional<Money> surplusOverTarget;
};

// The figures behind the result a tab shows for accepted terms. Fixed-installment tab: the
// installment terms.amount and computeMaturityAmount. Target tab: the installment
// findRequiredInstallment finds, with the maturity maturityOfInstallment reckons for it.
PlanBreakdown breakdownOf(PlanKind kind, const PlanTerms& terms);

// The target tab's figures for any installment (such as the one the after-tax search finds):
// the maturity maturityOfInstallment reckons for it, and the surplus over terms.amount, which
// is negative for an installment that falls short.
PlanBreakdown targetBreakdownOf(Money installment, const PlanTerms& terms);

// One month of a plan: after `month` installments, what has been paid in and the interest the
// tab's maturity calculation gives with `month` in place of the month count.
struct AccrualRow {
  std::int32_t month;
  Money paidIn;    // month × installment
  Money interest;  // four decimals where the calculation keeps them
  Money total;     // paidIn + interest
};

// Months 1 to terms.monthCount of the plan with `installment` a month, reckoned as the tab
// `kind` reckons its maturity: the fixed-installment tab keeps four decimals of interest below
// 36 months and cuts it to whole yen from 36 on, the target tab always keeps four decimals.
// Pass PlanBreakdown::installment. The last row is the plan: its total is the exact maturity
// amount before it is rounded for showing.
std::vector<AccrualRow> accrualScheduleOf(PlanKind kind, const PlanTerms& terms, Money installment);

}  // namespace tavimo
