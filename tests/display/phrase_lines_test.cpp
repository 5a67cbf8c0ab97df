#include "display/phrase_lines.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavimo {
namespace {

using Lines = std::vector<std::string>;

// Ten units a character, as a monospaced font would measure it.
int tenACharacter(std::string_view text) {
  int characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return characters * 10;
}

TEST(PhraseLines, PhrasesEndAfterCommasAndFullStops) {
  EXPECT_EQ(phrasesOf("期間は、1年又は、84ヶ月までです。"),
            (Lines{"期間は、", "1年又は、", "84ヶ月までです。"}));
  EXPECT_EQ(phrasesOf("数字（半角）。続き"), (Lines{"数字（半角）。", "続き"}));
  EXPECT_EQ(phrasesOf("（注）、あと"), (Lines{"（注）、", "あと"}));
  EXPECT_EQ(phrasesOf(""), Lines{});
}

TEST(PhraseLines, LinesBreakOnlyBetweenPhrases) {
  // Sixteen characters a line.
  EXPECT_EQ(linesOfPhrases("期間は、1年又は、12ヶ月以上、最長は、7年または、84ヶ月までです。", 160,
                           tenACharacter),
            (Lines{"期間は、1年又は、12ヶ月以上、", "最長は、7年または、", "84ヶ月までです。"}));
  EXPECT_EQ(linesOfPhrases("年利率は、最高50％まで入力できます。", 400, tenACharacter),
            (Lines{"年利率は、最高50％まで入力できます。"}))
      << "a message that fits stays on one line";
}

TEST(PhraseLines, APhraseWiderThanTheBoxHasALineOfItsOwn) {
  EXPECT_EQ(linesOfPhrases("短い、とても長い一続きの言葉です。次。", 50, tenACharacter),
            (Lines{"短い、", "とても長い一続きの言葉です。", "次。"}));
}

}  // namespace
}  // namespace tavimo
