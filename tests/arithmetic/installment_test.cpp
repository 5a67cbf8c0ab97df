#include "arithmetic/installment.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/counting_search.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using testing::countedMaturity;
using testing::countRequiredInstallment;

struct InstallmentRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const InstallmentRow& row) {
    return os << row.name;
  }
  PlanInputs inputs;
  std::int32_t installment;
  std::int64_t maturityRaw;  // of that installment, as the search reckons it
};

class RequiredInstallment : public ::testing::TestWithParam<InstallmentRow> {};

TEST_P(RequiredInstallment, MatchesTheWorkedValueAndTheCount) {
  const auto& row = GetParam();
  const auto terms = checkPlanInputs(row.inputs, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  const Money k = findRequiredInstallment(*terms);
  EXPECT_EQ(k, moneyFromInteger(row.installment));
  EXPECT_EQ(maturityOfInstallment(k, *terms).raw(), row.maturityRaw);
  EXPECT_EQ(countRequiredInstallment(*terms), k);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, RequiredInstallment,
    ::testing::Values(
        InstallmentRow{"ExactHitIsNotPassed", {"120,650", "", "12", "1"}, 10'000, 1'206'500'000},
        InstallmentRow{"OneYearAtOnePercent", {"1,000,000", "1", "", "1"}, 82'885, 10'000'075'250},
        InstallmentRow{"ThreeYears", {"1,000,000", "", "36", "3.5"}, 26'356, 10'000'125'300},
        InstallmentRow{"SevenYearsAtHalf", {"1,000,000", "", "84", "50"}, 4'297, 10'001'267'500},
        InstallmentRow{"LargestTarget", {"23,275,000", "7", "", "50"}, 100'000, 232'750'000'000},
        InstallmentRow{"WorstCaseCount", {"23,275,000", "", "12", "0"}, 1'939'584, 232'750'080'000},
        InstallmentRow{"SmallestTarget", {"12", "", "12", "0"}, 1, 120'000},
        InstallmentRow{"OneYenOverSmallest", {"13", "", "12", "0"}, 2, 240'000},
        InstallmentRow{"ThreeYearMaturityBack", {"387,750", "", "36", "5"}, 10'000, 3'877'500'000},
        InstallmentRow{
            "FiveYearMaturityBack", {"1,914,375", "", "60", "2.5"}, 30'000, 19'143'750'000}),
    testing::RowName());

TEST(RequiredInstallmentSearch, RefusesTermsWhereTheAmountNeedNotRise) {
  PlanTerms terms;
  terms.amount = moneyFromInteger(1'000);
  terms.monthCount = moneyFromInteger(12);
  terms.annualRate = -1.0;
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
  terms.annualRate = std::nan("");
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
  terms.annualRate = 0.0;
  terms.monthCount = Money();
  EXPECT_THROW(findRequiredInstallment(terms), std::domain_error);
}

TEST(RequiredInstallmentSearch, ReckonsTheMaturityAsTheCountDoes) {
  const auto terms = checkPlanInputs({"1", "", "84", "3.14159"}, PlanKind::Target);
  ASSERT_TRUE(terms.has_value());
  for (std::int32_t k : {1, 7, 999, 65'432, 1'939'584}) {
    EXPECT_EQ(maturityOfInstallment(moneyFromInteger(k), *terms),
              countedMaturity(moneyFromInteger(k), *terms))
        << k;
  }
}

// A random rate text the way a user could type one, sometimes with many decimals.
std::string randomRateText(std::mt19937_64& random) {
  std::uniform_int_distribution<int> whole(0, 49);
  std::uniform_int_distribution<int> decimals(0, 7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text = std::to_string(whole(random));
  const int places = decimals(random);
  if (places > 0) text += '.';
  for (int i = 0; i < places; ++i) text += static_cast<char>('0' + digit(random));
  return text;
}

// Compares the fast search with the count on every month count, on rates from 0 to 50 % and on
// targets from 1 to the largest, including targets that a whole installment meets exactly and
// the yen on either side. One counting pass per plan serves all its targets in ascending order:
// for each target it stops at the same k that counting from 1 would.
TEST(RequiredInstallmentSearch, AgreesWithTheCountAcrossEveryPlan) {
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<std::int32_t> anyTarget(1, 23'275'000);
  std::uniform_int_distribution<std::int32_t> anyInstallment(1, 100'000);

  for (int months = 12; months <= 84; ++months) {
    const std::vector<std::string> rates = {"0", "50", ".00001", randomRateText(random),
                                            randomRateText(random)};
    for (const std::string& rate : rates) {
      const auto plan = checkPlanInputs({"1", "", std::to_string(months), rate}, PlanKind::Target);
      ASSERT_TRUE(plan.has_value()) << rate;

      std::vector<std::int32_t> targets = {1, 2, 23'275'000};
      for (int i = 0; i < 12; ++i) targets.push_back(anyTarget(random));
      for (int i = 0; i < 6; ++i) {
        const Money e = countedMaturity(moneyFromInteger(anyInstallment(random)), *plan);
        const auto wholeYen = static_cast<std::int32_t>(e.raw() / Money::kScale);
        for (std::int32_t t : {wholeYen - 1, wholeYen, wholeYen + 1}) {
          if (t >= 1 && t <= 23'275'000) targets.push_back(t);
        }
      }
      std::sort(targets.begin(), targets.end());

      Money k = moneyFromInteger(1);
      Money e = countedMaturity(k, *plan);
      for (std::int32_t target : targets) {
        PlanTerms terms = *plan;
        terms.amount = moneyFromInteger(target);
        while (e < terms.amount) {
          k = k + moneyFromInteger(1);
          e = countedMaturity(k, terms);
        }
        ASSERT_EQ(findRequiredInstallment(terms), k)
            << "target " << target << ", " << months << " months, rate '" << rate << "'";
      }
    }
  }
}

}  // namespace
}  // namespace tavimo
