// The plan check and the calculation of either tab against the fuzzer's own statement of the
// rules: a plan is accepted exactly when the rules accept it, with the terms they give; the
// maturity amount lies within rounding of the exact interest; the installment found reaches the
// target and one yen less does not.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "arithmetic/plan.h"
#include "fuzz_support.h"
#include "number_text.h"

using namespace tavimo;

namespace {

constexpr std::int64_t kScale = 10'000;  // ten-thousandths in a yen
constexpr std::int64_t kFixedLimitYen = 100'000;
constexpr std::int64_t kTargetLimitYen = 23'275'000;

// The program works the interest in binary64 with at most seven roundings (rate / 100 on either
// tab, the money-to-double divisions, rate / 12, the products, the scaling by 10,000), each off
// by at most 2^-53 of the value. 2^-48 of the value covers them with room to spare, and for
// every plan within the limits it stays below a thousandth of a ten-thousandth (the interest
// stays below 2.5 · 10^11 ten-thousandths). The exact values below are worked in long double
// (64-bit significand), whose own error is smaller still. So the program's binary value lies
// within the slack of the exact one, and rounding it can only give the whole numbers that
// rounding some value within the slack gives: one, unless the exact value lies within the slack
// of the rounding boundary, where both neighbours are right.
constexpr long double kRelativeSlack = 1.0L / (1LL << 48);

struct ExpectedTerms {
  std::int64_t amountRaw = 0;
  std::int64_t years = 0;
  std::int64_t months = 0;
  std::int64_t monthCount = 0;
  long double rate = 0;  // the annual rate as a fraction
};

std::string describe(const PlanInputs& inputs, PlanKind kind) {
  return std::string(kind == PlanKind::FixedInstallment ? "fixed" : "target") + " '" +
         inputs.amountText + "' '" + inputs.yearsText + "' '" + inputs.monthsText + "' '" +
         inputs.rateText + "'";
}

// A period text: empty is 0; otherwise a number rounded to whole with ties to even, at most
// `most`.
std::optional<std::int64_t> periodPart(const std::string& text, std::int64_t most) {
  if (text.empty()) return 0;
  const auto number = fuzz::readNumber(text);
  if (!number) return std::nullopt;
  const std::string whole = fuzz::scaledAndRounded(*number, 0, fuzz::Tie::ToEven);
  if (!fuzz::notAbove(whole, std::to_string(most))) return std::nullopt;
  return std::stoll(whole);
}

// The annual rate as a fraction, when the text is a number and the rate at most 50 %. The fixed
// tab rounds the percent text to four decimals with ties to even first, so its limit is a
// comparison of whole ten-thousandths. The target tab reads the text as the nearest double d;
// d / 100 rounded lies above 0.5 exactly when d lies above 50 (the double after 50, divided by
// 100, is nearer the double after 0.5 than 0.5 itself).
std::optional<long double> statedRate(const std::string& text, PlanKind kind) {
  const auto percent = fuzz::readNumber(text);
  if (!percent) return std::nullopt;
  if (kind == PlanKind::FixedInstallment) {
    const std::string tenThousandths = fuzz::scaledAndRounded(*percent, 4, fuzz::Tie::ToEven);
    if (!fuzz::notAbove(tenThousandths, "500000")) return std::nullopt;
    return std::stoll(tenThousandths) / 1'000'000.0L;
  }
  const auto nearest = fuzz::nearestDouble(*percent);
  if (!nearest || *nearest > 50.0) return std::nullopt;
  return *nearest / 100.0L;
}

std::optional<ExpectedTerms> expectedTerms(const PlanInputs& inputs, PlanKind kind) {
  if (inputs.amountText.empty() || inputs.rateText.empty()) return std::nullopt;
  if (inputs.yearsText.empty() && inputs.monthsText.empty()) return std::nullopt;

  const auto amount = fuzz::readNumber(inputs.amountText);
  if (!amount) return std::nullopt;
  const std::string amountRaw = fuzz::scaledAndRounded(*amount, 4, fuzz::Tie::ToEven);
  const std::int64_t limit = kind == PlanKind::FixedInstallment ? kFixedLimitYen : kTargetLimitYen;
  if (!fuzz::notAbove(amountRaw, std::to_string(limit * kScale))) return std::nullopt;

  const auto years = periodPart(inputs.yearsText, 7);
  const auto months = periodPart(inputs.monthsText, 84);
  if (!years || !months) return std::nullopt;
  const std::int64_t monthCount = *months + 12 * *years;
  if (monthCount < 12 || monthCount > 84) return std::nullopt;

  const auto rate = statedRate(inputs.rateText, kind);
  if (!rate) return std::nullopt;
  return ExpectedTerms{std::stoll(amountRaw), *years, *months, monthCount, *rate};
}

// The exact simple interest, in ten-thousandths, of `installmentRaw` a month over n months:
// installment · n(n + 1)/2 · rate/12.
long double exactInterest(long double installmentRaw, std::int64_t n, long double rate) {
  return installmentRaw * static_cast<long double>(n * (n + 1) / 2) * rate / 12;
}

struct Range {
  std::int64_t low, high;
  bool holds(std::int64_t value) const { return low <= value && value <= high; }
  std::string shown() const { return std::to_string(low) + " to " + std::to_string(high); }
};

// The whole numbers that rounding a value within the slack of `exact` to the nearest gives.
Range roundedToNearest(long double exact) {
  const long double slack = exact * kRelativeSlack;
  return {static_cast<std::int64_t>(std::ceil(exact - slack - 0.5L)),
          static_cast<std::int64_t>(std::floor(exact + slack + 0.5L))};
}

// The whole numbers that cutting a value within the slack of `exact` down gives.
Range cutDown(long double exact) {
  const long double slack = exact * kRelativeSlack;
  return {static_cast<std::int64_t>(std::floor(exact - slack)),
          static_cast<std::int64_t>(std::floor(exact + slack))};
}

// Below 36 months the interest is kept to four decimals (ties to even; either neighbour where
// the value is that close to a tie); from 36 months on it is cut down to whole yen.
void checkMaturity(const PlanTerms& terms, const ExpectedTerms& expected, const auto& detail) {
  const std::int64_t n = expected.monthCount;
  const std::int64_t paid = expected.amountRaw * n;
  const long double exact = exactInterest(expected.amountRaw, n, expected.rate);
  const std::int64_t interest = computeMaturityAmount(terms).raw() - paid;
  const auto shown = [&](const std::string& expectation) {
    return detail() + ": interest " + std::to_string(interest) + " ten-thousandths, expected " +
           expectation;
  };
  if (n < 36) {
    const Range right = roundedToNearest(exact);
    fuzz::check(right.holds(interest),
                "below 36 months the interest is not the exact one to four decimals",
                [&] { return shown(right.shown()); });
  } else {
    const Range right = cutDown(exact / kScale);
    fuzz::check(interest % kScale == 0 && right.holds(interest / kScale),
                "from 36 months on the interest is not the exact one cut to whole yen",
                [&] { return shown("whole yen " + right.shown()); });
  }
}

// The maturity amount the target search reckons for `yen` a month, in ten-thousandths: the
// installments plus the exact interest kept to four decimals, as above.
Range reckonedMaturity(std::int64_t yen, const ExpectedTerms& expected) {
  const std::int64_t n = expected.monthCount;
  const std::int64_t paid = yen * n * kScale;
  const Range interest =
      roundedToNearest(exactInterest(static_cast<long double>(yen * kScale), n, expected.rate));
  return {paid + interest.low, paid + interest.high};
}

// The installment found must reach the target by the statement above, and one yen less must
// fall short of it.
void checkInstallment(const PlanTerms& terms, const ExpectedTerms& expected, const auto& detail) {
  const Money installment = findRequiredInstallment(terms);
  const std::int64_t raw = installment.raw();
  const auto shown = [&](const std::string& more) {
    return detail() + ": installment " + std::to_string(raw) + " ten-thousandths" + more;
  };
  fuzz::check(raw >= kScale && raw % kScale == 0, "the installment is not a whole yen from 1 on",
              [&] { return shown(""); });
  const std::int64_t yen = raw / kScale;
  const std::int64_t target = expected.amountRaw;

  const Range reached = reckonedMaturity(yen, expected);
  fuzz::check(reached.high >= target, "the installment found does not reach the target",
              [&] { return shown(", its maturity " + reached.shown()); });
  if (yen > 1) {
    const Range less = reckonedMaturity(yen - 1, expected);
    fuzz::check(less.low < target, "one yen less already reaches the target",
                [&] { return shown(", maturity of one yen less " + less.shown()); });
  }
  const std::int64_t reckoned = maturityOfInstallment(installment, terms).raw();
  fuzz::check(
      reached.holds(reckoned), "the search's maturity amount is not the exact one to four decimals",
      [&] {
        return shown(", reckoned " + std::to_string(reckoned) + ", expected " + reached.shown());
      });
}

void checkPlan(const PlanInputs& inputs, PlanKind kind) {
  const auto detail = [&] { return describe(inputs, kind); };
  const PlanCheckResult terms = checkPlanInputs(inputs, kind);
  const std::optional<ExpectedTerms> expected = expectedTerms(inputs, kind);
  fuzz::check(!terms || expected, "the plan check accepts what the rules refuse", detail);
  fuzz::check(terms || !expected, "the plan check refuses what the rules accept", detail);
  if (!terms) return;

  fuzz::check(terms->amount.raw() == expected->amountRaw &&
                  terms->years.raw() == expected->years * kScale &&
                  terms->months.raw() == expected->months * kScale &&
                  terms->monthCount.raw() == expected->monthCount * kScale,
              "the accepted terms are not those of the texts", detail);
  // A rate so small that rate / 100 is subnormal keeps only an absolute precision, of the least
  // subnormal.
  const long double rateSlack =
      expected->rate * kRelativeSlack + std::numeric_limits<double>::denorm_min();
  fuzz::check(std::fabs(terms->annualRate - expected->rate) <= rateSlack,
              "the accepted rate is not that of the text", detail);

  if (kind == PlanKind::FixedInstallment) {
    checkMaturity(*terms, *expected, detail);
  } else {
    checkInstallment(*terms, *expected, detail);
  }
}

std::string spelled(FuzzedDataProvider& in, std::int64_t yen) {
  const std::string digits = std::to_string(yen);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return digits;
    case 1:
      return "0" + digits;
    default:
      return yen == 0 ? "" : fuzz::grouped(digits);  // as the field shows it
  }
}

