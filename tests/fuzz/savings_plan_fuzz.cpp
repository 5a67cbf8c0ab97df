// The savings planner against the fuzzer's own statement of its rules: the check of the input
// texts, read on digit strings; the figures, with every double operation the rule names
// (the rate's conversions, t, m, (a × t) × m + S × m, the scaling to ten-thousandths) carried
// out on exact integers with round-to-nearest-even stated here, not by the hardware; the bonus
// installments and the maturity month found by walking the calendar a month at a time; the tax
// from the law's figures; the schedule's rows as the plans cut short; and both searches judged
// by the rule that defines them: the answer reaches the target and one yen or one month less
// does not (the months by counting from 12).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "arithmetic/savings_plan.h"
#include "fuzz_support.h"
#include "number_text.h"

using namespace tavimo;

namespace {

using U128 = unsigned __int128;
constexpr std::int64_t kScale = 10'000;

// A binary64 value, mantissa · 2^exponent, the mantissa below 2^53 and, unless zero, at least
// 2^52. Every value the rule meets is zero or normal and not negative.
struct Binary {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

int bitLength(U128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  if (high != 0) return 128 - __builtin_clzll(high);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// value · 2^exponent, plus something below the last bit of value when `beyond` is set, rounded
// to 53 bits with ties to even.
Binary rounded(U128 value, int exponent, bool beyond) {
  if (value == 0) {
    fuzz::check(!beyond, "the emulation lost the bits it needed");
    return {};
  }
  const int length = bitLength(value);
  if (length <= 53) {
    fuzz::check(!beyond, "the emulation lost the bits it needed");
    return {static_cast<std::uint64_t>(value << (53 - length)), exponent - (53 - length)};
  }
  const int dropped = length - 53;
  U128 kept = value >> dropped;
  const U128 rest = value & ((U128{1} << dropped) - 1);
  const U128 half = U128{1} << (dropped - 1);
  exponent += dropped;
  if (rest > half || (rest == half && (beyond || (kept & 1) != 0))) {
    ++kept;
    if (kept == U128{1} << 53) {
      kept >>= 1;
      ++exponent;
    }
  }
  return {static_cast<std::uint64_t>(kept), exponent};
}

Binary exactly(std::uint64_t whole) { return rounded(whole, 0, false); }

Binary times(Binary a, Binary b) {
  return rounded(U128{a.mantissa} * b.mantissa, a.exponent + b.exponent, false);
}

// a / divisor: 64 more bits than the mantissa give a quotient of well over 53 bits, the
// remainder says whether anything lies beyond it.
Binary dividedBy(Binary a, std::uint64_t divisor) {
  const U128 numerator = U128{a.mantissa} << 64;
  return rounded(numerator / divisor, a.exponent - 64, numerator % divisor != 0);
}

Binary plus(Binary a, Binary b) {
  if (a.mantissa == 0) return b;
  if (b.mantissa == 0) return a;
  if (a.exponent < b.exponent) std::swap(a, b);
  const int gap = a.exponent - b.exponent;
  if (gap <= 64) return rounded((U128{a.mantissa} << gap) + b.mantissa, b.exponent, false);
  // b lies below the 64 bits kept under a's mantissa: what of it fits is added, the rest only
  // says that something lies beyond.
  const int shift = gap - 64;
  const std::uint64_t part = shift >= 64 ? 0 : b.mantissa >> shift;
  const bool beyond = shift >= 64 ? true : (b.mantissa & ((std::uint64_t{1} << shift) - 1)) != 0;
  return rounded((U128{a.mantissa} << 64) + part, a.exponent - 64, beyond);
}

std::int64_t floorOf(Binary x) {
  if (x.exponent >= 0) return static_cast<std::int64_t>(x.mantissa) << x.exponent;
  if (x.exponent <= -64) return 0;
  return static_cast<std::int64_t>(x.mantissa >> -x.exponent);
}

std::int64_t nearestTiesToEven(Binary x) {
  if (x.exponent >= 0) return static_cast<std::int64_t>(x.mantissa) << x.exponent;
  if (x.exponent < -64) return 0;  // below 2^-11
  const int shift = -x.exponent;
  const U128 value = x.mantissa;
  U128 whole = value >> shift;
  const U128 rest = value & ((U128{1} << shift) - 1);
  const U128 half = U128{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return static_cast<std::int64_t>(whole);
}

double asDouble(Binary x) {
  double value = static_cast<double>(x.mantissa);  // exact: below 2^53
  for (int e = x.exponent; e > 0; --e) value *= 2.0;
  for (int e = x.exponent; e < 0; ++e) value /= 2.0;  // exact: the results stay normal
  return value;
}

// A plan as the rules read its texts: yen amounts, the rate as the ten-thousandths of a percent
// the fixed-installment tab rounds its text to.
struct Terms {
  std::int64_t monthlyYen = 0;
  std::int64_t bonusYen = 0;
  std::uint16_t bonusBits = 0;
  std::int32_t startYear = 0, startMonth = 0;
  std::int32_t monthCount = 0;
  std::int64_t rateTenThousandths = 0;  // of a percent
};

// The money-to-double conversion: the count of ten-thousandths divided by 10,000.
Binary fromMoney(std::int64_t raw) {
  return dividedBy(exactly(static_cast<std::uint64_t>(raw)), 10'000);
}

// The monthly rate m = ((R / 10,000) / 100) / 12.
Binary monthlyRate(const Terms& terms) {
  if (terms.rateTenThousandths == 0) return {};
  return dividedBy(dividedBy(fromMoney(terms.rateTenThousandths), 100), 12);
}

Binary annualRate(const Terms& terms) {
  if (terms.rateTenThousandths == 0) return {};
  return dividedBy(fromMoney(terms.rateTenThousandths), 100);
}

struct Expected {
  std::int64_t monthlyPaidIn = 0, bonusPaidIn = 0, paidIn = 0;                // yen
  std::int64_t exactMaturity = 0;                                             // ten-thousandths
  std::int64_t maturity = 0, interest = 0, national = 0, local = 0, net = 0;  // yen
  std::int32_t bonusPayments = 0;
  std::int32_t maturityYear = 0, maturityMonth = 0;
};

// The plan's first n installments as a plan of n months.
Expected expectedFigures(const Terms& terms, std::int64_t monthlyYen, std::int32_t n) {
  Expected e;
  std::int64_t monthSum = 0;  // Σ (n − j + 1) over the bonus installments
  std::int32_t year = terms.startYear, month = terms.startMonth;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (terms.bonusYen > 0 && (terms.bonusBits >> (month - 1) & 1) != 0) {
      ++e.bonusPayments;
      monthSum += n - j + 1;
    }
    if (++month == 13) {
      month = 1;
      ++year;
    }
  }
  e.maturityYear = year;
  e.maturityMonth = month;

  const Binary m = monthlyRate(terms);
  const Binary t = dividedBy(fromMoney(std::int64_t{n + 1} * n * kScale), 2);
  const Binary a = fromMoney(monthlyYen * kScale);
  const Binary s = fromMoney(terms.bonusYen * monthSum * kScale);
  const Binary x = plus(times(times(a, t), m), times(s, m));
  const std::int64_t interestRaw =
      n < 36 ? nearestTiesToEven(times(x, exactly(kScale))) : floorOf(x) * kScale;

  e.monthlyPaidIn = monthlyYen * n;
  e.bonusPaidIn = terms.bonusYen * e.bonusPayments;
  e.paidIn = e.monthlyPaidIn + e.bonusPaidIn;
  e.exactMaturity = e.paidIn * kScale + interestRaw;
  e.maturity = (e.exactMaturity + kScale / 2) / kScale;  // halves away from zero
  e.interest = e.maturity - e.paidIn;
  e.national = e.interest * 15'315 / 100'000;  // 15.315 %, cut down
  e.local = e.interest * 5 / 100;              // 5 %, cut down
  e.net = e.maturity - e.national - e.local;
  return e;
}

std::int64_t reached(const Expected& e, Basis basis) {
  return basis == Basis::Gross ? e.exactMaturity : e.net * kScale;
}

std::string describe(const Terms& terms) {
  return std::to_string(terms.monthlyYen) + " a month, " + std::to_string(terms.bonusYen) +
         " in months " + std::to_string(terms.bonusBits) + ", from " +
         std::to_string(terms.startYear) + "-" + std::to_string(terms.startMonth) + ", " +
         std::to_string(terms.monthCount) + " months, rate " +
         std::to_string(terms.rateTenThousandths) + " ten-thousandths of a percent";
}

void checkFigures(const PlanFigures& got, const Expected& e, const std::string& where) {
  const auto yen = [](std::int64_t y) { return y * kScale; };
  fuzz::check(got.monthlyPaidIn.raw() == yen(e.monthlyPaidIn) &&
                  got.bonusPaidIn.raw() == yen(e.bonusPaidIn) &&
                  got.paidIn.raw() == yen(e.paidIn) && got.bonusPayments == e.bonusPayments,
              "the amounts paid in are not those of the calendar", where);
  fuzz::check(got.exactMaturity.raw() == e.exactMaturity,
              "the exact maturity is not the rule's binary64 steps", [&] {
                return where + ": got " + std::to_string(got.exactMaturity.raw()) + ", expected " +
                       std::to_string(e.exactMaturity) + " ten-thousandths";
              });
  fuzz::check(got.maturity.raw() == yen(e.maturity) && got.interest.raw() == yen(e.interest),
              "the maturity shown or its interest is wrong", where);
  fuzz::check(got.tax.national.raw() == yen(e.national) && got.tax.local.raw() == yen(e.local) &&
                  got.netReceived.raw() == yen(e.net),
              "the tax or the net amount is wrong", where);
  fuzz::check(got.maturityMonth == CalendarMonth(e.maturityYear, e.maturityMonth),
              "the maturity month is not the start plus the months", where);
}

void checkPlan(const SavingsPlan& plan, const Terms& terms, FuzzedDataProvider& in) {
  const std::string where = describe(terms);
  const Expected e = expectedFigures(terms, terms.monthlyYen, terms.monthCount);
  checkFigures(planFiguresOf(plan), e, where);

  // A row of the schedule is the plan cut short there; the last is the plan.
  const auto schedule = savingsScheduleOf(plan);
  fuzz::check(schedule.size() == static_cast<std::size_t>(terms.monthCount),
              "the schedule has not a row a month", where);
  fuzz::check(schedule.back().total.raw() == e.exactMaturity,
              "the schedule's last row is not the maturity", where);
  const std::int32_t j = in.ConsumeIntegralInRange<std::int32_t>(1, terms.monthCount);
  const SavingsScheduleRow& row = schedule[static_cast<std::size_t>(j - 1)];
  const Expected upTo = expectedFigures(terms, terms.monthlyYen, j);
  const Expected before = j > 1 ? expectedFigures(terms, terms.monthlyYen, j - 1) : Expected{};
  fuzz::check(row.installment == j && row.total.raw() == upTo.exactMaturity &&
                  row.paidIn.raw() == upTo.paidIn * kScale &&
                  row.interest.raw() == upTo.exactMaturity - upTo.paidIn * kScale &&
                  row.paidThisMonth.raw() == (upTo.paidIn - before.paidIn) * kScale &&
                  row.bonusPaid == (upTo.bonusPayments > before.bonusPayments),
              "a row of the schedule is not the plan cut short there",
              [&] { return where + ", row " + std::to_string(j); });
  // Installment j is paid in the month the plan of j − 1 installments matures in.
  const CalendarMonth paidIn = j > 1 ? CalendarMonth(before.maturityYear, before.maturityMonth)
                                     : CalendarMonth(terms.startYear, terms.startMonth);
  fuzz::check(row.month == paidIn, "a row's calendar month is wrong",
              [&] { return where + ", row " + std::to_string(j); });
}

void checkSearches(const SavingsPlan& plan, const Terms& terms, std::int64_t targetYen,
                   Basis basis) {
  const std::string where = describe(terms) + ", target " + std::to_string(targetYen) +
                            (basis == Basis::Gross ? " gross" : " after tax");
  const Money target = moneyFromWholeNumber(targetYen);
  const std::int64_t goal = targetYen * kScale;

  const Money monthly = monthlyForTarget(target, plan, basis);
  fuzz::check(monthly.raw() % kScale == 0 && monthly.raw() >= kScale,
              "the monthly amount found is not a whole yen from 1 on", where);
  const std::int64_t a = monthly.raw() / kScale;
  fuzz::check(reached(expectedFigures(terms, a, terms.monthCount), basis) >= goal,
              "the monthly amount found does not reach the target",
              [&] { return where + ", found " + std::to_string(a); });
  fuzz::check(a == 1 || reached(expectedFigures(terms, a - 1, terms.monthCount), basis) < goal,
              "one yen less a month already reaches the target",
              [&] { return where + ", found " + std::to_string(a); });

  std::optional<std::int32_t> counted;
  for (std::int32_t n = 12; n <= 84 && !counted; ++n) {
    if (reached(expectedFigures(terms, terms.monthlyYen, n), basis) >= goal) counted = n;
  }
  const auto months = monthsForTarget(target, plan, basis);
  fuzz::check(months == counted, "the months found are not the first count that reaches", [&] {
    return where + ", found " + (months ? std::to_string(*months) : "none") + ", counted " +
           (counted ? std::to_string(*counted) : "none");
  });
}

// ---- The input texts, read by the fuzzer's own statement of the rules ----

struct Inputs {
  SavingsPlanInputs texts;
  std::string targetText;
};

using R = SavingsPlanRefusal;

// A yen text: a number, rounded to ten-thousandths within [fewest, most] yen, without a
// fraction.
std::optional<R> yenRule(const std::string& text, std::int64_t fewest, std::int64_t most,
                         R notANumber, R overLimit, R underLimit, R notWhole, std::int64_t& yen) {
  const auto number = fuzz::readNumber(text);
  if (!number) return notANumber;
  const std::string raw = fuzz::scaledAndRounded(*number, 4, fuzz::Tie::ToEven);
  if (!fuzz::notAbove(raw, std::to_string(most * kScale))) return overLimit;
  if (std::stoll(raw) < fewest * kScale) return underLimit;
  if (number->fraction.find_first_not_of('0') != std::string::npos) return notWhole;
  yen = std::stoll(raw) / kScale;
  return std::nullopt;
}

std::optional<R> wholeRule(const std::string& text, std::int32_t fewest, std::int32_t most, R empty,
                           R notANumber, R outOfRange, std::int32_t& value) {
  if (text.empty()) return empty;
  const auto number = fuzz::readNumber(text);
  if (!number || number->fraction.find_first_not_of('0') != std::string::npos) return notANumber;
  const std::string whole = fuzz::canonical(number->whole);
  if (!fuzz::notAbove(std::to_string(fewest), whole) ||
      !fuzz::notAbove(whole, std::to_string(most))) {
    return outOfRange;
  }
  value = std::stoi(whole);
  return std::nullopt;
}

// A period text: empty is 0; otherwise rounded to whole with ties to even, at most `most`.
std::optional<R> periodRule(const std::string& text, std::int64_t most, R notANumber, R overLimit,
                            std::int64_t& value) {
  value = 0;
  if (text.empty()) return std::nullopt;
  const auto number = fuzz::readNumber(text);
  if (!number) return notANumber;
  const std::string whole = fuzz::scaledAndRounded(*number, 0, fuzz::Tie::ToEven);
  if (!fuzz::notAbove(whole, std::to_string(most))) return overLimit;
  value = std::stoll(whole);
  return std::nullopt;
}

std::optional<R> expectedRefusal(const SavingsPlanInputs& in, Terms& terms) {
  if (in.monthlyText.empty()) return R::MonthlyEmpty;
  if (auto r = yenRule(in.monthlyText, 1, 100'000, R::MonthlyNotANumber, R::MonthlyOverLimit,
                       R::MonthlyUnderLimit, R::MonthlyNotWholeYen, terms.monthlyYen)) {
    return r;
  }
  terms.bonusYen = 0;
  if (!in.bonusText.empty()) {
    if (auto r = yenRule(in.bonusText, 0, 1'000'000, R::BonusNotANumber, R::BonusOverLimit,
                         R::BonusOverLimit, R::BonusNotWholeYen, terms.bonusYen)) {
      return r;
    }
  }
  terms.bonusBits = in.bonusMonths.bits();
  if (terms.bonusYen > 0 && terms.bonusBits == 0) return R::BonusWithoutMonths;
  if (auto r = wholeRule(in.startYearText, 1900, 2100, R::StartYearEmpty, R::StartYearNotANumber,
                         R::StartYearOutOfRange, terms.startYear)) {
    return r;
  }
  if (auto r = wholeRule(in.startMonthText, 1, 12, R::StartMonthEmpty, R::StartMonthNotANumber,
                         R::StartMonthOutOfRange, terms.startMonth)) {
    return r;
  }
  if (in.yearsText.empty() && in.monthsText.empty()) return R::PeriodEmpty;
  std::int64_t years = 0, months = 0;
  if (auto r = periodRule(in.yearsText, 7, R::YearsNotANumber, R::YearsOverLimit, years)) return r;
  if (auto r = periodRule(in.monthsText, 84, R::MonthsNotANumber, R::MonthsOverLimit, months)) {
    return r;
  }
  const std::int64_t count = years * 12 + months;
  if (count > 84) return R::MonthCountOverLimit;
  if (count < 12) return R::MonthCountUnderLimit;
  terms.monthCount = static_cast<std::int32_t>(count);
  if (in.rateText.empty()) return R::RateEmpty;
  const auto percent = fuzz::readNumber(in.rateText);
  if (!percent) return R::RateNotANumber;
  const std::string rate = fuzz::scaledAndRounded(*percent, 4, fuzz::Tie::ToEven);
  if (!fuzz::notAbove(rate, "500000")) return R::RateOverLimit;
  terms.rateTenThousandths = std::stoll(rate);
  return std::nullopt;
}

std::optional<R> expectedTargetRefusal(const std::string& text, std::int64_t& yen) {
  if (text.empty()) return R::TargetEmpty;
  return yenRule(text, 1, 100'000'000, R::TargetNotANumber, R::TargetOverLimit, R::TargetUnderLimit,
                 R::TargetNotWholeYen, yen);
}

std::string describe(const Inputs& inputs) {
  const SavingsPlanInputs& t = inputs.texts;
  return "'" + t.monthlyText + "' '" + t.bonusText + "' " + std::to_string(t.bonusMonths.bits()) +
         " '" + t.startYearText + "' '" + t.startMonthText + "' '" + t.yearsText + "' '" +
         t.monthsText + "' '" + t.rateText + "' target '" + inputs.targetText + "'";
}

void checkInputs(const Inputs& inputs, Basis basis, FuzzedDataProvider& in) {
  const auto detail = [&] { return describe(inputs); };
  Terms terms;
  const std::optional<R> refusal = expectedRefusal(inputs.texts, terms);
  const SavingsPlanCheck plan = checkSavingsPlanInputs(inputs.texts);
  fuzz::check(plan.refusal() == refusal, "the check does not name the rule that fails first", [&] {
    return detail() + ": got " +
           (plan ? std::string("accepted") : std::string(nameOf(*plan.refusal()))) + ", expected " +
           (refusal ? std::string(nameOf(*refusal)) : std::string("accepted"));
  });

  std::int64_t targetYen = 0;
  const std::optional<R> targetRefusal = expectedTargetRefusal(inputs.targetText, targetYen);
  const SavingsTargetCheck target = checkSavingsTarget(inputs.targetText);
  fuzz::check(target.refusal() == targetRefusal && (!target || target->raw() == targetYen * kScale),
              "the target check is wrong", detail);
  if (!plan) return;

  fuzz::check(plan->monthly.raw() == terms.monthlyYen * kScale &&
                  plan->bonus.raw() == terms.bonusYen * kScale &&
                  plan->bonusMonths.bits() == terms.bonusBits &&
                  plan->start == CalendarMonth(terms.startYear, terms.startMonth) &&
                  plan->monthCount == terms.monthCount,
              "the accepted plan is not that of the texts", detail);
  fuzz::check(plan->annualRate == asDouble(annualRate(terms)),
              "the rate is not converted as on the fixed-installment tab", detail);
  checkPlan(*plan, terms, in);
  if (target) checkSearches(*plan, terms, targetYen, basis);
}

// ---- Making inputs ----

std::string yenText(FuzzedDataProvider& in, std::int64_t yen) {
  const std::string digits = std::to_string(yen);
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return digits;
    case 1:
      return "0" + digits;
    case 2:
      return digits + in.PickValueInArray<std::string>(
                          {".", ".0", ".0000", ".00001", ".5", ".99999", ".00005"});
    case 3:
      return fuzz::makeNumberText(in).text;
    default:
      return fuzz::grouped(digits);  // as the field shows it
  }
}

std::int64_t someYen(FuzzedDataProvider& in, std::int64_t most) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return in.ConsumeIntegralInRange<std::int64_t>(0, 3);
    case 1:
      return most + in.ConsumeIntegralInRange<std::int64_t>(-2, 1);
    default:
      return in.ConsumeIntegralInRange<std::int64_t>(1, most);
  }
}

std::string rateText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.PickValueInArray<std::string>({"0", "50", "50.00005", "50.00006", "49.99995",
                                               ".0001", ".00005", "1.2345", "3.33335", "2.5", "1",
                                               ".", "", "51"});
    case 1: {
      const auto tenThousandths = in.ConsumeIntegralInRange<std::int64_t>(0, 500'000);
      return std::to_string(tenThousandths / 10'000) + "." +
             std::to_string(10'000 + tenThousandths % 10'000).substr(1);
    }
    case 2:
      return std::to_string(in.ConsumeIntegralInRange(0, 50)) + "." + fuzz::someDigits(in, 4, 4) +
             in.PickValueInArray<std::string>({"5", "50", "51", "49"});
    default:
      return fuzz::makeNumberText(in).text;
  }
}

std::string wholeText(FuzzedDataProvider& in, std::int32_t fewest, std::int32_t most) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return "";
    case 1:
      return fuzz::makeNumberText(in).text;
    case 2:
      return std::to_string(in.ConsumeBool() ? fewest - 1 : most + 1);
    default:
      return std::to_string(in.ConsumeIntegralInRange(fewest, most));
  }
}

