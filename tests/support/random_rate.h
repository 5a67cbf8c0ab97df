#pragma once

#include <random>
#include <string>

namespace tavimo::testing {

// A random rate text the way a user could type one, sometimes with many decimals.
inline std::string randomRateText(std::mt19937_64& random) {
  std::uniform_int_distribution<int> whole(0, 49);
  std::uniform_int_distribution<int> decimals(0, 7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text = std::to_string(whole(random));
  const int places = decimals(random);
  if (places > 0) text += '.';
  for (int i = 0; i < places; ++i) text += static_cast<char>('0' + digit(random));
  return text;
}

}  // namespace tavimo::testing
