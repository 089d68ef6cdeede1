#pragma once
// The preference store as game code calls it: static functions on the current world's store.
//   PlayerPrefs::SetInt("curStrength", 5);
//   if (!PlayerPrefs::HasKey("FirstBlockModel")) ...

#include <string>

namespace engine {

class PreferenceStore;

/// Static access to the preference store of Runtime::Current().
class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  /// The integer under `key`, or `fallback` (also when the key holds a float or a text).
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Retries a failed write; every change is otherwise on disk when the setter returns.
  static void Save();
  /// The store behind the facade.
  static PreferenceStore& Store();

  /// Writes the changes made while it lives as one, when it ends (PreferenceStore::Batch):
  ///   { PlayerPrefs::Batch purchase; SetInt("coins", left); SetString("owned", list); }
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore* store_;
  };
};

}  // namespace engine
