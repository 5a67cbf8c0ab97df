#include "arithmetic/installment.h"

#include <cmath>
#include <stdexcept>

namespace tavimo {
namespace {

Money installmentOf(std::int64_t yen) {
  if (yen > std::numeric_limits<std::int64_t>::max() / Money::kScale) {
    throw std::overflow_error("Money: installment");
  }
  return Money::fromRaw(yen * Money::kScale);
}

}  // namespace

Money maturityOfInstallment(Money installment, const PlanTerms& terms) {
  const Money k = installment;
  const Money n = terms.monthCount;
  const Money u = k * n;
  const Money w = (k * (n + moneyFromInteger(1))) * n;
  const double v = (doubleFromMoney(w) / 2.0) * (terms.annualRate / 12.0);
  return u + moneyFromDouble(v);
}

// The plain way to find k counts 1, 2, 3, ... until the maturity amount e(k) reaches the target:
// up to almost two million rounds. e(k) rises strictly with k: k·n grows by n ≥ 1 a step, and
// the interest term is a chain of monotone operations (exact integer products, correctly rounded
// double division and multiplication by a non-negative rate, rounding to four decimals), so it
// never falls. The first k with e(k) ≥ T is therefore the unique k with e(k − 1) < T ≤ e(k)
// (or k = 1). The closed form e(k) ≈ k · (n + n(n + 1)/2 · r/12) lands within a step or two
// of it; stepping from there while evaluating e exactly as the count does returns the same k.
Money findRequiredInstallment(const PlanTerms& terms) {
  if (!(terms.annualRate >= 0.0) || terms.monthCount < moneyFromInteger(1)) {
    throw std::domain_error("findRequiredInstallment: terms outside the plan limits");
  }
  const Money target = terms.amount;
  const double n = doubleFromMoney(terms.monthCount);
  const double perYen = n + (n * (n + 1.0) / 2.0) * (terms.annualRate / 12.0);
  const double estimate = std::floor(doubleFromMoney(target) / perYen);

  std::int64_t k = 1;
  if (estimate > 1.0) {
    if (!(estimate < 9e15)) throw std::overflow_error("Money: installment");
    k = static_cast<std::int64_t>(estimate);
  }
  while (maturityOfInstallment(installmentOf(k), terms) < target) ++k;
  while (k > 1 && !(maturityOfInstallment(installmentOf(k - 1), terms) < target)) --k;
  return installmentOf(k);
}

}  // namespace tavimo
