/*
 * Keeps preferences in a map and mirrors them to a JSON file. Construction loads the file, or its
 * backup when the file cannot be used. From then on the getters read only the map, while setters
 * and deletes change the map first and then call Write, which saves the whole map. saved_ carries
 * the result of the last write: while it is false, even a call that changes nothing writes again,
 * so a failed save is retried.
 */
#include "engine/storage/PreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a hook can be set before this file's own
// globals would have been initialised.
std::function<void(const std::string&)>& AfterWriteHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

constexpr int kFormat = 1;

}  // namespace

void PreferenceStore::SetAfterWriteHook(std::function<void(const std::string& file)> hook) {
  AfterWriteHook() = std::move(hook);
}

PreferenceStore::PreferenceStore(Runtime&)
    : PreferenceStore(std::string(Application::persistentDataPath()) + "/prefs.json") {}

PreferenceStore::PreferenceStore(std::string file) : file_(std::move(file)) { Load(); }

// Both failures are found before the first entry is stored, so out is untouched when this answers
// false.
bool PreferenceStore::ParseInto(const std::string& text, std::map<std::string, PrefValue>& out,
                                std::string& why) const {
  // The last argument turns parse exceptions off; broken text gives a discarded value instead,
  // tested next.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return false;
  }
  if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) {
    why = "no \"values\" object";
    return false;
  }
  for (auto& [key, v] : j["values"].items()) {
    // One bad entry costs that entry only.
    if (v.is_object() && v.size() == 1) {
      auto [kind, x] = *v.items().begin();
      // The tag decides the kind, not the way the number is written: {"float": 2} loads as the
      // float 2, while {"int": 2.5} fails the test and is left out.
      if (kind == "int" && x.is_number_integer()) {
        out[key] = x.get<int>();
        continue;
      }
      if (kind == "float" && x.is_number()) {
        out[key] = x.get<float>();
        continue;
      }
      if (kind == "string" && x.is_string()) {
        out[key] = x.get<std::string>();
        continue;
      }
    }
    Debug::LogWarning("preferences: " + file_ + ": values." + key + ": unreadable value " + v.dump() + ", left out");
  }
  return true;
}

void PreferenceStore::Load() {
  std::error_code ec;
  std::filesystem::path path(file_);
  // Temporaries of a write that was cut off hold nothing the real file lacks.
  if (std::filesystem::is_directory(path.parent_path(), ec)) {
    std::string prefix = path.filename().string() + ".tmp";
    for (auto& e : std::filesystem::directory_iterator(path.parent_path(), ec))
      if (e.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(e.path(), ec);
  }
  std::string text;
  // The map stays empty and saved_ stays true, so no file appears until the first change.
  if (!FileExists(file_)) return;  // a new player
  // Stands when the read itself fails; ParseInto replaces it with a more exact reason.
  std::string why = "cannot be read";
  std::map<std::string, PrefValue> loaded;
  if (ReadWholeFile(file_, text) && ParseInto(text, loaded, why)) {
    values_ = std::move(loaded);
    // The copy that a damaged file falls back to.
    std::string backup;
    // The backup is refreshed only at a good load, so it holds the preferences as they were at
    // that start, not as of the latest write. The comparison spares a write when nothing has
    // changed since.
    if (!ReadWholeFile(file_ + ".bak", backup) || backup != text) WriteFileAtomically(file_ + ".bak", text);
    return;
  }
  std::string damaged = file_ + ".damaged";
  // Must come before the Write below, which would otherwise replace the damaged file and leave
  // nothing to look at.
  std::filesystem::rename(file_, damaged, ec);
  std::string bak;
  std::map<std::string, PrefValue> fromBackup;
  std::string whyBak;
  if (ReadWholeFile(file_ + ".bak", bak) && ParseInto(bak, fromBackup, whyBak)) {
    values_ = std::move(fromBackup);
    Debug::LogError("preferences: " + file_ + " is damaged (" + why + "); kept it as " + damaged +
                    " and went back to the last good copy");
  } else {
    Debug::LogError("preferences: " + file_ + " is damaged (" + why + "); kept it as " + damaged +
                    " and started without preferences");
  }
  // Puts a readable file back at the usual path, holding the backup's values or none.
  Write();
}

Json PreferenceStore::ToJson() const {
  Json values = Json::object();
  for (const auto& [key, v] : values_) {
    if (const int* i = std::get_if<int>(&v)) values[key] = {{"int", *i}};
    if (const float* f = std::get_if<float>(&v)) values[key] = {{"float", *f}};
    if (const std::string* s = std::get_if<std::string>(&v)) values[key] = {{"string", *s}};
  }
  return values;
}

std::string PreferenceStore::Serialize() const {
  Json j = {{"format", kFormat}, {"values", ToJson()}};
  return j.dump(1) + "\n";
}

void PreferenceStore::Write() {
  std::filesystem::path folder = std::filesystem::path(file_).parent_path();
  std::string error;
  if (!folder.empty() && !MakeFolders(folder.string())) {
    error = "cannot create the folder " + folder.string();
  } else if (WriteFileAtomically(file_, Serialize(), &error)) {
    saved_ = true;
    if (AfterWriteHook()) AfterWriteHook()(file_);
    return;
  }
  // Report the first failure of a run of them, not every change.
  if (saved_) Debug::LogError("preferences: could not save " + file_ + ": " + error);
  saved_ = false;
}

void PreferenceStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  // Variant equality compares the kind too: the int 1 over a stored float 1 counts as a change and
  // is written.
  if (it != values_.end() && it->second == value && saved_) return;
  values_[key] = std::move(value);
  Write();
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  // get_if answers null for another kind, so a key holding the float 3 gives the fallback; nothing
  // is converted.
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
  // Removing a missing key touches the disk only when an earlier write is still owed.
  if (values_.erase(key) > 0 || !saved_) Write();
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty() || !saved_) {
    values_.clear();
    Write();
  }
}

void PreferenceStore::Save() {
  if (!saved_) Write();
}

}  // namespace engine
