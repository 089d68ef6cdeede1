#include "game/data/SaveManager.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

namespace game {

using engine::Debug;

REGISTER_COMPONENT(SaveManager);

SaveManager::SaveManager() : jsonPath(engine::Application::streamingAssetsPath()) {}

bool SaveManager::ReadText(const std::string& path, std::string& text) {
  std::string full = FullPath(path);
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
  std::string full = FullPath(path);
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
