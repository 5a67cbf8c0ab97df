#pragma once

#include <cstdint>

#include "arithmetic/money.h"
#include "arithmetic/plan.h"

namespace tavimo::testing {

// The target search as plainly as it can be written: count the installment up one yen at a
// time until its maturity amount reaches the target. It is the oracle for the fast search and
// shares none of its code.
inline Money countedMaturity(Money k, const PlanTerms& terms) {
  const Money n = terms.monthCount;
  const Money u = k * n;
  const Money w = (k * (n + moneyFromInteger(1))) * n;
  const double v = (doubleFromMoney(w) / 2.0) * (terms.annualRate / 12.0);
  return u + moneyFromDouble(v);
}

inline Money countRequiredInstallment(const PlanTerms& terms) {
  Money k = moneyFromInteger(0);
  while (true) {
    k = k + moneyFromInteger(1);
    const Money e = countedMaturity(k, terms);
    if (e == terms.amount) break;
    if (e > terms.amount) break;
  }
  return k;
}

}  // namespace tavimo::testing
