#pragma once

#include <cstdint>

#include "arithmetic/money.h"

namespace tavimo {

// A tax rate as an exact fraction, so that no tax passes through a binary double.
struct TaxRate {
  std::int64_t numerator;
  std::int64_t denominator;
};

// Tax withheld at source on the interest of a Japanese deposit, each part cut down to the yen.
// A change of law is a change of these two lines.
// National: income tax 15 % plus the special reconstruction income tax of 2.1 % of it.
inline constexpr TaxRate kNationalWithholdingRate{15'315, 100'000};  // 15.315 %
// Local: the prefectural inhabitant tax on interest.
inline constexpr TaxRate kLocalWithholdingRate{5, 100};  // 5 %

struct WithholdingTax {
  Money national;
  Money local;

  Money total() const { return national + local; }
};

// Both taxes on a whole-yen interest amount: the exact product of the interest and each rate,
// rounded down to the yen. A negative or fractional interest throws std::domain_error.
WithholdingTax withholdingTaxOn(Money interest);

}  // namespace tavimo
