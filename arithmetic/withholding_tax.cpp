#include "arithmetic/withholding_tax.h"

#include <stdexcept>

namespace tavimo {
namespace {

static_assert(kNationalWithholdingRate.numerator >= 0 && kNationalWithholdingRate.denominator > 0);
static_assert(kLocalWithholdingRate.numerator >= 0 && kLocalWithholdingRate.denominator > 0);

// Rounded down: both factors are not negative, so the integer quotient is the floor. The
// product of a yen count below 2^50 and a numerator below 2^63 fits in 128 bits.
Money taxOn(std::int64_t interestYen, TaxRate rate) {
  const detail::Int128 product = static_cast<detail::Int128>(interestYen) * rate.numerator;
  const detail::Int128 yen = product / rate.denominator;
  if (yen > std::numeric_limits<std::int64_t>::max()) throw std::overflow_error("Money: tax");
  return moneyFromWholeNumber(static_cast<std::int64_t>(yen));
}

}  // namespace

WithholdingTax withholdingTaxOn(Money interest) {
  if (interest < Money() || interest.raw() % Money::kScale != 0) {
    throw std::domain_error("withholdingTaxOn: the interest must be whole yen, not negative");
  }
  const std::int64_t yen = interest.raw() / Money::kScale;
  return {taxOn(yen, kNationalWithholdingRate), taxOn(yen, kLocalWithholdingRate)};
}

}  // namespace tavimo
