#include "arithmetic/breakdown.h"

#include <stdexcept>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"

namespace tavimo {
namespace {

PlanBreakdown figuresOf(Money installment, Money monthCount, Money exactMaturity) {
  PlanBreakdown figures;
  figures.installment = installment;
  figures.monthCount = monthCount;
  figures.paidIn = monthCount * installment;
  figures.maturity = moneyFromWholeNumber(roundToWholeHalfAwayFromZero(exactMaturity));
  figures.interest = figures.maturity - figures.paidIn;
  figures.tax = withholdingTaxOn(figures.interest);
  figures.netReceived = figures.maturity - figures.tax.total();
  return figures;
}

}  // namespace

PlanBreakdown targetBreakdownOf(Money installment, const PlanTerms& terms) {
  PlanBreakdown figures =
      figuresOf(installment, terms.monthCount, maturityOfInstallment(installment, terms));
  figures.surplusOverTarget = figures.maturity - terms.amount;
  return figures;
}

PlanBreakdown breakdownOf(PlanKind kind, const PlanTerms& terms) {
  if (kind == PlanKind::FixedInstallment) {
    return figuresOf(terms.amount, terms.monthCount, computeMaturityAmount(terms));
  }
  // The surplus is never negative: the installment found has e(k) ≥ T, the target T is whole
  // yen (its field holds digits only), so ⌊e(k)⌋ ≥ T, and rounding to whole yen never goes
  // below the floor.
  return targetBreakdownOf(findRequiredInstallment(terms), terms);
}

std::vector<AccrualRow> accrualScheduleOf(PlanKind kind, const PlanTerms& terms,
                                          Money installment) {
  const std::int64_t months = terms.monthCount.raw() / Money::kScale;
  if (terms.monthCount != moneyFromWholeNumber(months) || months < 0 || months > 10'000) {
    throw std::domain_error("accrualScheduleOf: the month count must be a small whole number");
  }
  // The plan cut short after m months is the plan with m in place of the month count, so the
  // tab's own calculation gives its interest with the same operations and rounding rules.
  PlanTerms upToMonth = terms;
  upToMonth.amount = installment;
  std::vector<AccrualRow> rows;
  rows.reserve(static_cast<std::size_t>(months));
  for (std::int32_t m = 1; m <= months; ++m) {
    upToMonth.monthCount = moneyFromInteger(m);
    const Money total = kind == PlanKind::FixedInstallment
                            ? computeMaturityAmount(upToMonth)
                            : maturityOfInstallment(installment, upToMonth);
    const Money paidIn = upToMonth.monthCount * installment;
    rows.push_back({m, paidIn, total - paidIn, total});
  }
  return rows;
}

}  // namespace tavimo
