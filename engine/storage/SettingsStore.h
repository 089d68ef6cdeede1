#pragma once
// The typed settings store: values under numbered keys of an enum, kept in the preference store
// under "settings.<number>". The game names its keys:
//   enum class SettingsKey { CurrentLevelID = 2, ActualLevelID = 3, ... };
//   SettingsStore::Set(SettingsKey::CoinsCountID, 120);
//   int coins = SettingsStore::Get<int>(SettingsKey::CoinsCountID);
// Reading a key with another type than it was written with answers the fallback.

#include <string>
#include <type_traits>

#include "engine/storage/PlayerPrefs.h"

namespace engine {

/// Typed values by numbered key on the current world's preference store.
class SettingsStore {
 public:
  /// The preference key that holds setting number `key`.
  static std::string KeyName(int key) { return "settings." + std::to_string(key); }

  template <class T, class K>
  static T Get(K key, T fallback = T()) {
    std::string k = KeyName(static_cast<int>(key));
    if constexpr (std::is_same_v<T, bool>) {
      return PlayerPrefs::GetInt(k, fallback ? 1 : 0) != 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      return static_cast<T>(PlayerPrefs::GetInt(k, static_cast<int>(fallback)));
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(PlayerPrefs::GetFloat(k, static_cast<float>(fallback)));
    } else {
      static_assert(std::is_same_v<T, std::string>, "settings hold bool, integers, floats or text");
      return PlayerPrefs::GetString(k, fallback);
    }
  }

  template <class K, class T>
  static void Set(K key, const T& value) {
    std::string k = KeyName(static_cast<int>(key));
    if constexpr (std::is_same_v<T, bool>) {
      PlayerPrefs::SetInt(k, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      PlayerPrefs::SetInt(k, static_cast<int>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      PlayerPrefs::SetFloat(k, static_cast<float>(value));
    } else {
      PlayerPrefs::SetString(k, std::string(value));
    }
  }

  template <class K>
  static bool Has(K key) {
    return PlayerPrefs::HasKey(KeyName(static_cast<int>(key)));
  }
  template <class K>
  static void Delete(K key) {
    PlayerPrefs::DeleteKey(KeyName(static_cast<int>(key)));
  }
};

}  // namespace engine