std::string rateText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      // At and around the 50 % limit, rounding on the fixed tab and the double on the target tab.
      // 50.000000000000003552713678800500929355621337890625 lies halfway between 50 and the
      // double after it.
      return in.PickValueInArray<std::string>(
          {"50",
           "50.",
           "050",
           "50.0000",
           "50.00004",
           "50.00005",
           "50.00006",
           "50.00015",
           "50.0001",
           "50.01",
           "49.99995",
           "49.999949",
           "51",
           "50.000000000000003552713678800500929355621337890625",
           "50.000000000000003552713678800500929355621337890626",
           "50.000000000000001",
           "0",
           ".00001",
           "0.00005",
           "0.00015",
           ".",
           "..",
           "1.2.3"});
    case 1: {
      std::string text = std::to_string(in.ConsumeIntegralInRange(0, 60));
      if (in.ConsumeBool()) text += "." + fuzz::someDigits(in, 0, 6);
      return text;
    }
    case 2: {
      // On, above or below the tie at the fourth decimal.
      return std::to_string(in.ConsumeIntegralInRange(0, 50)) + "." + fuzz::someDigits(in, 4, 4) +
             in.PickValueInArray<std::string>({"5", "50", "51", "49"});
    }
    default: {
      // What six keys can type into a rate field.
      std::string text(in.ConsumeIntegralInRange(0, 6), '0');
      for (char& c : text) c = in.PickValueInArray({'0', '1', '2', '3', '4', '5', '9', '.'});
      return text;
    }
  }
}

