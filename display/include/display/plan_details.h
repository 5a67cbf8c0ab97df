#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arithmetic/breakdown.h"
#include "arithmetic/plan.h"

// What the details window shows of a result, without its toolkit: the figures with their
// captions, and the month-by-month schedule as cells, tab-separated lines and CSV.
namespace tavimo::details {

struct Figure {
  std::string caption;
  std::string value;  // with its unit: '1,914,375円'
  friend bool operator==(const Figure&, const Figure&) = default;
};

// Which installment the target tab's details are about: the one whose maturity reaches the
// target (what the window shows), or the one whose amount received after tax reaches it.
enum class TargetBasis { Gross, AfterTax };

inline constexpr std::string_view kAfterTaxChoice = "受取額 (税引後) で目標に達する掛込額";

// The figures of a result, in the order they are shown. `rateText` is the rate as typed.
std::vector<Figure> figuresOf(PlanKind kind, const PlanTerms& terms, std::string_view rateText,
                              const PlanBreakdown& breakdown, TargetBasis basis);

enum class Column { Month, PaidIn, Interest, Total };
inline constexpr std::array<std::string_view, 4> kColumnCaptions = {"月", "払込累計", "利息累計",
                                                                      "合計"};

// A cell as the table shows it: amounts with group commas and the decimals they keep.
std::string shownCell(const AccrualRow& row, Column column);
// A cell as a spreadsheet reads it: no group commas, a '.' for the decimals.
std::string plainCell(const AccrualRow& row, Column column);
// Orders a column by its exact value.
std::int64_t sortKey(const AccrualRow& row, Column column);

// Lines of cells joined by tabs, each line ended by a newline: what a spreadsheet takes from
// the clipboard.
std::string tabSeparated(const std::vector<std::vector<std::string>>& lines);
// The whole schedule as CSV: a header line, then a line a month, CRLF line ends (RFC 4180).
std::string csvOf(const std::vector<AccrualRow>& schedule);

}  // namespace tavimo::details
