#include "arithmetic/installment.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "arithmetic/breakdown.h"
#include "arithmetic/withholding_tax.h"

namespace tavimo {
namespace {

// The smallest k ≥ 1 with reached(k), for a `reached` that is false up to some k and true from
// there on, found by walking from `estimate` in whichever direction the answer lies.
template <typename Reached>
Money smallestReaching(double estimate, Reached reached) {
  std::int64_t k = 1;
  if (estimate > 1.0) {
    if (!(estimate < 9e15)) throw std::overflow_error("Money: installment");
    k = static_cast<std::int64_t>(estimate);
  }
  while (!reached(moneyFromWholeNumber(k))) ++k;
  while (k > 1 && reached(moneyFromWholeNumber(k - 1))) --k;
  return moneyFromWholeNumber(k);
}

void requireRisingTerms(const PlanTerms& terms, std::int32_t fewestMonths, const char* what) {
  if (!(terms.annualRate >= 0.0) || terms.monthCount < moneyFromInteger(fewestMonths)) {
    throw std::domain_error(std::string(what) + ": terms outside the plan limits");
  }
}

double fractionOf(TaxRate rate) {
  return static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator);
}

// The after-tax search's proof that the net amount rises needs the two rates to take no more
// than the whole interest.
static_assert(kNationalWithholdingRate.numerator * kLocalWithholdingRate.denominator +
                      kLocalWithholdingRate.numerator * kNationalWithholdingRate.denominator <=
                  kNationalWithholdingRate.denominator * kLocalWithholdingRate.denominator,
              "the withholding rates add up to more than the interest");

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
  requireRisingTerms(terms, 1, "findRequiredInstallment");
  const Money target = terms.amount;
  const double n = doubleFromMoney(terms.monthCount);
  const double perYen = n + (n * (n + 1.0) / 2.0) * (terms.annualRate / 12.0);
  return smallestReaching(std::floor(doubleFromMoney(target) / perYen),
                          [&](Money k) { return !(maturityOfInstallment(k, terms) < target); });
}

// The net amount received is net(k) = M(k) − N(I) − L(I): M(k) the maturity e(k) rounded to
// whole yen, halves away from zero; I = M(k) − n·k the interest; N(I) = ⌊ρN·I⌋ and
// L(I) = ⌊ρL·I⌋ the two taxes. It rises strictly with k once n ≥ 3:
// - e(k + 1) − e(k) ≥ n (see findRequiredInstallment) and n is whole, so rounding gives
//   M(k + 1) ≥ M(k) + n: ΔM ≥ n, and the interest does not fall, ΔI = ΔM − n ≥ 0.
// - ⌊x + y⌋ ≤ ⌊x⌋ + ⌊y⌋ + 1, so each floor rises by at most its share of ΔI plus one:
//   ΔN ≤ ⌊ρN·ΔI⌋ + 1 and ΔL ≤ ⌊ρL·ΔI⌋ + 1.
// - Δnet = ΔM − ΔN − ΔL ≥ n + ΔI − (ρN + ρL)·ΔI − 2 ≥ n − 2 > 0, as ρN + ρL ≤ 1.
// So the first k with net(k) ≥ T is the unique k with net(k − 1) < T ≤ net(k) (or k = 1), and
// walking from a close estimate finds the k that counting one yen at a time would. The closed
// form net(k) ≈ k · (n + (1 − ρN − ρL) · n(n + 1)/2 · r/12) is off by the roundings only, a
// few yen, less than one step of n − 2 or more.
Money findRequiredInstallmentAfterTax(const PlanTerms& terms) {
  requireRisingTerms(terms, 3, "findRequiredInstallmentAfterTax");
  const Money target = terms.amount;
  const double n = doubleFromMoney(terms.monthCount);
  const double kept =
      1.0 - fractionOf(kNationalWithholdingRate) - fractionOf(kLocalWithholdingRate);
  const double perYen = n + kept * (n * (n + 1.0) / 2.0) * (terms.annualRate / 12.0);
  return smallestReaching(std::floor(doubleFromMoney(target) / perYen), [&](Money k) {
    return !(targetBreakdownOf(k, terms).netReceived < target);
  });
}

}  // namespace tavimo
