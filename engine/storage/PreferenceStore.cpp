#include "engine/storage/PreferenceStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/JsonNumber.h"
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

PreferenceStore::PreferenceStore(std::string file)
    : file_(std::move(file)),
      folder_(std::filesystem::path(file_).parent_path().string()),
      temp_(TemporaryFor(file_)),
      backup_(file_ + ".bak"),
      backupTemp_(TemporaryFor(backup_)) {
  Load();
}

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
  if (!linked.empty()) {
    if (::rename(linked.c_str(), backup_.c_str()) == 0) return true;
    ::unlink(linked.c_str());
  }
  return WriteFileAtomically(backup_, backupTemp_, folder_, good, error);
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

namespace {

// Appends what the JSON library's dump writes for these values (indent 1, UTF-8 kept), without
// building a JSON tree: the format stays the same byte for byte, and a warm buffer takes it.
void AppendIndent(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<size_t>(depth), ' ');
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The length of the valid UTF-8 sequence at s[0..n), or 0.
size_t Utf8Sequence(const unsigned char* s, size_t n) {
  const unsigned char c = s[0];
  if (c < 0x80) return 1;
  auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < n && s[i] >= lo && s[i] <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const bool first = c == 0xE0 ? cont(1, 0xA0) : c == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
    return first && cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const bool first = c == 0xF0 ? cont(1, 0x90) : c == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
    return first && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

// A quoted JSON text; bytes that are not UTF-8 (no key or value the game writes has them) become
// U+FFFD instead of making the whole write fail.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = s[i];
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
      continue;
    }
    const size_t n = Utf8Sequence(s + i, text.size() - i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  out += '"';
}

void AppendNumber(std::string& out, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendNumber(std::string& out, float f) {
  const double d = f;  // the library keeps every number as a double
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[64];
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, end);
}

}  // namespace

void PreferenceStore::SerializeInto(std::string& out) const {
  out.clear();
  out += "{";
  AppendIndent(out, 1);
  out += "\"format\": ";
  AppendNumber(out, kFormat);
  out += ",";
  AppendIndent(out, 1);
  out += "\"values\": {";
  bool first = true;
  for (const auto& [key, v] : values_) {
    if (!first) out += ',';
    first = false;
    AppendIndent(out, 2);
    AppendQuoted(out, key);
    out += ": {";
    AppendIndent(out, 3);
    if (const int* i = std::get_if<int>(&v)) {
      out += "\"int\": ";
      AppendNumber(out, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      out += "\"float\": ";
      AppendNumber(out, *f);
    } else if (const std::string* t = std::get_if<std::string>(&v)) {
      out += "\"string\": ";
      AppendQuoted(out, *t);
    }
    AppendIndent(out, 2);
    out += '}';
  }
  if (!first) AppendIndent(out, 1);
  out += '}';
  AppendIndent(out, 0);
  out += "}\n";
}

void PreferenceStore::Write() {
  std::string error;
  SerializeInto(text_);
  // The file as it is before this write: the copy to keep once the new one is in place.
  bool linked = !lastGood_.empty() && lastGood_ != text_ && written_.valid && FileIdentity::Of(file_) == written_ &&
                ::link(file_.c_str(), backupTemp_.c_str()) == 0;
  bool written = false;
  if (!folder_.empty() && !folderMade_ && !MakeFolders(folder_)) {
    error = "cannot create the folder " + folder_;
  } else {
    folderMade_ = true;
    written = WriteFileAtomically(file_, temp_, folder_, text_, &error);
    // The folder may have gone since the last write: it is made again once, as at the first.
    if (!written && !folder_.empty() && !IsFolder(folder_)) {
      folderMade_ = false;
      if (MakeFolders(folder_)) written = WriteFileAtomically(file_, temp_, folder_, text_, &error);
    }
  }
  if (written) {
    saved_ = true;
    // The file that was good until now becomes the copy a damaged file falls back to, so a
    // damage costs the last write at most. The first write of a new player has none.
    if (!lastGood_.empty() && lastGood_ != text_) {
      std::string backupError;
      static const std::string kNotLinked;
      if (!KeepAsBackup(linked ? backupTemp_ : kNotLinked, lastGood_, &backupError) && backupSaved_)
        Debug::LogWarning("preferences: could not keep the last good copy: " + backupError);
      backupSaved_ = backupError.empty();
    }
    lastGood_.swap(text_);
    written_ = FileIdentity::Of(file_);
    if (AfterWriteHook()) AfterWriteHook()(file_);
    return;
  }
  if (linked) ::unlink(backupTemp_.c_str());
  // Report the first failure of a run of them, not every change.
  if (saved_) Debug::LogError("preferences: could not save " + file_ + ": " + error);
  saved_ = false;
}

void PreferenceStore::Changed() {
  if (batchDepth_ > 0)
    batchChanged_ = true;
  else
    Write();
}

void PreferenceStore::EndBatch() {
  if (--batchDepth_ > 0 || !batchChanged_) return;
  batchChanged_ = false;
  Write();
}

void PreferenceStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && saved_) return;
  values_[key] = std::move(value);
  Changed();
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
  if (values_.erase(key) > 0 || !saved_) Changed();
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty() || !saved_) {
    values_.clear();
    Changed();
  }
}

void PreferenceStore::Save() {
  if (!saved_) Changed();
}

}  // namespace engine
