#pragma once

#include <cstdint>

namespace tavimo {

// A round step for a yen axis: 1, 2 or 5 times a power of ten, giving at most `ticks` steps up
// to `top` (whole yen).
constexpr std::int64_t axisStep(std::int64_t top, int ticks) {
  std::int64_t power = 1;
  while (true) {
    for (std::int64_t factor : {1, 2, 5}) {
      if (factor * power * ticks >= top) return factor * power;
    }
    power *= 10;
  }
}

static_assert(axisStep(2'609'250, 5) == 1'000'000);
static_assert(axisStep(120'650, 5) == 50'000);

}  // namespace tavimo
