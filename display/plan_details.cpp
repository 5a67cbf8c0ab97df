#include "display/plan_details.h"

#include "arithmetic/withholding_tax.h"
#include "display/digit_pattern.h"

namespace tavimo::details {
namespace {

std::string yen(Money amount) { return formatExactAmount(amount) + "円"; }

// A tax rate as a percentage written exactly: 15315/100000 is '15.315'.
std::string percent(TaxRate rate) {
  return textFromMoney(Money::fromRaw(rate.numerator * 100 * Money::kScale / rate.denominator));
}

Money cellAmount(const AccrualRow& row, Column column) {
  switch (column) {
    case Column::Month:
      return moneyFromInteger(row.month);
    case Column::PaidIn:
      return row.paidIn;
    case Column::Interest:
      return row.interest;
    case Column::Total:
      return row.total;
  }
  return Money();
}

}  // namespace

std::vector<Figure> figuresOf(PlanKind kind, const PlanTerms& terms, std::string_view rateText,
                              const PlanBreakdown& breakdown, TargetBasis basis) {
  std::vector<Figure> figures;
  figures.push_back({"毎月の掛込額", yen(breakdown.installment)});
  figures.push_back({"期間", formatExactAmount(breakdown.monthCount) + "ヶ月"});
  figures.push_back({"年利率", std::string(rateText) + "％"});
  figures.push_back({"払込総額", yen(breakdown.paidIn)});
  figures.push_back({"利息 (税引前)", yen(breakdown.interest)});
  figures.push_back({"満期受取額 (税引前)", yen(breakdown.maturity)});
  figures.push_back(
      {"国税 (" + percent(kNationalWithholdingRate) + "％)", yen(breakdown.tax.national)});
  figures.push_back(
      {"地方税 (" + percent(kLocalWithholdingRate) + "％)", yen(breakdown.tax.local)});
  figures.push_back({"受取額 (税引後)", yen(breakdown.netReceived)});
  if (kind == PlanKind::Target) {
    figures.push_back({"目標額", yen(terms.amount)});
    if (basis == TargetBasis::AfterTax) {
      figures.push_back({"税引後の目標超過額", yen(breakdown.netReceived - terms.amount)});
    } else if (breakdown.surplusOverTarget) {
      figures.push_back({"目標超過額", yen(*breakdown.surplusOverTarget)});
    }
  }
  return figures;
}

std::string shownCell(const AccrualRow& row, Column column) {
  if (column == Column::Month) return std::to_string(row.month);
  return withDecimals(formatExactAmount(cellAmount(row, column)),
                      kColumnDecimals[static_cast<std::size_t>(column)]);
}

std::string plainCell(const AccrualRow& row, Column column) {
  return textFromMoney(cellAmount(row, column));
}

std::int64_t sortKey(const AccrualRow& row, Column column) { return cellAmount(row, column).raw(); }

std::string copiedCells(
    const std::vector<std::vector<std::pair<std::size_t, std::string>>>& cells) {
  return tavimo::copiedCells(kColumnCaptions, cells);
}

std::string csvOf(const std::vector<AccrualRow>& schedule) {
  std::vector<TableRow> rows;
  rows.reserve(schedule.size());
  for (const AccrualRow& month : schedule) {
    TableRow& row = rows.emplace_back();
    for (Column column : {Column::Month, Column::PaidIn, Column::Interest, Column::Total}) {
      row.plain.push_back(plainCell(month, column));
    }
  }
  return tavimo::csvOf(kColumnCaptions, rows);
}

}  // namespace tavimo::details