struct Period {
  std::string years, months;
};

Period periodTexts(FuzzedDataProvider& in) {
  const auto part = [&](std::int64_t value) {
    if (value != 0) return std::to_string(value);
    return std::string(in.ConsumeBool() ? "" : "0");
  };
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      // Within the limits: 12 to 84 months, split between years and months.
      const std::int64_t count = in.ConsumeIntegralInRange(12, 84);
      const std::int64_t years = in.ConsumeIntegralInRange<std::int64_t>(0, count / 12);
      return {part(years), part(count - 12 * years)};
    }
    case 1:
      return in.PickValueInArray<Period>({{"", "11"},
                                          {"", "12"},
                                          {"7", ""},
                                          {"7", "1"},
                                          {"1", "84"},
                                          {"8", ""},
                                          {"8", "0"},
                                          {"", "85"},
                                          {"", "84"},
                                          {"", ""},
                                          {"0", "0"},
                                          {"07", ""},
                                          {"", "012"}});
    default:
      return {std::to_string(in.ConsumeIntegralInRange(0, 12)),
              std::to_string(in.ConsumeIntegralInRange(0, 99))};
  }
}

std::string amountText(FuzzedDataProvider& in, PlanKind kind, const PlanInputs& rest) {
  const std::int64_t limit = kind == PlanKind::FixedInstallment ? kFixedLimitYen : kTargetLimitYen;
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return "";
    case 1:
      return spelled(in, limit + in.ConsumeIntegralInRange(-2, 2));
    case 2:
      return spelled(in, in.ConsumeIntegralInRange<std::int64_t>(0, 30));
    case 3:
      return spelled(in, in.ConsumeIntegralInRange<std::int64_t>(0, 30'000'000));
    case 4:
    case 5:
      return spelled(in, in.ConsumeIntegralInRange<std::int64_t>(1, limit));
    default: {
      // A target next to the maturity amount of some installment, where the search is decided
      // by a fraction of a yen.
      const auto years = periodPart(rest.yearsText, 7);
      const auto months = periodPart(rest.monthsText, 84);
      const auto rate = statedRate(rest.rateText, kind);
      if (!years || !months || !rate)
        return spelled(in, in.ConsumeIntegralInRange<std::int64_t>(1, limit));
      const std::int64_t n = *months + 12 * *years;
      const std::int64_t yen = in.ConsumeBool()
                                   ? in.ConsumeIntegralInRange<std::int64_t>(1, 100)
                                   : in.ConsumeIntegralInRange<std::int64_t>(1, 2'000'000);
      const long double maturity = static_cast<long double>(yen * n) +
                                   exactInterest(static_cast<long double>(yen), n, *rate);
      const auto near =
          static_cast<std::int64_t>(std::floor(maturity)) + in.ConsumeIntegralInRange(-1, 2);
      return spelled(in, near < 0 ? 0 : near);
    }
  }
}

