// The plan checks followed by the calculation of either tab: accepted terms lie within the
// limits, the maturity amount within its bounds, the installment is the smallest that reaches
// the target, and the result formats cleanly.
#include <cstdint>
#include <string>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "arithmetic/plan.h"
#include "display/digit_pattern.h"
#include "fuzz_support.h"

using namespace tavimo;

namespace {

std::string digitsOf(std::uint64_t value) { return std::to_string(value); }

// A rate text as the field can hold it: digits and points, at most six characters.
std::string rateText(fuzz::Bytes& in) {
  std::string text;
  const int length = in.byte() % 7;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = in.byte();
    text.push_back(b % 8 == 0 ? '.' : static_cast<char>('0' + b % 10));
  }
  return text;
}

PlanInputs inputsFrom(fuzz::Bytes& in) {
  if (in.byte() % 2 == 0) {
    // Arbitrary texts, one a line.
    PlanInputs inputs;
    inputs.amountText = in.line();
    inputs.yearsText = in.line();
    inputs.monthsText = in.line();
    inputs.rateText = in.line();
    return inputs;
  }
  // Texts the fields could hold, mostly within the limits.
  PlanInputs inputs;
  const std::uint64_t amount = in.number(4) % 25'000'000;
  inputs.amountText = amount == 0 ? "" : digitsOf(amount);
  const std::uint8_t years = in.byte() % 10;
  const std::uint8_t months = in.byte() % 90;
  inputs.yearsText = years == 0 ? "" : digitsOf(years);
  inputs.monthsText = months == 0 ? "" : digitsOf(months);
  inputs.rateText = rateText(in);
  return inputs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const PlanKind kind = in.byte() % 2 == 0 ? PlanKind::FixedInstallment : PlanKind::Target;
  const PlanInputs inputs = inputsFrom(in);
  const PlanCheckResult terms = checkPlanInputs(inputs, kind);
  if (!terms) return 0;

  const Money limit = kind == PlanKind::FixedInstallment ? kFixedInstallmentLimit : kTargetLimit;
  fuzz::check(Money() <= terms->amount && terms->amount <= limit, "amount outside its limit");
  fuzz::check(terms->years <= moneyFromInteger(7) && terms->months <= moneyFromInteger(84),
              "period part outside its limit");
  fuzz::check(terms->monthCount == terms->months + terms->years * 12, "month count");
  fuzz::check(
      moneyFromInteger(12) <= terms->monthCount && terms->monthCount <= moneyFromInteger(84),
      "month count outside 12 to 84");
  fuzz::check(terms->annualRate >= 0.0 && terms->annualRate <= 0.5, "rate outside 0 to 50 %");

  const Money n = terms->monthCount;
  Money result;
  if (kind == PlanKind::FixedInstallment) {
    result = computeMaturityAmount(*terms);
    const Money paid = n * terms->amount;
    const double mostInterest = doubleFromMoney(terms->amount) * doubleFromMoney(n) *
                                (doubleFromMoney(n) + 1) / 2 * terms->annualRate / 12;
    fuzz::check(paid <= result, "maturity below the installments");
    fuzz::check(result <= paid + moneyFromDouble(mostInterest + 0.001), "maturity above its bound");
  } else {
    result = findRequiredInstallment(*terms);
    fuzz::check(result >= moneyFromInteger(1), "installment below one yen");
    fuzz::check(result.raw() % Money::kScale == 0, "installment not whole yen");
    fuzz::check(maturityOfInstallment(result, *terms) >= terms->amount, "installment too small");
    if (result > moneyFromInteger(1)) {
      const Money smaller = Money::fromRaw(result.raw() - Money::kScale);
      fuzz::check(maturityOfInstallment(smaller, *terms) < terms->amount,
                  "a smaller installment reaches the target");
    }
  }
  const std::string shown = formatDigitPattern(result, "###,###,###,###,###");
  fuzz::check(fuzz::isCleanNumber(shown, true), "result formats badly", shown);
  return 0;
}
