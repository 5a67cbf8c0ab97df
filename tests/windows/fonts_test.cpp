#include "windows/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <cstdlib>

#include <gtest/gtest.h>

namespace tavimo {
namespace {

// Every character of the window's captions, tabs, buttons and menu.
const char* const kCaptions[] = {"定額式", "目標式", "掛込額", "契約額",        "円",
                                 "期間",   "年",     "月",     "年利率",        "％",
                                 "終了",   "消去",   "実行",   "バージョン情報"};

// Runs twice: with the fonts installed, and (by CTest) with a font set where the proportional
// gothic is missing, when the substitute list must still find a Japanese face.
TEST(Fonts, JapaneseCaptionsHaveGlyphsInTheFontTheWindowAsksFor) {
  for (double points : {12.0, 14.25}) {
    const QFont font = uiFont(points);
    const QFontMetrics metrics(font);
    for (const char* caption : kCaptions) {
      for (char32_t c : QString::fromUtf8(caption).toUcs4()) {
        EXPECT_TRUE(metrics.inFontUcs4(c))
            << caption << " in " << QFontInfo(font).family().toStdString();
      }
    }
  }
  if (const char* expected = std::getenv("TAVIMO_EXPECTED_FONT_FAMILY")) {
    EXPECT_EQ(QFontInfo(uiFont(12)).family().toStdString(), expected);
  }
}

}  // namespace
}  // namespace tavimo
