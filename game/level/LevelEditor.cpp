/*
 * Builds a level from scene objects and writes it to disk. Awake turns the configured kind names
 * into catalogue pointers, and SaveLevel uses these to map each child's name to a kind by its
 * position in the list. SaveLevel keeps one record per child in the level it returns, while the
 * file gets a filtered copy. Children's world positions go in unconverted, so their records are
 * marked isDefault.
 */
#include "game/level/LevelEditor.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"

namespace game {

REGISTER_COMPONENT(LevelEditor);

using engine::Debug;

// Empty until another module installs it, so ChangeLevelSizeButtonEvent tests it before the call;
// calling an empty std::function throws.
std::function<void(engine::GameObject*, const Level&)> LevelEditor::EnvironmentTransition;
namespace {

const KindCatalogue& Catalogue() { return engine::Runtime::Current().Service<LevelDatabaseService>().database.kinds; }

/// Yaw in whole degrees: values a rounding error below a whole degree count as that degree, then
/// the fraction is cut off.
int WholeDegrees(float yaw) {
  // Engine angles can land just under the intended value: 89.9995 is within 0.001 of 90 and
  // becomes 90, while 89.5 is cut to 89. Without the snap the cast would turn 89.9995 into 89. A
  // yaw of 359.9999 snaps to 360 and is returned as 0.
  float r = std::round(yaw);
  if (std::fabs(yaw - r) < 1e-3f) yaw = r;
  int a = static_cast<int>(yaw);
  return a >= 360 ? a - 360 : a;
}

// With slashes and dots refused, a levelID can't move the output into another folder or change its
// extension. The cast to unsigned char is needed because isalnum is undefined for negative char
// values.
bool PlainName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

void LevelEditor::Serialize(engine::Archive& ar) {
  ar("levelID", levelID)("size", size)("movableParent", movableParent)("obstacleParent", obstacleParent);
  ar("movableObjects", movableObjects)("obstacles", obstacles)("enterLevelEditorButton", enterLevelEditorButton);
  ar("gameCanvas", gameCanvas)("startPanelCanvas", startPanelCanvas)("environmentController", environmentController);
  ar("isShowLevelEditor", isShowLevelEditor)("filePath", filePath)("outputFolder", outputFolder);
}

void LevelEditor::Awake() { ResolveKinds(); }

void LevelEditor::Start() { StartCoroutine(InitLater()); }

engine::Routine LevelEditor::InitLater() {
  co_await engine::WaitForSeconds(0.5f);
  Init();
}

void LevelEditor::Init() {
  if (gameCanvas) gameCanvas->SetActive(false);
}

// An empty name list takes the whole catalogue in its order. A filled list gives one entry per
// name, so the position in the list is the slot that SaveLevel looks up.
void LevelEditor::ResolveKinds() {
  const KindCatalogue& cat = Catalogue();
  movableKinds.clear();
  obstacleKinds.clear();
  if (movableObjects.empty())
    for (const auto& k : cat.movableObjects) movableKinds.push_back(k.get());
  for (const auto& n : movableObjects) movableKinds.push_back(cat.Movable(n));
  if (obstacles.empty())
    for (const auto& k : cat.obstacles) obstacleKinds.push_back(k.get());
  for (const auto& n : obstacles) obstacleKinds.push_back(cat.GetObstacle(n));
}

void LevelEditor::IsShowLevelEditorEvent(bool value) {
  isShowLevelEditor = value;
  if (gameCanvas) gameCanvas->SetActive(!value);
  if (startPanelCanvas) startPanelCanvas->SetActive(!value);
}

// The temporary level carries only the size; its other fields keep their defaults. It is destroyed
// when this method returns, so a transition that runs on must not hold a reference to it.
void LevelEditor::ChangeLevelSizeButtonEvent() {
  Level level(size);
  if (!EnvironmentTransition) {
    Debug::LogWarning("LevelEditor: no environment to preview the size on");
    return;
  }
  EnvironmentTransition(environmentController, level);
}

// Only the last part of filePath is used: with "Assets/Datas/LevelDatas/Level_Hard" and levelID
// "3" the file is "Level_Hard3.json" in the output folder.
std::string LevelEditor::OutputFile() const {
  if (!PlainName(levelID)) return "";
  std::string folder =
      outputFolder.empty() ? std::string(engine::Application::persistentDataPath()) + "/levels" : outputFolder;
  return folder + "/" + std::filesystem::path(filePath).filename().string() + levelID + ".json";
}

std::shared_ptr<Level> LevelEditor::SaveLevel() {
  // Covers a save made before Awake has filled the lists.
  if (movableKinds.empty() && obstacleKinds.empty()) ResolveKinds();
  auto level = std::make_shared<Level>(size);
  level->name = levelID;
  engine::Transform* cars = movableParent ? movableParent->transform() : nullptr;
  engine::Transform* obs = obstacleParent ? obstacleParent->transform() : nullptr;
  // Sizing the lists to the child counts first lets AddMovable and AddObstacle store by child
  // index.
  level->InitMovableSize(cars ? cars->childCount() : 0);
  level->InitObstacles(obs ? obs->childCount() : 0);
  auto kindAt = [](const auto& list, size_t i) { return i < list.size() ? list[i] : nullptr; };
  for (int i = 0; cars && i < cars->childCount(); ++i) {
    engine::Transform* t = cars->GetChild(i);
    const std::string& name = t->gameObject()->name;
    // A name shorter than three characters gives '\0', which matches no kind.
    char c = name.size() >= 3 ? name[2] : '\0';
    const MovableObject* kind = nullptr;
    if (c == '5') kind = kindAt(movableKinds, 0);
    if (c == '6') kind = kindAt(movableKinds, 1);
    if (c == '9') kind = kindAt(movableKinds, 2);
    // A car with no matching kind still gets a record, with a zero-size kind of its own. The
    // record holds a raw pointer and emptyKinds owns the object, so the returned level must not
    // outlive this component.
    if (!kind) {
      auto empty = std::make_unique<MovableObject>();
      empty->fieldElement.size = {0, 0};
      kind = empty.get();
      emptyKinds.push_back(std::move(empty));
    }
    engine::Vector3 p = t->position();
    level->AddMovable(i, MovableObjectData(kind, {p.x, p.z}, WholeDegrees(t->eulerAngles().y), true));
  }
  // The letter's index here is the slot in obstacleKinds: 'B' is 0, 'M' is 3, 'T' is 5. Changing
  // the order changes which kind each name gives.
  static const std::string letters = "BCFMRT";
  for (int i = 0; obs && i < obs->childCount(); ++i) {
    engine::Transform* t = obs->GetChild(i);
    const std::string& name = t->gameObject()->name;
    size_t k = name.empty() ? std::string::npos : letters.find(name[0]);
    // The empty entry made by InitObstacles stays at this index, and the filter below drops it
    // from the file.
    if (k == std::string::npos) continue;
    engine::Vector3 p = t->position();
    level->AddObstacle(i, ObstacleData(kindAt(obstacleKinds, k), {p.x, p.z}, WholeDegrees(t->eulerAngles().y), true));
  }
  // The file holds only the entries that name a kind of the catalogue.
  Level file = *level;
  // The reader looks kinds up by name or index and rejects a whole level over one unknown kind, so
  // entries without a named kind are left out of the file.
  auto named = [&](const ElementKind* k) { return k && !k->name.empty(); };
  std::erase_if(file.movableObjects, [&](const MovableObjectData& d) { return !named(d.element); });
  std::erase_if(file.obstacles, [&](const ObstacleData& d) { return !named(d.element); });
  if (file.movableObjects.size() != level->movableObjects.size() || file.obstacles.size() != level->obstacles.size())
    Debug::LogWarning("LevelEditor: objects whose names give no kind are not saved");
  std::string out = OutputFile();
  std::string why;
  if (out.empty()) {
    Debug::LogError("LevelEditor: levelID \"" + levelID + "\" must be letters, digits, '-' or '_'; not saved");
  } else if (!WriteJsonFile(out, WriteLevelJson(file), why)) {
    Debug::LogError("LevelEditor: " + out + ": " + why);
  } else {
    Debug::Log("保存成功");
    Debug::Log("LevelEditor: " + StorageName() + " -> " + out);
  }
  // Returned even when the write failed, and with the unfiltered records.
  return level;
}

}  // namespace game
