#pragma once

#include <concepts>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tavimo::fuzz {

// The input shown in a failure message: printable ASCII as it is, every other byte as \xNN.
inline std::string visible(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown.push_back(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

// Stops the run with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  const std::string shown = visible(detail);
  std::fprintf(stderr, "invariant broken: %s [%s]\n", what, shown.c_str());
  std::abort();
}

inline void check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

// The same, with a detail worked out only when the check fails, so that passing inputs cost no
// message building.
template <std::invocable Detail>
void check(bool holds, const char* what, Detail&& detail) {
  if (!holds) fail(what, detail());
}

// A digit pattern's output: nothing, or digits without a leading zero, with a comma between
// every three digits from the right exactly when the pattern asks for grouping.
inline bool isCleanNumber(std::string_view shown, bool grouped) {
  if (shown.empty()) return true;
  if (shown.front() < '1' || shown.front() > '9') return false;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const bool commaHere = grouped && (shown.size() - k) % 4 == 0;
    const char c = shown[k];
    if (commaHere ? c != ',' : (c < '0' || c > '9')) return false;
  }
  return true;
}

// The lines of a text, split at each newline; a text without one is a single line.
inline std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out(1);
  for (const char c : text) {
    if (c == '\n') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

}  // namespace tavimo::fuzz
