#pragma once

#include <optional>
#include <ostream>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavimo {

// What a check of input texts found: the accepted value, or the rule that refused it. It reads
// like std::optional<Accepted> (`!checked`, `*checked`, `checked->`, `value()`), so code that
// only asks whether the input was taken needs nothing else; `refusal()` names the rule.
template <class Accepted, class Refusal>
class Checked {
  static_assert(!std::is_same_v<Accepted, Refusal>,
                "an accepted value must not look like a refusal");

 public:
  constexpr Checked(const Accepted& accepted) noexcept(
      std::is_nothrow_copy_constructible_v<Accepted>)
      : value_(std::in_place_index<0>, accepted) {}
  constexpr Checked(Refusal refusal) noexcept : value_(std::in_place_index<1>, refusal) {}

  constexpr bool has_value() const noexcept { return value_.index() == 0; }
  constexpr explicit operator bool() const noexcept { return has_value(); }

  // Throws std::bad_optional_access for a refused input, as std::optional does.
  constexpr const Accepted& value() const {
    if (!has_value()) throw std::bad_optional_access();
    return std::get<0>(value_);
  }
  constexpr const Accepted& operator*() const { return value(); }
  constexpr const Accepted* operator->() const { return &value(); }

  // Nothing for an accepted input.
  constexpr std::optional<Refusal> refusal() const noexcept {
    if (has_value()) return std::nullopt;
    return std::get<1>(value_);
  }

  // For callers that keep only whether and what was accepted.
  constexpr operator std::optional<Accepted>() const {
    if (!has_value()) return std::nullopt;
    return std::get<0>(value_);
  }

  friend constexpr bool operator==(const Checked&, const Checked&) = default;

 private:
  std::variant<Accepted, Refusal> value_;
};

template <class Accepted, class Refusal>
std::ostream& operator<<(std::ostream& out, const Checked<Accepted, Refusal>& checked) {
  if (checked) return out << "accepted";
  return out << "refused (rule " << static_cast<int>(*checked.refusal()) << ")";
}

}  // namespace tavimo
