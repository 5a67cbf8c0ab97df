#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arithmetic/breakdown.h"
#include "arithmetic/plan.h"
#include "display/table_text.h"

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

// How many decimals each column shows, in every row: the months and the amounts paid in are
// whole; the interest keeps four decimals below 36 months (to whole yen from 36 months on the
// fixed-installment tab), so the interest and the total show four throughout.
inline constexpr std::array<int, 4> kColumnDecimals = {0, 0, 4, 4};
// The rule as the window states it under the table.
inline constexpr std::string_view kDecimalsNote =
    "払込累計は円単位、利息累計と合計は小数第4位まで表示しています。";

// A cell as the table shows it: amounts with group commas and the column's decimals (a figure
// is never cut: one with more decimals than its column would keep them all).
std::string shownCell(const AccrualRow& row, Column column);
// A cell as a spreadsheet reads it: no group commas, a '.' for the decimals.
std::string plainCell(const AccrualRow& row, Column column);
// Orders a column by its exact value.
std::int64_t sortKey(const AccrualRow& row, Column column);

using tavimo::kUtf8ByteOrderMark;
using tavimo::tabSeparated;

// Copied cells: `cells[row][column]` holds the plain text of each selected cell (rows in the
// table's order, columns as kColumnCaptions numbers them). A header line of the captions of the
// columns that have any selected cell comes first; a line a row follows, with an empty cell
// where that row's cell in such a column is not selected, so the columns stay under their
// captions. Empty when nothing is selected.
std::string copiedCells(const std::vector<std::vector<std::pair<std::size_t, std::string>>>& cells);

// The whole schedule as CSV in UTF-8 with a byte-order mark: a header line, then a line a month
// with the exact figures, CRLF line ends (RFC 4180).
std::string csvOf(const std::vector<AccrualRow>& schedule);

}  // namespace tavimo::details
