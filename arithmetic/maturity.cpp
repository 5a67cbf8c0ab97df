#include "arithmetic/maturity.h"

namespace tavimo {

Money computeMaturityAmount(const PlanTerms& terms) {
  const Money a = terms.amount;
  const Money n = terms.monthCount;
  const double r = terms.annualRate;

  const Money q = (n + moneyFromInteger(1)) * n;  // the month-sum (n + 1) · n
  const double t = doubleFromMoney(q) / 2.0;
  const double m = r / 12.0;
  const double x = (doubleFromMoney(a) * t) * m;

  // Short plans keep the interest to four decimals (ties to even); from 36 months on it is cut
  // down to whole yen before it becomes Money.
  const Money interest =
      n < moneyFromInteger(36) ? moneyFromDouble(x) : moneyFromDouble(floorOf(x));
  return n * a + interest;
}

}  // namespace tavimo
