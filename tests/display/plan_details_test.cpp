#include "display/plan_details.h"

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/installment.h"
#include "support/money_literal.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using details::Figure;

PlanTerms accepted(const PlanInputs& inputs, PlanKind kind) {
  const auto terms = checkPlanInputs(inputs, kind);
  if (!terms) throw std::logic_error("plan refused");
  return *terms;
}

TEST(PlanDetails, FiguresOfAFixedInstallmentPlanAddUp) {
  // 30,000 a month for 60 months at 2.5 %: 1,800,000 paid in, interest 114,375 (as the
  // window's 1,914,375 says). National tax 114,375 × 15.315 % = 17,516.53… → 17,516; local
  // 114,375 × 5 % = 5,718.75 → 5,718; received 1,914,375 − 23,234 = 1,891,141.
  const PlanTerms terms = accepted({"30,000", "5", "", "2.5"}, PlanKind::FixedInstallment);
  const auto figures = details::figuresOf(PlanKind::FixedInstallment, terms, "2.5",
                                          breakdownOf(PlanKind::FixedInstallment, terms),
                                          details::TargetBasis::Gross);
  EXPECT_EQ(figures, (std::vector<Figure>{{"毎月の掛込額", "30,000円"},
                                          {"期間", "60ヶ月"},
                                          {"年利率", "2.5％"},
                                          {"払込総額", "1,800,000円"},
                                          {"利息 (税引前)", "114,375円"},
                                          {"満期受取額 (税引前)", "1,914,375円"},
                                          {"国税 (15.315％)", "17,516円"},
                                          {"地方税 (5％)", "5,718円"},
                                          {"受取額 (税引後)", "1,891,141円"}}));
}

TEST(PlanDetails, TheTargetTabAlsoShowsTheTargetAndWhatIsLeftOver) {
  // 1,000,000 over 12 months at 1 %: 82,885 a month reaches 1,000,007.525, shown 1,000,008;
  // paid in 994,620, interest 5,388; taxes 825 (5,388 × 15.315 % = 825.17…) and 269 (269.4).
  const PlanTerms terms = accepted({"1,000,000", "1", "", "1"}, PlanKind::Target);
  const auto figures =
      details::figuresOf(PlanKind::Target, terms, "1", breakdownOf(PlanKind::Target, terms),
                         details::TargetBasis::Gross);
  ASSERT_EQ(figures.size(), 11u);
  EXPECT_EQ(figures[0], (Figure{"毎月の掛込額", "82,885円"}));
  EXPECT_EQ(figures[5], (Figure{"満期受取額 (税引前)", "1,000,008円"}));
  EXPECT_EQ(figures[6], (Figure{"国税 (15.315％)", "825円"}));
  EXPECT_EQ(figures[7], (Figure{"地方税 (5％)", "269円"}));
  EXPECT_EQ(figures[8], (Figure{"受取額 (税引後)", "998,914円"}));
  EXPECT_EQ(figures[9], (Figure{"目標額", "1,000,000円"}));
  EXPECT_EQ(figures[10], (Figure{"目標超過額", "8円"}));

  // After tax: 82,975 a month reaches 1,001,093.375 → 1,001,093, interest 5,393, taxes
  // 825 + 269, received 999,999, a yen short; 82,976 reaches 1,001,105.44 → 1,001,105, interest
  // 5,393 again, received 1,000,011.
  const Money afterTax = findRequiredInstallmentAfterTax(terms);
  const auto net =
      details::figuresOf(PlanKind::Target, terms, "1", targetBreakdownOf(afterTax, terms),
                         details::TargetBasis::AfterTax);
  ASSERT_EQ(net.size(), 11u);
  EXPECT_EQ(net[0], (Figure{"毎月の掛込額", "82,976円"}));
  EXPECT_EQ(net[8], (Figure{"受取額 (税引後)", "1,000,011円"}));
  EXPECT_EQ(net[10], (Figure{"税引後の目標超過額", "11円"}));
}

using namespace testing::money_literals;

// 12,345 a month for 13 months at 1.23 %: the last month is the plan, 160,485 paid in and
// 1,151.4799 of interest, 161,636.4799 in all.
const AccrualRow kLastMonth{13, "160,485"_yen, "1,151.4799"_yen, "161,636.4799"_yen};

