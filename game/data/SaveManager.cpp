/*
 * Reads and writes JSON record files below one folder and rejects numbers their fields cannot
 * hold. Both directions pass through CheckedPath, where an empty answer means the path was refused
 * and the file must not be touched. A read then runs ReadText, ParseRecord, ProbeNumbers,
 * WholeNumbersFor and CheckNumbers in that order, because each step relies on the result of the
 * one before. The number checks walk the JSON recursively and return an empty string for success
 * or the place and reason of the first failure.
 */
#include "game/data/SaveManager.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

namespace game {

using engine::Debug;

REGISTER_COMPONENT(SaveManager);

SaveManager::SaveManager() : jsonPath(engine::Application::streamingAssetsPath()) {}

void SaveManager::Awake() {
  Singleton::Awake();
  // A duplicate component stops here, so the clean-up is done only by the registered instance.
  if (Instance() != this) return;
  // Writes cut off by a killed game leave their temporaries beside the records.
  engine::RemoveStaleTemporaries(jsonPath, true);
}

// Works on the text of the paths alone, so it can also judge a file that does not exist yet, which
// ReadText needs before it creates one.
bool SaveManager::StaysInside(const std::string& path) const {
  namespace fs = std::filesystem;
  if (path.find('\0') != std::string::npos) return false;  // the system would stop reading at it
  std::error_code ec;
  fs::path folder = fs::absolute(fs::path(jsonPath), ec).lexically_normal();
  if (ec) return false;
  fs::path full = fs::absolute(fs::path(FullPath(path)), ec).lexically_normal();
  if (ec) return false;
  // Compared by whole names, so "json2/x" is not inside "json". "a/b/" ends in an empty name.
  auto strip = [](fs::path p) { return !p.empty() && !p.has_filename() ? p.parent_path() : p; };
  folder = strip(folder);
  full = strip(full);
  auto f = folder.begin(), g = full.begin();
  for (; f != folder.end(); ++f, ++g)
    if (g == full.end() || *f != *g) return false;
  // For folder "/data/json" and file "/data/json/a.json" the loop uses up the folder's names and g
  // rests on "a.json", giving true. When both paths are equal, g is at the end as well.
  return g != full.end();  // the folder itself is no record
}

std::string SaveManager::CheckedPath(const std::string& path) const {
  if (StaysInside(path)) return FullPath(path);
  std::string shown = path;
  // A zero byte is one of the reasons for refusal, so it is made visible before the path goes into
  // the log line.
  for (char& c : shown)
    if (c == '\0') c = '?';
  Debug::LogError("SaveManager: \"" + shown + "\" leaves the folder " + jsonPath + "; refused");
  return {};
}

bool SaveManager::ReadText(const std::string& path, std::string& text) {
  std::string full = CheckedPath(path);
  if (full.empty()) return false;
  if (engine::FileExists(full)) {
    if (engine::ReadWholeFile(full, text)) return true;
    Debug::LogError(full + ": cannot be read");
    return false;
  }
  // The file created here is empty, so this read still fails, and the next one gets empty text
  // that ParseRecord reports as bad. Its existence is what lets a later WriteText succeed.
  Debug::LogError(full + "文件不存在");
  { std::ofstream create(full, std::ios::binary | std::ios::app); }
  Debug::LogError(engine::FileExists(full) ? "True" : "False");
  return false;
}

void SaveManager::WriteText(const std::string& path, const std::string& text) {
  std::string full = CheckedPath(path);
  if (full.empty()) return;
  if (!engine::FileExists(full)) {
    Debug::LogError(full + "文件不存在");
    return;
  }
  // The new text replaces the file in one step, so a failed write leaves the old record whole.
  // A file the player may not write stays as it is, as an in-place write would.
  std::string error;
  if (::access(full.c_str(), W_OK) != 0 || !engine::WriteFileAtomically(full, text, &error)) {
    Debug::LogError("保存失败");
    return;
  }
  Debug::Log("保存成功");
}

namespace {

std::string Member(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }
std::string Element(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

// Two whole numbers of any of the library's integer forms, compared by value.
bool SameWholeNumber(const engine::Json& a, const engine::Json& b) {
  // The sign is settled first because the library's own comparison casts a signed and an unsigned
  // value to one type, which would make -1 equal to 18446744073709551615.
  auto negative = [](const engine::Json& x) {
    return x.is_number_integer() && !x.is_number_unsigned() && x.get<int64_t>() < 0;
  };
  if (negative(a) != negative(b)) return false;
  return negative(a) ? a.get<int64_t>() == b.get<int64_t>() : a.get<uint64_t>() == b.get<uint64_t>();
}

}  // namespace

bool SaveManager::ParseRecord(const std::string& path, const std::string& text, engine::Json& j) {
  bool tooDeep = false;
  // The callback can only discard values, not end the parse with an error, so tooDeep remembers
  // the excess; once set, it stays set and the whole record is rejected below.
  auto depthGuard = [&tooDeep](int depth, engine::Json::parse_event_t, engine::Json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    j = engine::Json::parse(text, depthGuard);
  } catch (const std::exception& e) {
    ReportBadRecord(path, e.what());
    return false;
  }
  if (tooDeep) ReportBadRecord(path, "lists and objects nested deeper than " + std::to_string(kMaxDepth));
  return !tooDeep;
}

engine::Json SaveManager::ProbeNumbers(const engine::Json& j) {
  if (j.is_object()) {
    engine::Json out = engine::Json::object();
    for (const auto& [key, value] : j.items()) out[key] = ProbeNumbers(value);
    return out;
  }
  if (j.is_array()) {
    engine::Json out = engine::Json::array();
    for (const auto& value : j) out.push_back(ProbeNumbers(value));
    return out;
  }
  // Read into an integer field, 0.5 becomes 0 and is written back as an integer; in a fraction
  // field it stays 0.5. That difference is what WholeNumbersFor looks for in shape.
  return j.is_number_float() ? engine::Json(0.5) : j;
}

std::string SaveManager::WholeNumbersFor(engine::Json& j, const engine::Json& shape, const std::string& where) {
  if (j.is_number_float()) {
    if (!shape.is_number_integer()) return "";  // a fraction field, or not read at all
    const double d = j.get<double>();
    int64_t i = 0;
    uint64_t u = 0;
    // 3.0 becomes 3. The unsigned form is tried second for values above the signed 64-bit maximum,
    // such as 1e19. Narrower fields are not considered here: 300.0 becomes 300 even for an 8-bit
    // field, and CheckNumbers catches that.
    if (engine::FitNumber(j, i) == engine::NumberFit::Fits) {
      j = i;
    } else if (engine::FitNumber(j, u) == engine::NumberFit::Fits) {
      j = u;
    } else {
      // 2.5 is reported as not whole, 1e300 as out of range.
      return where + ": " + j.dump() + " is " + (std::trunc(d) == d ? "out of range" : "not a whole number");
    }
    return "";
  }
  if (j.is_object() && shape.is_object()) {
    for (auto& [key, value] : j.items()) {
      auto it = shape.find(key);
      // A key absent from shape is one the record type does not write back, so its number has no
      // field to be checked against.
      if (it == shape.end()) continue;
      std::string why = WholeNumbersFor(value, *it, Member(where, key));
      if (!why.empty()) return why;
    }
  } else if (j.is_array() && shape.is_array()) {
    for (size_t i = 0; i < j.size() && i < shape.size(); ++i) {
      std::string why = WholeNumbersFor(j[i], shape[i], Element(where, i));
      if (!why.empty()) return why;
    }
  }
  return "";
}

// Compares the file's numbers with the record written out again, so a value changed by the
// conversion shows up: 300 read into an unsigned 8-bit field comes back as 44 and is refused.
std::string SaveManager::CheckNumbers(const engine::Json& j, const engine::Json& back, const std::string& where) {
  if (j.is_number() && back.is_number()) {
    if (back.is_number_float()) {
      // Only infinity and NaN are refused here; rounding, as when 0.1 is read into a float field,
      // is accepted.
      if (!std::isfinite(back.get<double>())) return where + ": " + j.dump() + " is out of range";
    } else if (!j.is_number_integer() || !SameWholeNumber(j, back)) {
      return where + ": " + j.dump() + " is out of range";
    }
    return "";
  }
  if (j.is_object() && back.is_object()) {
    for (auto& [key, value] : j.items()) {
      auto it = back.find(key);
      if (it == back.end()) continue;
      std::string why = CheckNumbers(value, *it, Member(where, key));
      if (!why.empty()) return why;
    }
  } else if (j.is_array() && back.is_array()) {
    // The record may keep fewer elements than the file holds, so the walk stops at the shorter
    // list.
    for (size_t i = 0; i < j.size() && i < back.size(); ++i) {
      std::string why = CheckNumbers(j[i], back[i], Element(where, i));
      if (!why.empty()) return why;
    }
  }
  return "";
}

void SaveManager::ReportBadRecord(const std::string& path, const std::string& why) {
  Debug::LogError(FullPath(path) + ": not a readable record: " + why);
}

}  // namespace game
