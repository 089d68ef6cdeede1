#pragma once
// JSON numbers into C++ numbers without wrapping, truncating or overflowing: a number is taken
// only when the target type holds it. The library's own conversion casts whatever it finds, so a
// huge number read into an integer is undefined behaviour and -1 read into an unsigned wraps.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

enum class NumberFit {
  Fits,
  NotANumber,  // a text, a list, true/false, null ...
  NotWhole,    // a fraction (or fraction-form number when only whole-number form is allowed)
  OutOfRange,  // a value the type cannot hold
};

/// Reads the JSON number `j` into `out` when T holds it exactly (integers: a whole value in T's
/// range; floating types: a finite value once narrowed). A whole value written in fraction form
/// ("2.0") counts for an integer unless `integerFormOnly`. On anything else `out` is left alone.
template <class T>
NumberFit FitNumber(const nlohmann::json& j, T& out, bool integerFormOnly = false) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (!j.is_number()) return NumberFit::NotANumber;
  using L = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(L::max())) return NumberFit::OutOfRange;
      out = static_cast<T>(u);
      return NumberFit::Fits;
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max())) return NumberFit::OutOfRange;
      } else {
        if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())) return NumberFit::OutOfRange;
      }
      out = static_cast<T>(i);
      return NumberFit::Fits;
    }
    const double d = j.get<double>();
    if (integerFormOnly || !std::isfinite(d) || std::trunc(d) != d) return NumberFit::NotWhole;
    // T's range as doubles: [-2^digits, 2^digits) for signed types, [0, 2^digits) for unsigned,
    // both ends exact (the largest value itself is not a double for 64-bit types).
    const double top = std::ldexp(1.0, L::digits);
    const double bottom = std::is_signed_v<T> ? -top : 0.0;
    if (d < bottom || d >= top) return NumberFit::OutOfRange;
    out = static_cast<T>(d);
    return NumberFit::Fits;
  } else {
    const double d = j.get<double>();
    if (!std::isfinite(d)) return NumberFit::OutOfRange;
    if (std::fabs(d) > static_cast<double>(L::max())) return NumberFit::OutOfRange;  // would become infinite
    out = static_cast<T>(d);
    return NumberFit::Fits;
  }
}

/// The reason of a NumberFit that is not Fits, for error lines.
inline const char* NumberFitText(NumberFit f) {
  switch (f) {
    case NumberFit::Fits:
      return "fits";
    case NumberFit::NotANumber:
      return "not a number";
    case NumberFit::NotWhole:
      return "not a whole number";
    case NumberFit::OutOfRange:
      return "out of range";
  }
  return "?";
}

}  // namespace engine