// A text of characters the fields hold, with a few they never do.
std::string looseText(FuzzedDataProvider& in) {
  std::string text = in.ConsumeRandomLengthString(12);
  for (char& c : text) {
    constexpr std::string_view kCharacters = "0123456789,,..  \tx";
    c = kCharacters[static_cast<unsigned char>(c) % kCharacters.size()];
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t mode = in.ConsumeIntegral<std::uint8_t>();
  PlanInputs inputs;
  PlanKind kind = PlanKind::FixedInstallment;

  if (mode % 4 == '\n' % 4) {
    // An input whose last byte is a newline (every seed) holds the tab ("target" or "fixed")
    // and the four texts, a line each.
    std::vector<std::string> texts = fuzz::lines(in.ConsumeRemainingBytesAsString());
    texts.resize(5);
    if (texts[0].starts_with('t')) kind = PlanKind::Target;
    inputs = {texts[1], texts[2], texts[3], texts[4]};
  } else {
    if (mode & 4) kind = PlanKind::Target;
    if (mode & 8) {
      inputs = {looseText(in), looseText(in), looseText(in), looseText(in)};
    } else {
      inputs.rateText = rateText(in);
      const Period period = periodTexts(in);
      inputs.yearsText = period.years;
      inputs.monthsText = period.months;
      inputs.amountText = amountText(in, kind, inputs);
    }
  }
  checkPlan(inputs, kind);
  return 0;
}
