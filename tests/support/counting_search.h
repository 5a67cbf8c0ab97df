#pragma once

#include <cstdint>

#include "arithmetic/installment.h"
#include "arithmetic/money.h"
#include "arithmetic/plan.h"

namespace tavimo::testing {

// The target searches as plainly as they can be written: count the installment up one yen at a
// time until the amount it brings reaches the target. They are the oracles for the fast
// searches and share none of their code.
//
// The count reckons the maturity amount e(k) with the library's maturityOfInstallment. A copy
// of that formula here could only agree with the library when both were read the same way, so
// it would add no evidence about e(k); e(k) is pinned instead by the worked values and by values
// worked out by hand (installment_test.cpp). What the count checks is the search: that it
// returns the first k the count stops at.

inline Money countRequiredInstallment(const PlanTerms& terms) {
  Money k = moneyFromInteger(0);
  while (true) {
    k = k + moneyFromInteger(1);
    const Money e = maturityOfInstallment(k, terms);
    if (e == terms.amount) break;
    if (e > terms.amount) break;
  }
  return k;
}

// What the saver receives for k a month, stated afresh from the law's figures: the maturity
// amount rounded to whole yen (halves up; it is never negative), less 15.315 % and 5 % of the
// interest, each cut down to the yen.
inline Money countedNetReceived(Money k, const PlanTerms& terms) {
  const std::int64_t maturity = (maturityOfInstallment(k, terms).raw() + 5'000) / 10'000;
  const std::int64_t paidIn = (k * terms.monthCount).raw() / 10'000;
  const std::int64_t interest = maturity - paidIn;
  const std::int64_t national = interest * 15'315 / 100'000;
  const std::int64_t local = interest * 5 / 100;
  return Money::fromRaw((maturity - national - local) * 10'000);
}

inline Money countRequiredInstallmentAfterTax(const PlanTerms& terms) {
  Money k = moneyFromInteger(0);
  do {
    k = k + moneyFromInteger(1);
  } while (countedNetReceived(k, terms) < terms.amount);
  return k;
}

}  // namespace tavimo::testing
