#include "display/table_text.h"

#include <gtest/gtest.h>

#include <array>

namespace tavimo {
namespace {

struct DecimalsCase {
  std::string name;
  std::string formatted;
  int decimals;
  std::string shown;
};
std::ostream& operator<<(std::ostream& out, const DecimalsCase& row) { return out << row.name; }

class Decimals : public testing::TestWithParam<DecimalsCase> {};

TEST_P(Decimals, AreAddedButNeverCut) {
  EXPECT_EQ(withDecimals(GetParam().formatted, GetParam().decimals), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Decimals,
    testing::Values(DecimalsCase{"whole_yen_gains_a_point_and_zeros", "1,914,375", 4,
                                 "1,914,375.0000"},
                    DecimalsCase{"a_short_fraction_is_filled", "112.5", 4, "112.5000"},
                    DecimalsCase{"a_full_fraction_stays", "69.1467", 4, "69.1467"},
                    DecimalsCase{"a_longer_fraction_is_not_cut", "0.123456", 4, "0.123456"},
                    DecimalsCase{"no_decimals_wanted", "30,000", 0, "30,000"},
                    DecimalsCase{"negative_amounts_too", "-8.5", 2, "-8.50"}),
    [](const auto& info) { return info.param.name; });

constexpr std::array<std::string_view, 3> kCaptions = {"名前", "毎月", "利息"};

TEST(TableText, CsvQuotesOnlyTheFieldsThatNeedIt) {
  EXPECT_EQ(csvField("30000"), "30000");
  EXPECT_EQ(csvField("月3万・5年"), "月3万・5年");
  EXPECT_EQ(csvField("a,b"), "\"a,b\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
}

TEST(TableText, CsvHasAByteOrderMarkAHeaderAndCrlfLines) {
  std::vector<TableRow> rows(2);
  rows[0].plain = {"A銀行, 3年", "30000", "62.5"};
  rows[1].plain = {"<b>", "1", ""};
  EXPECT_EQ(csvOf(kCaptions, rows),
            "\xEF\xBB\xBF名前,毎月,利息\r\n"
            "\"A銀行, 3年\",30000,62.5\r\n"
            "<b>,1,\r\n");
  EXPECT_EQ(csvOf(kCaptions, {}), "\xEF\xBB\xBF名前,毎月,利息\r\n");
}

TEST(TableText, CopiedCellsKeepTheirColumnsUnderTheCaptions) {
  using Cells = std::vector<std::vector<std::pair<std::size_t, std::string>>>;
  EXPECT_EQ(copiedCells(kCaptions, Cells{{{0, "a"}, {2, "1.5"}}, {{2, "2"}}}),
            "名前\t利息\na\t1.5\n\t2\n");
  EXPECT_EQ(copiedCells(kCaptions, Cells{{{1, "30000"}}}), "毎月\n30000\n");
  EXPECT_EQ(copiedCells(kCaptions, Cells{}), "");
}

}  // namespace
}  // namespace tavimo