void periodTexts(FuzzedDataProvider& in, SavingsPlanInputs& texts) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      texts.yearsText = std::to_string(in.ConsumeIntegralInRange(0, 9));
      texts.monthsText = in.ConsumeBool() ? "" : fuzz::makeNumberText(in).text;
      return;
    default: {
      const std::int32_t count = in.ConsumeIntegralInRange(12, 84);
      const std::int32_t years = in.ConsumeIntegralInRange(0, count / 12);
      texts.yearsText = years == 0 && in.ConsumeBool() ? "" : std::to_string(years);
      const std::int32_t months = count - 12 * years;
      texts.monthsText = months == 0 && in.ConsumeBool() ? "" : std::to_string(months);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t mode = in.ConsumeIntegral<std::uint8_t>();
  Inputs inputs;
  Basis basis = mode & 4 ? Basis::AfterTax : Basis::Gross;

  if (mode % 4 == '\n' % 4) {
    // An input whose last byte is a newline (every seed) holds, a line each: monthly, bonus, the
    // bonus months as a number (bit k − 1 for month k), start year, start month, years, months,
    // rate, target, and "after tax" or anything else for gross.
    std::vector<std::string> texts = fuzz::lines(in.ConsumeRemainingBytesAsString());
    texts.resize(10);
    std::uint16_t bits = 0;
    for (const char c : texts[2]) {
      if (fuzz::isDigit(c)) bits = static_cast<std::uint16_t>((bits * 10 + (c - '0')) & 0xFFF);
    }
    inputs.texts = {texts[0], texts[1], BonusMonths::fromBits(bits), texts[3], texts[4], texts[5],
                    texts[6], texts[7]};
    inputs.targetText = texts[8];
    basis = texts[9] == "after tax" ? Basis::AfterTax : Basis::Gross;
    checkInputs(inputs, basis, in);
    return 0;
  }

  SavingsPlanInputs& texts = inputs.texts;
  const bool plain = mode & 8;  // texts that mostly pass, to reach the arithmetic
  texts.monthlyText =
      plain ? std::to_string(someYen(in, 100'000) + 1) : yenText(in, someYen(in, 100'000));
  texts.bonusText = in.ConsumeIntegralInRange(0, 4) == 0 ? ""
                    : plain                              ? std::to_string(someYen(in, 1'000'000))
                                                         : yenText(in, someYen(in, 1'000'000));
  texts.bonusMonths = in.ConsumeBool()
                          ? kJuneAndDecember
                          : BonusMonths::fromBits(in.ConsumeIntegral<std::uint16_t>() & 0xFFF);
  texts.startYearText = plain ? "2027" : wholeText(in, 1900, 2100);
  texts.startMonthText =
      plain ? std::to_string(in.ConsumeIntegralInRange(1, 12)) : wholeText(in, 1, 12);
  periodTexts(in, texts);
  texts.rateText = rateText(in);
  if (in.ConsumeIntegralInRange(0, 9) == 0) {
    inputs.targetText = yenText(in, someYen(in, 100'000'000));
  } else {
    // Next to what some plan of these terms brings, where the answer is decided by a yen.
    Terms terms;
    if (!expectedRefusal(texts, terms)) {
      const std::int64_t monthly = in.ConsumeIntegralInRange<std::int64_t>(1, 100'000);
      const auto n = in.ConsumeIntegralInRange<std::int32_t>(12, 84);
      const std::int64_t near = reached(expectedFigures(terms, monthly, n), basis) / kScale;
      inputs.targetText = std::to_string(
          std::clamp<std::int64_t>(near + in.ConsumeIntegralInRange(-1, 1), 1, 100'000'000));
    } else {
      inputs.targetText = std::to_string(in.ConsumeIntegralInRange(1, 100'000'000));
    }
  }
  checkInputs(inputs, basis, in);
  return 0;
}
