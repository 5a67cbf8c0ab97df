#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tavimo::fuzz {

// Stops the run with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

// Reads the fuzzer's bytes as a sequence of small values and texts.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t number(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | byte();
    return value;
  }
  // A text up to the next newline (or the end).
  std::string line() {
    std::string text;
    while (at_ < size_ && data_[at_] != '\n') text.push_back(static_cast<char>(data_[at_++]));
    if (at_ < size_) ++at_;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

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

}  // namespace tavimo::fuzz
