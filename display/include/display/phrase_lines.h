#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavimo {

// A Japanese message cut into phrases: each phrase ends after a comma or a full stop (、。，．)
// with any closing bracket that follows it; the rest of the text is the last phrase.
std::vector<std::string> phrasesOf(std::string_view text);

// The message laid out on lines that break only between phrases: as many whole phrases on a line
// as fit in `width` by `measure`. A phrase wider than `width` gets a line of its own; the caller
// sizes its box to the widest line, so no phrase is ever broken.
std::vector<std::string> linesOfPhrases(std::string_view text, int width,
                                        const std::function<int(std::string_view)>& measure);

}  // namespace tavimo
