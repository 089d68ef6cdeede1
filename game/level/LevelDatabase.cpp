/*
 * Loads the level content from JSON files and picks the level to play for a type, an index and a
 * day. Loading reads the element kinds first, because level files are read against them, then the
 * tables, the main pools, the two series and the block boards. A bad level is logged, counted and
 * left out while the rest load. Everything is gathered in a local database that replaces the
 * caller's at the very end. Lookups hand out plain pointers to objects the database owns, with
 * nullptr for no result.
 */
#include "game/level/LevelDatabase.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "game/level/JsonFields.h"
#include "game/level/LevelFiles.h"
#include "game/level/SkinCatalogue.h"

namespace game {

using engine::Json;

Level* LevelDatabase::GetLevel(int index) const { return GetLevel(index, LevelContext::CurrentType()); }

// Division rounds towards zero, so a negative remainder needs one day less. One tick before 1970,
// d is -1, the quotient 0 and the remainder -1, which gives day -1.
int64_t LevelDatabase::DayIndex(engine::DateTime t) {
  int64_t d = t.Ticks - engine::DateTime::UnixEpochTicks;
  int64_t q = d / engine::DateTime::TicksPerDay;
  if (d % engine::DateTime::TicksPerDay < 0) --q;
  return q;
}

// Steps through the pool one entry per day and starts again at its end. Positions 1 and 2 are
// shifted by 3 and 2 days: with a pool of 5 on day 1, position 0 takes entry 1, position 1 takes 3
// (-2 + 5) and position 2 takes 4 (-1 + 5). An empty pool gives -1.
int LevelDatabase::PickIndex(int position, int64_t day, int poolSize) {
  if (poolSize <= 0) return -1;
  if (position == 1) day -= 3;
  if (position == 2) day -= 2;
  int64_t m = day % poolSize;
  // The remainder of a negative day is negative in C++ and has to be lifted into the range of the
  // pool.
  if (m < 0) m += poolSize;
  return static_cast<int>(m);
}

Level* LevelDatabase::GetLevel(int index, LevelType type) const {
  auto first = [&](const std::vector<::game::LevelTap>& taps) -> Level* {
    if (index < 0 || index >= static_cast<int>(taps.size())) return nullptr;
    const auto& levels = taps[static_cast<size_t>(index)].levels;
    return levels.empty() ? nullptr : levels.front().get();
  };
  switch (type) {
    case LevelType::main: {
      if (index < 0 || index >= LevelsCount()) return nullptr;
      const auto& pool = LevelTap[static_cast<size_t>(index)].levels;
      // The day comes from UTC, so the pick changes at midnight UTC whatever the local time zone.
      // A pointer fetched before that moment can differ from one fetched after it.
      int pick = PickIndex(index, DayIndex(engine::DateTime::UtcNow()), static_cast<int>(pool.size()));
      if (pick < 0) {
        engine::Debug::LogError("第" + std::to_string(index + 1) + "关没有关卡");
        return nullptr;
      }
      engine::Debug::Log("第" + std::to_string(index + 1) + "关是类型 " + std::to_string(pick + 1));
      return pool[static_cast<size_t>(pick)].get();
    }
    case LevelType::challenge:
      return first(ChallengeLevelTap);
    case LevelType::sea:
      return first(SeaLevelTap);
    case LevelType::block:
    case LevelType::parking:
      return nullptr;
  }
  return nullptr;
}

BlockLevel* LevelDatabase::GetBlockLevel(int index) const {
  if (LevelContext::CurrentType() != LevelType::block) return nullptr;
  if (index < 0 || index >= BlockLevelsCount()) return nullptr;
  return BlockLevelTap[static_cast<size_t>(index)].get();
}

// The result points into the list itself, so it must not be kept across a change to that list.
const std::string* LevelDatabase::GetEnvironmentController(int index) const {
  if (index < 0 || index >= environmentControllersCount()) return nullptr;
  return &environmentControllers[static_cast<size_t>(index)];
}

int LevelDatabase::GetCameraFOV(int index) const {
  if (index < 0 || index >= cameraFOVsCount()) return 50;
  return cameraFOVs[static_cast<size_t>(index)];
}

// Block boards are not included, being of another type. The order main, challenge, sea also
// decides which level FindLevel returns when two share a name.
std::vector<std::pair<std::string, const Level*>> LevelDatabase::AllLevels() const {
  std::vector<std::pair<std::string, const Level*>> out;
  for (size_t p = 0; p < LevelTap.size(); ++p)
    for (size_t i = 0; i < LevelTap[p].levels.size(); ++i)
      out.push_back({"main " + std::to_string(p) + "." + std::to_string(i), LevelTap[p].levels[i].get()});
  for (size_t c = 0; c < ChallengeLevelTap.size(); ++c)
    for (const auto& l : ChallengeLevelTap[c].levels) out.push_back({"challenge " + std::to_string(c), l.get()});
  for (size_t s = 0; s < SeaLevelTap.size(); ++s)
    for (const auto& l : SeaLevelTap[s].levels) out.push_back({"sea " + std::to_string(s), l.get()});
  return out;
}

const Level* LevelDatabase::FindLevel(const std::string& name) const {
  for (const auto& [label, level] : AllLevels())
    if (level->name == name) return level;
  return nullptr;
}

namespace {

/// A relative path inside the levels folder; anything that could leave it is refused.
bool SafeRelative(const std::string& rel) {
  if (rel.empty()) return false;
  std::filesystem::path p(rel);
  if (p.is_absolute()) return false;
  // Compares whole path parts, so "a..b.json" passes, while "x/../y.json" is refused although it
  // would stay inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

struct Loader {
  std::string dir;
  LevelDatabase& db;
  LevelLoadReport& report;

  void Error(const std::string& line) {
    engine::Debug::LogError(line);
    report.errors.push_back(line);
  }

  // Logs the reason for a failure but does not touch levelsLeftOut; the callers count it.
  bool ReadFile(const std::string& rel, Json& j) {
    if (!SafeRelative(rel)) {
      Error("levels/database.json: level file \"" + rel + "\" is not a path inside the levels folder; left out");
      return false;
    }
    std::string why;
    if (!ReadJsonFile(dir + "/" + rel, j, why)) {
      Error(rel + ": " + why + "; level left out");
      return false;
    }
    return true;
  }

  // Needs db.kinds to be filled already. The level is kept only if `errs` is still empty at the
  // end; the result of ReadLevelJson just decides whether the layout is checked as well.
  std::shared_ptr<Level> LoadLevel(const std::string& rel) {
    Json j;
    if (!ReadFile(rel, j)) {
      ++report.levelsLeftOut;
      return nullptr;
    }
    auto level = std::make_shared<Level>();
    std::vector<std::string> errs;
    if (ReadLevelJson(j, db.kinds, *level, errs)) ValidateLevelLayout(*level, errs);
    // The file's stem stands in for a missing name, so "sea/a.json" is reported as "a". It is
    // worked out before the error check because the messages use it.
    std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                           ? j["name"].get<std::string>()
                           : std::filesystem::path(rel).stem().string();
    if (!errs.empty()) {
      for (const auto& e : errs) Error(rel + ": level \"" + name + "\": " + e);
      Error(rel + ": level \"" + name + "\" left out");
      ++report.levelsLeftOut;
      return nullptr;
    }
    if (level->name.empty()) level->name = name;
    ++report.levelsLoaded;
    return level;
  }

  std::vector<std::string> List(const Json& j, const char* field) {
    std::vector<std::string> out;
    if (!j.contains(field)) return out;
    if (!j[field].is_array()) {
      Error("levels/database.json: " + std::string(field) + ": not a list of level files");
      return out;
    }
    for (const auto& e : j[field]) {
      if (e.is_string())
        out.push_back(e.get<std::string>());
      else
        Error("levels/database.json: " + std::string(field) + ": entry " + e.dump() + " is not a file name");
    }
    return out;
  }

  // Wraps each loaded level in an entry of its own. A level left out takes no place, so the ones
  // after it move up: if the second of three files fails, the third gets index 1.
  std::vector<::game::LevelTap> Series(const Json& j, const char* field) {
    std::vector<::game::LevelTap> taps;
    for (const auto& rel : List(j, field)) {
      auto level = LoadLevel(rel);
      if (level) taps.push_back({{level}});
    }
    return taps;
  }
};

}  // namespace

// On false `out` is untouched, since the work happens in `db`, but `report` already holds the
// reason.
bool LoadLevelDatabase(const std::string& dir, LevelDatabase& out, LevelLoadReport& report) {
  LevelDatabase db;
  Loader L{dir, db, report};
  Json j;
  std::string why;
  if (!ReadJsonFile(dir + "/database.json", j, why) || !j.is_object()) {
    L.Error("levels/database.json: " + (why.empty() ? std::string("not a JSON object") : why));
    return false;
  }
  std::vector<std::string> kindErrors;
  // The result can be ignored because the errors are passed on below and the good kinds are kept.
  // Only a catalogue without car kinds ends the load.
  KindCatalogue::FromJson(j, db.kinds, kindErrors);
  for (const auto& e : kindErrors) L.Error("levels/database.json: " + e);
  if (db.kinds.movableObjects.empty()) {
    L.Error("levels/database.json: movableObjects: the catalogue has no car kinds");
    return false;
  }
  if (j.contains("cameraFOVs")) {
    if (j["cameraFOVs"].is_array()) {
      for (const auto& f : j["cameraFOVs"]) {
        if (f.is_number_integer())
          db.cameraFOVs.push_back(f.get<int>());
        else
          L.Error("levels/database.json: cameraFOVs: entry " + f.dump() + " is not a whole number of degrees");
      }
    } else {
      L.Error("levels/database.json: cameraFOVs: not a list");
    }
  }
  // The shared list reader just collects strings, so it serves for template names too.
  db.environmentControllers = L.List(j, "environmentControllers");
  std::vector<std::string> fieldErrors;
  db.placeholderTexture = OptionalField(j, "placeholderTexture", std::string(), fieldErrors);
  db.greenTexture = OptionalField(j, "greenTexture", std::string(), fieldErrors);
  db.redTexture = OptionalField(j, "redTexture", std::string(), fieldErrors);
  db.itemBackgroundTexture = OptionalField(j, "itemBackgroundTexture", std::string(), fieldErrors);
  for (const auto& e : fieldErrors) L.Error("levels/database.json: " + e);

  // Main pools: a list of lists of files.
  if (j.contains("main")) {
    if (!j["main"].is_array()) L.Error("levels/database.json: main: not a list of pools");
    for (size_t p = 0; j["main"].is_array() && p < j["main"].size(); ++p) {
      ::game::LevelTap tap;
      const Json& pool = j["main"][p];
      if (!pool.is_array()) {
        L.Error("levels/database.json: main[" + std::to_string(p) + "]: not a list of level files");
      } else {
        for (const auto& e : pool) {
          if (!e.is_string()) {
            L.Error("levels/database.json: main[" + std::to_string(p) + "]: entry " + e.dump() + " is not a file name");
            continue;
          }
          if (auto level = L.LoadLevel(e.get<std::string>())) tap.levels.push_back(level);
        }
      }
      if (tap.levels.empty())
        L.Error("levels/database.json: main[" + std::to_string(p) + "]: the pool holds no usable level");
      // The pool is added even when empty, so that entry p stays position p. GetLevel then logs
      // the empty pool and answers nullptr.
      db.LevelTap.push_back(std::move(tap));
    }
  }
  db.ChallengeLevelTap = L.Series(j, "challenge");
  db.SeaLevelTap = L.Series(j, "sea");
  // Boards follow the path of LoadLevel, except that here the result of ReadBlockLevelJson decides
  // whether the board is kept.
  for (const auto& rel : L.List(j, "block")) {
    Json bj;
    if (!L.ReadFile(rel, bj)) {
      ++report.levelsLeftOut;
      continue;
    }
    auto b = std::make_shared<BlockLevel>();
    std::vector<std::string> errs;
    std::string name = bj.is_object() && bj.contains("name") && bj["name"].is_string()
                           ? bj["name"].get<std::string>()
                           : std::filesystem::path(rel).stem().string();
    if (!ReadBlockLevelJson(bj, *b, errs)) {
      for (const auto& e : errs) L.Error(rel + ": level \"" + name + "\": " + e);
      L.Error(rel + ": level \"" + name + "\" left out");
      ++report.levelsLeftOut;
      continue;
    }
    if (b->name.empty()) b->name = name;
    ++report.levelsLoaded;
    db.BlockLevelTap.push_back(b);
  }
  // Moving passes on the heap objects themselves, so the kind pointers inside the level records
  // stay valid.
  out = std::move(db);
  return true;
}

// The tutorials come second because their loader is given the database. Their file is optional,
// and their errors join the same report, so report.ok() covers both while `loaded` speaks for the
// database alone.
LevelDatabaseService::LevelDatabaseService(engine::Runtime& rt) {
  const std::string& content = rt.options().contentDir;
  loaded = LoadLevelDatabase(content + "/levels", database, report);
  std::vector<std::string> errors;
  if (std::filesystem::exists(content + "/levels/tutorials.json"))
    LoadTutorialDatabase(content + "/levels/tutorials.json", database, tutorials, errors);
  report.errors.insert(report.errors.end(), errors.begin(), errors.end());
  engine::Debug::Log("levels: " + std::to_string(report.levelsLoaded) + " loaded, " +
                     std::to_string(report.levelsLeftOut) + " left out");
}

}  // namespace game
