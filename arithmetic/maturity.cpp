#include "arithmetic/maturity.h"

namespace tavimo {

double monthSumOf(Money monthCount) {
  const Money q = (monthCount + moneyFromInteger(1)) * monthCount;
  return doubleFromMoney(q) / 2.0;
}

double monthlyRateOf(double annualRate) noexcept { return annualRate / 12.0; }

Money interestKept(double x, Money monthCount) {
  return monthCount < kWholeYenInterestFrom ? moneyFromDouble(x) : moneyFromDouble(floorOf(x));
}

Money computeMaturityAmount(const PlanTerms& terms) {
  const Money a = terms.amount;
  const Money n = terms.monthCount;
  const double x = (doubleFromMoney(a) * monthSumOf(n)) * monthlyRateOf(terms.annualRate);
  return n * a + interestKept(x, n);
}

}  // namespace tavimo
