#include "display/phrase_lines.h"

#include <array>

namespace tavimo {
namespace {

constexpr std::array<std::string_view, 6> kPhraseEnds = {"\xE3\x80\x81",  // 、
                                                         "\xE3\x80\x82",  // 。
                                                         "\xEF\xBC\x8C",  // ，
                                                         "\xEF\xBC\x8E",  // ．
                                                         "!",
                                                         "?"};
constexpr std::array<std::string_view, 4> kClosers = {"\xEF\xBC\x89",  // ）
                                                      "\xE3\x80\x8D",  // 」
                                                      "\xE3\x80\x8F",  // 』
                                                      ")"};

std::size_t matchAt(std::string_view text, std::size_t at, const auto& candidates) {
  for (std::string_view candidate : candidates) {
    if (text.substr(at).starts_with(candidate)) return candidate.size();
  }
  return 0;
}

}  // namespace

std::vector<std::string> phrasesOf(std::string_view text) {
  std::vector<std::string> phrases;
  std::size_t begin = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (const std::size_t end = matchAt(text, at, kPhraseEnds)) {
      at += end;
      while (const std::size_t closer = matchAt(text, at, kClosers)) at += closer;
      phrases.emplace_back(text.substr(begin, at - begin));
      begin = at;
    } else {
      ++at;
    }
  }
  if (begin < text.size()) phrases.emplace_back(text.substr(begin));
  return phrases;
}

std::vector<std::string> linesOfPhrases(std::string_view text, int width,
                                        const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> lines;
  for (std::string& phrase : phrasesOf(text)) {
    if (!lines.empty() && measure(lines.back() + phrase) <= width) {
      lines.back() += phrase;
    } else {
      lines.push_back(std::move(phrase));
    }
  }
  return lines;
}

}  // namespace tavimo
