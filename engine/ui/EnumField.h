#pragma once
// Enum fields of components written by name in data files ("MiddleCenter", "WorldSpace");
// numbers are accepted too. The enum's values must run 0, 1, 2, ... like the name table.

#include <string>

#include "engine/core/Archive.h"

namespace engine::ui {

/// Reads or writes an enum field by its name; an unknown name is an error line naming the field.
template <class E, size_t N>
void EnumField(Archive& ar, const char* field, E& value, const char* const (&names)[N]) {
  if (ar.IsWriting()) {
    int n = static_cast<int>(value);
    if (n >= 0 && static_cast<size_t>(n) < N)
      ar.json()[field] = names[n];
    else
      ar.json()[field] = n;
    return;
  }
  if (!ar.json().is_object() || !ar.json().contains(field)) return;
  const Json& j = ar.json()[field];
  if (j.is_number_integer()) {
    int n = j.get<int>();
    if (n >= 0 && static_cast<size_t>(n) < N) {
      value = static_cast<E>(n);
      return;
    }
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        value = static_cast<E>(i);
        return;
      }
  }
  ar.Fail(field, "unknown value " + j.dump());
}

}  // namespace engine::ui
