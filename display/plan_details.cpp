#include "display/plan_details.h"

#include <algorithm>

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
  std::string text = formatExactAmount(cellAmount(row, column));
  const auto wanted = static_cast<std::size_t>(kColumnDecimals[static_cast<std::size_t>(column)]);
  if (wanted == 0) return text;
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  const std::size_t decimals = text.size() - point - 1;
  if (decimals < wanted) text.append(wanted - decimals, '0');
  return text;
}

std::string plainCell(const AccrualRow& row, Column column) {
  return textFromMoney(cellAmount(row, column));
}

std::int64_t sortKey(const AccrualRow& row, Column column) { return cellAmount(row, column).raw(); }

std::string tabSeparated(const std::vector<std::vector<std::string>>& lines) {
  std::string text;
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i != 0) text += '\t';
      text += line[i];
    }
    text += '\n';
  }
  return text;
}

std::string copiedCells(
    const std::vector<std::vector<std::pair<std::size_t, std::string>>>& cells) {
  std::array<bool, kColumnCaptions.size()> used{};
  for (const auto& row : cells) {
    for (const auto& [column, cell] : row) used.at(column) = true;
  }
  std::vector<std::vector<std::string>> lines(1);
  for (std::size_t column = 0; column < used.size(); ++column) {
    if (used[column]) lines.front().emplace_back(kColumnCaptions[column]);
  }
  if (lines.front().empty()) return {};
  for (const auto& row : cells) {
    std::vector<std::string> line;
    for (std::size_t column = 0; column < used.size(); ++column) {
      if (!used[column]) continue;
      const auto found = std::find_if(row.begin(), row.end(),
                                      [&](const auto& cell) { return cell.first == column; });
      line.push_back(found == row.end() ? std::string() : found->second);
    }
    lines.push_back(std::move(line));
  }
  return tabSeparated(lines);
}

std::string csvOf(const std::vector<AccrualRow>& schedule) {
  // Neither the captions nor the plain numbers hold a comma, a quote or a line break, so no
  // field needs quoting.
  std::string text(kUtf8ByteOrderMark);
  for (std::size_t i = 0; i < kColumnCaptions.size(); ++i) {
    if (i != 0) text += ',';
    text += kColumnCaptions[i];
  }
  text += "\r\n";
  for (const AccrualRow& row : schedule) {
    for (Column column : {Column::Month, Column::PaidIn, Column::Interest, Column::Total}) {
      if (column != Column::Month) text += ',';
      text += plainCell(row, column);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace tavimo::details
