#include "game/data/SaveManager.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

namespace game {

using engine::Debug;

REGISTER_COMPONENT(SaveManager);

SaveManager::SaveManager() : jsonPath(engine::Application::streamingAssetsPath()) {}

void SaveManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;
  // Writes cut off by a killed game leave their temporaries beside the records.
  engine::RemoveStaleTemporaries(jsonPath, true);
}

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
  return g != full.end();  // the folder itself is no record
}

std::string SaveManager::CheckedPath(const std::string& path) const {
  if (StaysInside(path)) return FullPath(path);
  std::string shown = path;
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

void SaveManager::ReportBadRecord(const std::string& path, const std::string& why) {
  Debug::LogError(FullPath(path) + ": not a readable record: " + why);
}

}  // namespace game
