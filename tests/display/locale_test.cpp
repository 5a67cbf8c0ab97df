#include <clocale>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/money.h"
#include "display/digit_pattern.h"

namespace tavimo {
namespace {

// A locale whose decimal separator is the comma and whose group separator is the point, the
// opposite of what the fields hold. The test set-up generates it.
constexpr const char* kCommaDecimalLocale = "de_DE.UTF-8";

class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, kCommaDecimalLocale), nullptr)
        << kCommaDecimalLocale << " is not installed (scripts/install-deps.sh generates it)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_EQ(std::string(probe), "1,5") << "the locale does not use a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaDecimalLocale, ParsingIgnoresTheLocale) {
  EXPECT_EQ(moneyFromText("12.345"), Money::fromRaw(123'450));
  EXPECT_EQ(moneyFromText("1,234"), moneyFromInteger(1'234));
  EXPECT_EQ(doubleFromText("3.25"), 3.25);
  EXPECT_EQ(wholeNumberFromText("2.5"), 2);
  EXPECT_EQ(doubleFromText("3,25"), 325.0);
}

TEST_F(CommaDecimalLocale, FormattingIgnoresTheLocale) {
  EXPECT_EQ(formatDigitPattern(std::string("1234567.5"), "#,###,###,###"), "1,234,568");
  EXPECT_EQ(formatDigitPattern(moneyFromInteger(120'650), "###,###,###,###,###"), "120,650");
}

}  // namespace
}  // namespace tavimo
