#pragma once
// Every level of the game with the catalogue of element kinds, the environment templates and the
// camera field-of-view table, and the rules that pick a level for a type, a position and a day.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "game/level/KindCatalogue.h"
#include "game/level/Level.h"
#include "game/level/LevelType.h"
#include "game/level/TutorialDatabase.h"

namespace game {

/// The level database. Loaded from content/levels/database.json and the level files it lists.
class LevelDatabase {
 public:
  LevelDatabase() = default;
  LevelDatabase(const LevelDatabase&) = delete;
  LevelDatabase& operator=(const LevelDatabase&) = delete;
  LevelDatabase(LevelDatabase&&) = default;
  LevelDatabase& operator=(LevelDatabase&&) = default;

  /// Main series: entry p is the pool of position p.
  std::vector<::game::LevelTap> LevelTap;
  /// Challenge levels: entry i holds challenge level i first.
  std::vector<::game::LevelTap> ChallengeLevelTap;
  /// Sea series: entry p holds sea level p first.
  std::vector<::game::LevelTap> SeaLevelTap;
  /// Block boards by board number.
  std::vector<std::shared_ptr<BlockLevel>> BlockLevelTap;
  /// Environment object templates per main index.
  std::vector<std::string> environmentControllers;
  /// Camera field of view per level index.
  std::vector<int> cameraFOVs;
  /// The element kinds (the object pools are built from them).
  KindCatalogue kinds;
  std::string placeholderTexture, greenTexture, redTexture, itemBackgroundTexture;

  /// The level at `index` for the game type now being played (see LevelContext), or nullptr.
  Level* GetLevel(int index) const;
  /// The level at `index` of a series, or nullptr: main picks from the position's pool by the
  /// UTC day; challenge and sea give the entry's first level; block and parking give none.
  Level* GetLevel(int index, LevelType type) const;
  /// Board `index` in block mode; nullptr in any other mode or out of range.
  BlockLevel* GetBlockLevel(int index) const;
  /// The environment template of a main index, or nullptr.
  const std::string* GetEnvironmentController(int index) const;
  /// The field of view of a level index, or 50 out of range.
  int GetCameraFOV(int index) const;
  const Obstacle* GetObstacle(int index) const { return kinds.GetObstacle(index); }
  const Movement* GetMovement(int index) const { return kinds.GetMovement(index); }
  const MovableObject* GetMovableObject(int index) const { return kinds.Movable(index); }

  int LevelsCount() const { return static_cast<int>(LevelTap.size()); }
  int ChallengeLevelsCount() const { return static_cast<int>(ChallengeLevelTap.size()); }
  int SeaLevelsCount() const { return static_cast<int>(SeaLevelTap.size()); }
  int BlockLevelsCount() const { return static_cast<int>(BlockLevelTap.size()); }
  int environmentControllersCount() const { return static_cast<int>(environmentControllers.size()); }
  int cameraFOVsCount() const { return static_cast<int>(cameraFOVs.size()); }
  int ObstaclesCount() const { return static_cast<int>(kinds.obstacles.size()); }
  int MovementsCount() const { return static_cast<int>(kinds.movements.size()); }
  int MovableObjectsCount() const { return static_cast<int>(kinds.movableObjects.size()); }

  /// Whole days since 1970-01-01 00:00 UTC at `t` (rounded down, so days before 1970 are negative).
  static int64_t DayIndex(engine::DateTime t);
  /// The pool entry that main position `position` takes on `day` from a pool of `poolSize`.
  static int PickIndex(int position, int64_t day, int poolSize);

  /// Every level (main, challenge, sea) with a label such as "main 1.3" for tools and tests.
  std::vector<std::pair<std::string, const Level*>> AllLevels() const;
  /// A level by its name, or nullptr.
  const Level* FindLevel(const std::string& name) const;
};

/// What a load found: one line per error, each naming the file, the level and the field.
struct LevelLoadReport {
  std::vector<std::string> errors;
  int levelsLoaded = 0;
  int levelsLeftOut = 0;
  bool ok() const { return errors.empty(); }
};

/// Loads `dir`/database.json and every level file it names (paths relative to `dir`). A file that
/// does not parse or a level that fails its checks is reported and left out; the rest load.
/// False only when the database file itself is unusable.
bool LoadLevelDatabase(const std::string& dir, LevelDatabase& out, LevelLoadReport& report);

/// The game's level content as a service of the Runtime, loaded the first time it is asked for:
/// the level database from <contentDir>/levels and the step tutorials from levels/tutorials.json.
/// Load errors go to the log. (The skin catalogue belongs to the skin store, which installs it
/// for the kinds' Blueprint lookups.)
class LevelDatabaseService : public engine::RuntimeService {
 public:
  explicit LevelDatabaseService(engine::Runtime& rt);
  LevelDatabase database;
  TutorialDatabase tutorials;
  LevelLoadReport report;
  bool loaded = false;
};

}  // namespace game
