#pragma once
// Optional fields of content files: a field of the wrong type is an error, never an exception.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Archive.h"

namespace game {

/// The value of `key` in `j`, or `fallback` when it is missing; when it has the wrong type an
/// error "<where><key>: ..." is added and `fallback` answered.
template <class T>
T OptionalField(const engine::Json& j, const char* key, T fallback, std::vector<std::string>& errors,
                const std::string& where = "") {
  if (!j.is_object() || !j.contains(key)) return fallback;
  const engine::Json& v = j[key];
  bool ok;
  const char* what;
  if constexpr (std::is_same_v<T, std::string>) {
    ok = v.is_string(), what = "not a text";
  } else if constexpr (std::is_same_v<T, bool>) {
    ok = v.is_boolean(), what = "not true or false";
  } else if constexpr (std::is_integral_v<T>) {
    ok = v.is_number_integer(), what = "not a whole number";
  } else {
    ok = v.is_number(), what = "not a number";
  }
  if (!ok) {
    errors.push_back(where + key + ": " + what);
    return fallback;
  }
  return v.get<T>();
}

}  // namespace game
