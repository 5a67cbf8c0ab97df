#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/table_name.h"

namespace tavimo {
namespace {

// Every character of the window's captions, tabs, buttons and menu.
const char* const kCaptions[] = {"定額式", "目標式", "掛込額", "契約額",        "円",
                                 "期間",   "年",     "月",     "年利率",        "％",
                                 "終了",   "消去",   "実行",   "バージョン情報"};

struct ChoiceRow {
  std::string name;
  QStringList installed;
  QStringList japanese;  // those of the installed families that cover Japanese
  QString chosen;
};

std::ostream& operator<<(std::ostream& out, const ChoiceRow& row) { return out << row.name; }

const QString kDesigned = QString::fromUtf16(kDesignedFamily);

class FontChoice : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(FontChoice, PicksTheFamilyToDrawIn) {
  EXPECT_EQ(chooseUiFamily(GetParam().installed, GetParam().japanese).toStdString(),
            GetParam().chosen.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontChoice,
    ::testing::Values(ChoiceRow{"DesignedFamilyWhereInstalled",
                                {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic"),
                                 kDesigned},
                                {QStringLiteral("IPAPGothic"), kDesigned},
                                kDesigned},
                      ChoiceRow{"ProportionalGothicWhenTheDesignedIsMissing",
                                {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")},
                                {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")},
                                QStringLiteral("IPAPGothic")},
                      ChoiceRow{"FixedPitchGothicWhenTheProportionalIsMissing",
                                {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")},
                                {QStringLiteral("IPAGothic")},
                                QStringLiteral("IPAGothic")},
                      ChoiceRow{"FirstJapaneseFaceWhenNoGothicOfTheSetIsThere",
                                {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP"),
                                 QStringLiteral("VL Gothic")},
                                {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")},
                                QStringLiteral("Noto Sans CJK JP")},
                      ChoiceRow{"DesignedNameWhenNoFaceCoversJapanese",
                                {QStringLiteral("DejaVu Sans")},
                                {},
                                kDesigned}),
    testing::RowName{});

// Runs twice: with the fonts installed, and (by CTest) with a font set where the proportional
// gothic is missing. Either way every text, the menu bar's and the application font's included,
// must find all its glyphs in the one chosen face, so no second Japanese font file is opened.
TEST(Fonts, EveryTextOfTheWindowsIsDrawnFromTheOneChosenFace) {
  installUiFont();
  const struct {
    const char* use;
    QFont font;
  } fonts[] = {{"captions", uiFont(12)},
               {"fields", uiFont(14.25)},
               {"application font", QApplication::font()},
               {"menu bar", QApplication::font("QMenuBar")}};
  for (const auto& [use, font] : fonts) {
    const QRawFont face = QRawFont::fromFont(font, QFontDatabase::Japanese);
    EXPECT_EQ(face.familyName().toStdString(), uiFamily().toStdString()) << use;
    for (const char* caption : kCaptions) {
      for (char32_t c : QString::fromUtf8(caption).toUcs4()) {
        EXPECT_TRUE(face.supportsCharacter(c)) << caption << " for the " << use;
      }
    }
  }
  if (const char* expected = std::getenv("TAVIMO_EXPECTED_FONT_FAMILY")) {
    EXPECT_EQ(uiFamily().toStdString(), expected);
    EXPECT_EQ(QFontInfo(uiFont(12)).family().toStdString(), expected);
  }
}

}  // namespace
}  // namespace tavimo
