#include "arithmetic/withholding_tax.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/money_literal.h"
#include "support/table_name.h"

namespace tavimo {
namespace {

using namespace testing::money_literals;

struct TaxRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const TaxRow& row) { return os << row.name; }
  Money interest;
  Money national;  // 15.315 % of the interest, cut down to the yen
  Money local;     // 5 %, cut down to the yen
};

class WithholdingTaxOn : public ::testing::TestWithParam<TaxRow> {};

TEST_P(WithholdingTaxOn, CutsEachTaxDownToTheYen) {
  const auto& row = GetParam();
  const WithholdingTax tax = withholdingTaxOn(row.interest);
  EXPECT_EQ(tax.national, row.national);
  EXPECT_EQ(tax.local, row.local);
  EXPECT_EQ(tax.total(), row.national + row.local);
}

// Each row worked by hand: interest × 0.15315 and interest × 0.05, then the fraction dropped.
INSTANTIATE_TEST_SUITE_P(
    ByHand, WithholdingTaxOn,
    ::testing::Values(
        TaxRow{"NoInterest", "0"_yen, "0"_yen, "0"_yen},
        // 6 × 0.15315 = 0.9189; 6 × 0.05 = 0.3.
        TaxRow{"SixYenIsTaxFree", "6"_yen, "0"_yen, "0"_yen},
        // 7 × 0.15315 = 1.07205: the first yen of national tax; 0.35 local.
        TaxRow{"FirstYenOfNationalTax", "7"_yen, "1"_yen, "0"_yen},
        // 19 × 0.05 = 0.95 drops to 0; 20 × 0.05 = 1 exactly. 19 × 0.15315 = 2.90985,
        // 20 × 0.15315 = 3.063.
        TaxRow{"LocalJustBelowAYen", "19"_yen, "2"_yen, "0"_yen},
        TaxRow{"FirstYenOfLocalTax", "20"_yen, "3"_yen, "1"_yen},
        // 650 × 0.15315 = 99.5475 (nearest would be 100); 650 × 0.05 = 32.5 (nearest 33).
        TaxRow{"OneYearAtOnePercent", "650"_yen, "99"_yen, "32"_yen},
        // 5,393 × 0.15315 = 825.93795 (nearest 826); 5,393 × 0.05 = 269.65 (nearest 270).
        TaxRow{"FractionsAboveHalfAreDropped", "5,393"_yen, "825"_yen, "269"_yen},
        // 200,000 × 0.15315 = 30,630 and × 0.05 = 10,000, both exact.
        TaxRow{"ExactTaxes", "200,000"_yen, "30,630"_yen, "10,000"_yen},
        // 14,875,000 × 0.15315 = 2,278,106.25; × 0.05 = 743,750.
        TaxRow{"LargestPlansInterest", "14,875,000"_yen, "2,278,106"_yen, "743,750"_yen},
        // 253,746,757,260,777 × 15,315 = 3,886,131,587,448,799,755; / 100,000 gives
        // 38,861,315,874,487.99755, which a double product rounds up to ...488.
        // × 5 / 100 = 12,687,337,863,038.85.
        TaxRow{"TooLargeForADouble", "253,746,757,260,777"_yen, "38,861,315,874,487"_yen,
               "12,687,337,863,038"_yen}),
    testing::RowName());

TEST(WithholdingTax, TakesOnlyWholeYenOfInterest) {
  EXPECT_THROW(withholdingTaxOn("-1"_yen), std::domain_error);
  EXPECT_THROW(withholdingTaxOn("1,151.4799"_yen), std::domain_error);
  EXPECT_THROW(withholdingTaxOn("0.5"_yen), std::domain_error);
}

TEST(WithholdingTax, RatesAreTheLawsFigures) {
  // 15 % income tax and 2.1 % of it as reconstruction surtax: 15 × 1.021 = 15.315 %.
  EXPECT_EQ(kNationalWithholdingRate.numerator * 100'000,
            15'315 * kNationalWithholdingRate.denominator);
  EXPECT_EQ(kLocalWithholdingRate.numerator * 100, 5 * kLocalWithholdingRate.denominator);
}

}  // namespace
}  // namespace tavimo
