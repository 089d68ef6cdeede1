#pragma once
// The in-game level editor: a designer lays cars and obstacles out as scene objects under two
// parents, previews a lot size on the environment, and saves the layout as a level file.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/level/Level.h"

namespace game {

/// The editor component. Cars are named so that their third character gives the kind ("5", "6",
/// "9"); obstacles so that their first character does ("B", "C", "F", "M", "R", "T").
class LevelEditor : public engine::Component {
 public:
  const char* TypeName() const override { return "LevelEditor"; }
  void Serialize(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;

  std::string levelID;
  engine::Vector2 size{15, 15};
  engine::GameObject* movableParent = nullptr;
  engine::GameObject* obstacleParent = nullptr;
  /// Car kinds by name: entries 0, 1, 2 for lengths 5, 6, 9 (empty: the catalogue's first three).
  std::vector<std::string> movableObjects;
  /// Obstacle kinds by name: bollard, concrete fence, hydrant, mailbox, cone, bin (empty: the catalogue's).
  std::vector<std::string> obstacles;
  engine::GameObject* enterLevelEditorButton = nullptr;
  engine::GameObject* gameCanvas = nullptr;
  /// The start panel's canvas, shown and hidden with the game's interface.
  engine::GameObject* startPanelCanvas = nullptr;
  engine::GameObject* environmentController = nullptr;
  std::string filePath = "Assets/Datas/LevelDatas/Level_Hard";
  /// Where SaveLevel writes its file; "" = <data folder>/levels.
  std::string outputFolder;

  bool IsShowLevelEditor() const { return isShowLevelEditor; }
  void SetIsShowLevelEditor(bool value) { IsShowLevelEditorEvent(value); }
  /// Shows or hides the editor; the game's interface and the start panel show exactly when it is hidden.
  void IsShowLevelEditorEvent(bool value);
  /// Stretches the environment to `size` (a 0.5 s transition).
  void ChangeLevelSizeButtonEvent();
  /// Builds the level from the placed objects and writes its file; answers the level.
  std::shared_ptr<Level> SaveLevel();
  /// Hides the game's interface (runs 0.5 s after the editor starts).
  void Init();

  /// The storage name of the level: filePath + levelID + ".asset".
  std::string StorageName() const { return filePath + levelID + ".asset"; }
  /// The file SaveLevel writes, or "" when levelID is not a plain name.
  std::string OutputFile() const;
  /// Runs the environment's transition to a level; installed by the environment's module.
  static std::function<void(engine::GameObject* environment, const Level& level)> EnvironmentTransition;

 private:
  engine::Routine InitLater();
  void ResolveKinds();
  bool isShowLevelEditor = false;
  std::vector<const MovableObject*> movableKinds;
  std::vector<const Obstacle*> obstacleKinds;
  std::vector<std::unique_ptr<MovableObject>> emptyKinds;
};

}  // namespace game
