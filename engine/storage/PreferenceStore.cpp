#include "engine/storage/PreferenceStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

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

bool PreferenceStore::ParseInto(const std::string& text, std::map<std::string, PrefValue>& out,
                                std::string& why) const {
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
      // A number the store's int or float cannot hold is left out rather than wrapped or
      // turned into infinity.
      int i = 0;
      if (kind == "int" && engine::FitNumber(x, i, true) == engine::NumberFit::Fits) {
        out[key] = i;
        continue;
      }
      float f = 0;
      if (kind == "float" && engine::FitNumber(x, f) == engine::NumberFit::Fits) {
        out[key] = f;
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

namespace {

// What stands at `path` when it is neither missing nor a regular file, e.g. "a folder".
std::string OddKind(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) {
    // A link to nothing is not a new player's missing file either.
    return fs::is_symlink(fs::symlink_status(path, ec)) ? "a broken link" : "";
  }
  switch (st.type()) {
    case fs::file_type::regular:
      return "";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

// Moves `path` out of the way under the first free "<path>.damaged", ".damaged.1", ... name.
std::string PutAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int i = 0; i < 10; ++i) {
    std::string to = path + ".damaged" + (i ? "." + std::to_string(i) : "");
    bool taken = fs::exists(fs::symlink_status(to, ec));
    // A damaged file of an earlier run gives way to this one, as it always has.
    if (taken && !(i == 0 && fs::is_regular_file(fs::symlink_status(path, ec)) &&
                   fs::is_regular_file(fs::symlink_status(to, ec))))
      continue;
    fs::rename(path, to, ec);
    if (!ec) return to;
  }
  return "";
}

}  // namespace

PreferenceStore::FileIdentity PreferenceStore::FileIdentity::Of(const std::string& path) {
  struct stat st {};
  FileIdentity id;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
  id.valid = true;
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<int64_t>(st.st_size);
  id.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

// `linked` is a second name of the file just replaced, made before the write when the file was
// still the one this store wrote (nothing to copy); else the good text is written out.
bool PreferenceStore::KeepAsBackup(const std::string& linked, const std::string& good, std::string* error) const {
  std::string backup = file_ + ".bak";
  if (!linked.empty()) {
    if (::rename(linked.c_str(), backup.c_str()) == 0) return true;
    ::unlink(linked.c_str());
  }
  return WriteFileAtomically(backup, good, error);
}

bool PreferenceStore::ReadBackup(std::map<std::string, PrefValue>& out, std::string& text) const {
  std::string why;
  return FileExists(file_ + ".bak") && ReadWholeFile(file_ + ".bak", text) && ParseInto(text, out, why);
}

void PreferenceStore::Load() {
  std::error_code ec;
  std::filesystem::path path(file_);
  // Temporaries of a write that was cut off hold nothing the real file lacks.
  if (std::filesystem::is_directory(path.parent_path(), ec)) {
    std::string prefix = path.filename().string() + ".tmp", backup = path.filename().string() + ".bak.tmp";
    for (auto& e : std::filesystem::directory_iterator(path.parent_path(), ec)) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0 || name.rfind(backup, 0) == 0) std::filesystem::remove(e.path(), ec);
    }
  }
  std::string text;
  std::string why;
  if (std::string odd = OddKind(file_); !odd.empty()) {
    why = "it is " + odd + ", not a file";
  } else if (!FileExists(file_)) {
    return;  // a new player
  } else {
    why = "cannot be read";
    std::map<std::string, PrefValue> loaded;
    if (ReadWholeFile(file_, text) && ParseInto(text, loaded, why)) {
      values_ = std::move(loaded);
      lastGood_ = text;
      written_ = FileIdentity::Of(file_);
      // The copy that a damaged file falls back to.
      std::string backup;
      if (!FileExists(file_ + ".bak") || !ReadWholeFile(file_ + ".bak", backup) || backup != text)
        WriteFileAtomically(file_ + ".bak", text);
      return;
    }
  }
  std::string damaged = PutAside(file_);
  std::string kept = damaged.empty() ? "could not move it aside" : "kept it as " + damaged;
  std::string bak;
  std::map<std::string, PrefValue> fromBackup;
  if (ReadBackup(fromBackup, bak)) {
    values_ = std::move(fromBackup);
    lastGood_ = bak;
    Debug::LogError("preferences: " + file_ + " is damaged (" + why + "); " + kept +
                    " and went back to the last good copy");
  } else {
    Debug::LogError("preferences: " + file_ + " is damaged (" + why + "); " + kept +
                    " and started without preferences");
  }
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
  std::string text = Serialize();
  // The file as it is before this write: the copy to keep once the new one is in place.
  std::string previous = TemporaryFor(file_ + ".bak");
  if (lastGood_.empty() || lastGood_ == text || !written_.valid || !(FileIdentity::Of(file_) == written_) ||
      ::link(file_.c_str(), previous.c_str()) != 0)
    previous.clear();
  if (!folder.empty() && !MakeFolders(folder.string())) {
    error = "cannot create the folder " + folder.string();
  } else if (WriteFileAtomically(file_, text, &error)) {
    saved_ = true;
    // The file that was good until now becomes the copy a damaged file falls back to, so a
    // damage costs the last write at most. The first write of a new player has none.
    if (!lastGood_.empty() && lastGood_ != text) {
      std::string backupError;
      if (!KeepAsBackup(previous, lastGood_, &backupError) && backupSaved_)
        Debug::LogWarning("preferences: could not keep the last good copy: " + backupError);
      backupSaved_ = backupError.empty();
    }
    lastGood_ = std::move(text);
    written_ = FileIdentity::Of(file_);
    if (AfterWriteHook()) AfterWriteHook()(file_);
    return;
  }
  if (!previous.empty()) ::unlink(previous.c_str());
  // Report the first failure of a run of them, not every change.
  if (saved_) Debug::LogError("preferences: could not save " + file_ + ": " + error);
  saved_ = false;
}

void PreferenceStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && saved_) return;
  values_[key] = std::move(value);
  Write();
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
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