TEST(PlanDetails, ScheduleCellsKeepTheirDecimals) {
  using details::Column;
  EXPECT_EQ(details::shownCell(kLastMonth, Column::Month), "13");
  EXPECT_EQ(details::shownCell(kLastMonth, Column::PaidIn), "160,485");
  EXPECT_EQ(details::shownCell(kLastMonth, Column::Interest), "1,151.4799");
  EXPECT_EQ(details::shownCell(kLastMonth, Column::Total), "161,636.4799");
  EXPECT_EQ(details::plainCell(kLastMonth, Column::Total), "161636.4799");
  EXPECT_LT(details::sortKey(kLastMonth, Column::Interest),
            details::sortKey(kLastMonth, Column::PaidIn));

  const PlanTerms terms = accepted({"12,345", "1", "1", "1.23"}, PlanKind::FixedInstallment);
  const auto schedule = accrualScheduleOf(PlanKind::FixedInstallment, terms, "12,345"_yen);
  ASSERT_EQ(schedule.size(), 13u);
  EXPECT_EQ(details::shownCell(schedule.back(), Column::Total), "161,636.4799");
}

TEST(PlanDetails, CopiedCellsAreTabSeparatedLines) {
  EXPECT_EQ(details::tabSeparated({{"1", "12345"}, {"2", "24690"}}), "1\t12345\n2\t24690\n");
  EXPECT_EQ(details::tabSeparated({}), "");
}

struct DecimalsRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const DecimalsRow& row) {
    return os << row.name;
  }
  AccrualRow month;
  std::array<std::string, 4> shown;
};

class ColumnDecimals : public ::testing::TestWithParam<DecimalsRow> {};

// Every row of a column shows the same number of decimals; the figure itself is unchanged.
TEST_P(ColumnDecimals, AreFixedPerColumn) {
  const DecimalsRow& row = GetParam();
  using details::Column;
  const std::array<Column, 4> columns = {Column::Month, Column::PaidIn, Column::Interest,
                                         Column::Total};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(details::shownCell(row.month, columns[i]), row.shown[i])
        << details::kColumnCaptions[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColumnDecimals,
    ::testing::Values(DecimalsRow{"FourDecimalsOfInterest",
                                  {13, "160,485"_yen, "1,151.4799"_yen, "161,636.4799"_yen},
                                  {"13", "160,485", "1,151.4799", "161,636.4799"}},
                      DecimalsRow{"OneDecimalPadded",
                                  {1, "30,000"_yen, "62.5"_yen, "30,062.5"_yen},
                                  {"1", "30,000", "62.5000", "30,062.5000"}},
                      DecimalsRow{"TwoDecimalsPadded",
                                  {2, "300"_yen, "18.75"_yen, "318.75"_yen},
                                  {"2", "300", "18.7500", "318.7500"}},
                      DecimalsRow{"WholeYenFrom36Months",
                                  {60, "1,800,000"_yen, "114,375"_yen, "1,914,375"_yen},
                                  {"60", "1,800,000", "114,375.0000", "1,914,375.0000"}},
                      DecimalsRow{"NoInterestYet",
                                  {1, "1,000"_yen, "0"_yen, "1,000"_yen},
                                  {"1", "1,000", "0.0000", "1,000.0000"}}),
    testing::RowName());

TEST(PlanDetails, CopiedRowsComeUnderAHeaderOfTheirColumns) {
  using Cells = std::vector<std::vector<std::pair<std::size_t, std::string>>>;
  EXPECT_EQ(details::copiedCells(Cells{{{0, "1"}, {1, "30000"}, {2, "62.5"}, {3, "30062.5"}},
                                       {{0, "2"}, {1, "60000"}, {2, "187.5"}, {3, "60187.5"}}}),
            "月\t払込累計\t利息累計\t合計\n"
            "1\t30000\t62.5\t30062.5\n"
            "2\t60000\t187.5\t60187.5\n");
  EXPECT_EQ(details::copiedCells(Cells{{{3, "1914375"}}}), "合計\n1914375\n");
  EXPECT_EQ(details::copiedCells(Cells{{{0, "1"}}, {{3, "60187.5"}}}), "月\t合計\n1\t\n\t60187.5\n")
      << "a cell left out keeps the others under their captions";
  EXPECT_EQ(details::copiedCells(Cells{}), "");
}

TEST(PlanDetails, CsvHasAHeaderAndALineAMonth) {
  const AccrualRow first{1, "12,345"_yen, "12.6536"_yen, "12,357.6536"_yen};
  EXPECT_EQ(details::csvOf({first, kLastMonth}),
            "\xEF\xBB\xBF"
            "月,払込累計,利息累計,合計\r\n"
            "1,12345,12.6536,12357.6536\r\n"
            "13,160485,1151.4799,161636.4799\r\n");
}

}  // namespace
}  // namespace tavimo
