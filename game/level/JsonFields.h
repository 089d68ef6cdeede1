#pragma once
// Optional fields of content files: a field of the wrong type is an error, never an exception.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/JsonNumber.h"

namespace game {

/// The value of `key` in `j`, or `fallback` when it is missing; when it has the wrong type an
/// error "<where><key>: ..." is added and `fallback` answered.
template <class T>
T OptionalField(const engine::Json& j, const char* key, T fallback, std::vector<std::string>& errors,
                const std::string& where = "") {
  if (!j.is_object() || !j.contains(key)) return fallback;
  const engine::Json& v = j[key];
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
    const bool isString = std::is_same_v<T, std::string>;
    if (isString ? !v.is_string() : !v.is_boolean()) {
      errors.push_back(where + key + (isString ? ": not a text" : ": not true or false"));
      return fallback;
    }
    return v.get<T>();
  } else {
    // Whole-number fields take integers only, and only those the field can hold.
    T out = fallback;
    const engine::NumberFit fit = engine::FitNumber(v, out, std::is_integral_v<T>);
    if (fit != engine::NumberFit::Fits) {
      const bool range = fit == engine::NumberFit::OutOfRange;
      errors.push_back(where + key + ": " +
                       (range                   ? "out of range"
                        : std::is_integral_v<T> ? "not a whole number"
                                                : "not a number"));
      return fallback;
    }
    return out;
  }
}

}  // namespace game
