/*
 * Converts levels and block boards to and from JSON and checks that a level's layout fits its lot.
 * LoadLevelFile runs the stages in order: parse the text, read the fields, validate the layout,
 * then hand over the result. Each reader fills a local object and moves it to the caller only if
 * no field failed, so a bad file leaves the caller's object as it was. Field errors are gathered
 * through one Reader, so a single pass can report several of them.
 */
#include "game/level/LevelFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonNumber.h"

namespace game {

using engine::Json;
using engine::Vector2;
using engine::Vector3;

namespace {

// A number a float holds: finite, and not so large that narrowing it would make it infinite
// (1e39 is a finite double, but written back it would be null and the file would no longer read).
bool ReadFloat(const Json& j, float& v) { return engine::FitNumber(j, v) == engine::NumberFit::Fits; }
// The size is tested before the elements are read. When the second number fails, the first may
// already be stored in v; callers record an error, which discards the whole level.
bool ReadVec2(const Json& j, Vector2& v) {
  return j.is_array() && j.size() == 2 && ReadFloat(j[0], v.x) && ReadFloat(j[1], v.y);
}
bool ReadVec3(const Json& j, Vector3& v) {
  return j.is_array() && j.size() == 3 && ReadFloat(j[0], v.x) && ReadFloat(j[1], v.y) && ReadFloat(j[2], v.z);
}
Json Vec(Vector2 v) { return Json::array({v.x, v.y}); }
Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

/// Small helper that reads optional fields and records "field: message" errors.
struct Reader {
  const Json& j;
  std::vector<std::string>& errors;
  std::string prefix;
  // Goes from true to false on the first failure and is not set back; the readers test it once at
  // the end.
  bool ok = true;

  // Returns nothing, so the void readers can report and leave with one "return Fail(...)". A line
  // reads like "size: must be two numbers".
  void Fail(const std::string& field, const std::string& msg) {
    errors.push_back(prefix + field + ": " + msg);
    ok = false;
  }
  // Parses into a local first, so a rejected number doesn't overwrite the default. With min 0 and
  // minExclusive set, 0 is refused with "must be above 0"; without the flag 0 would pass.
  void Float(const char* f, float& v, float min, bool minExclusive) {
    if (!j.contains(f)) return;
    float x = 0;
    engine::NumberFit fit = engine::FitNumber(j[f], x);
    if (fit != engine::NumberFit::Fits) return Fail(f, engine::NumberFitText(fit));
    if (minExclusive ? x <= min : x < min)
      return Fail(f, "must be " + std::string(minExclusive ? "above " : "at least ") + Num(min));
    v = x;
  }
  // Separates a number too large for an int from one that isn't whole, so the message tells which
  // it is.
  void Int(const char* f, int& v, int min) {
    if (!j.contains(f)) return;
    int x = 0;
    engine::NumberFit fit = engine::FitNumber(j[f], x, true);
    if (fit != engine::NumberFit::Fits)
      return Fail(f, fit == engine::NumberFit::OutOfRange ? "out of range" : "not a whole number");
    if (x < min) return Fail(f, "must be at least " + std::to_string(min));
    v = x;
  }
  void V3(const char* f, Vector3& v) {
    if (!j.contains(f)) return;
    if (!ReadVec3(j[f], v)) Fail(f, "must be three numbers");
  }
  void Text(const char* f, std::string& v) {
    if (!j.contains(f)) return;
    if (!j[f].is_string()) return Fail(f, "not a text");
    v = j[f].get<std::string>();
  }
  // An absent field keeps the current list, while "[]" replaces it with an empty one. Rows are
  // collected in a local list, so one bad row leaves the target unchanged.
  void Props(const char* f, std::shared_ptr<PropTapList>& list) {
    if (!j.contains(f)) return;
    const Json& a = j[f];
    if (!a.is_array()) return Fail(f, "not a list of amount tables");
    PropTapList out;
    for (size_t i = 0; i < a.size(); ++i) {
      const Json& e = a[i];
      bool good = e.is_array() && e.size() == 6;
      int n[6] = {};
      // The flag is tested before each access, so a row that isn't a six-element array is not
      // indexed, and the first bad number ends the loop.
      for (size_t k = 0; good && k < 6; ++k) good = engine::FitNumber(e[k], n[k], true) == engine::NumberFit::Fits;
      if (!good) return Fail(std::string(f) + "[" + std::to_string(i) + "]", "must be six whole numbers");
      out.emplace_back(n[0], n[1], n[2], n[3], n[4], n[5]);
    }
    list = std::make_shared<PropTapList>(std::move(out));
  }
  // Stream formatting gives "0" where std::to_string would give "0.000000".
  static std::string Num(float x) {
    std::ostringstream s;
    s << x;
    return s.str();
  }
};

// A null list is written as "[]" and therefore reads back as an empty list, not as null. The six
// numbers must stay in the order in which Props passes them to the PropTap constructor.
Json WriteProps(const std::shared_ptr<PropTapList>& list) {
  Json a = Json::array();
  if (list)
    for (const auto& t : *list) a.push_back({t.over80, t.over60, t.over50, t.over40, t.over30, t.overOther});
  return a;
}

// A kind may be given by name or by integer index; the callers' generic lambdas choose the
// matching catalogue overload. A value of another type, such as null, leaves kind empty and is
// reported like an unknown name.
template <class Kind, class Lookup>
const Kind* ReadKind(const Json& e, Lookup lookup, const std::string& field, Reader& r) {
  if (!e.contains("element")) {
    r.Fail(field + ".element", "missing");
    return nullptr;
  }
  const Json& k = e["element"];
  const Kind* kind = nullptr;
  if (k.is_string())
    kind = lookup(k.get<std::string>());
  else if (k.is_number_integer())
    kind = lookup(k.get<int>());
  if (!kind) r.Fail(field + ".element", "kind " + k.dump() + " is not in the catalogue");
  return kind;
}

// Reads cars and obstacles alike. After a bad field it carries on with the rest, so the errors of
// several entries come out together, each with its place, as in "obstacles[2].angle". Faulty
// entries may be added to the list, but the failure flag keeps them from reaching the caller.
template <class Data, class Kind, class Lookup>
void ReadPlaced(const Json& j, const char* list, std::vector<Data>& out, Lookup lookup, Reader& r) {
  if (!j.contains(list)) return;
  if (!j[list].is_array()) return r.Fail(list, "not a list");
  for (size_t i = 0; i < j[list].size(); ++i) {
    const Json& e = j[list][i];
    std::string field = std::string(list) + "[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      r.Fail(field, "not an object");
      continue;
    }
    Data d;
    d.element = ReadKind<Kind>(e, lookup, field, r);
    if (!e.contains("position") || !ReadVec2(e["position"], d.position))
      r.Fail(field + ".position", "must be two numbers");
    if (e.contains("angle")) {
      if (!e["angle"].is_number_integer())
        r.Fail(field + ".angle", "not a whole number of degrees");
      else
        d.angle = e["angle"].get<int>();
    }
    // Also runs when the angle was absent; the default 0 passes.
    if (!IsGridAngle(d.angle))
      r.Fail(field + ".angle", std::to_string(d.angle) + " is not 0, 90, 180 or 270 (or a negative of them)");
    if (e.contains("isDefault")) {
      if (!e["isDefault"].is_boolean())
        r.Fail(field + ".isDefault", "not true or false");
      else
        d.isDefault = e["isDefault"].get<bool>();
    }
    out.push_back(d);
  }
}

// Kinds go out by name rather than index, so reordering the catalogue doesn't change what a saved
// file means. An entry without a kind is written as null, which ReadKind refuses on the way back.
template <class Data>
Json WritePlaced(const std::vector<Data>& list) {
  Json a = Json::array();
  for (const auto& d : list) {
    Json o{{"element", d.element ? Json(d.element->name) : Json()}, {"position", Vec(d.position)}, {"angle", d.angle}};
    // Written only when true, since the reader takes an absent flag as false.
    if (d.isDefault) o["isDefault"] = true;
    a.push_back(o);
  }
  return a;
}

}  // namespace

// Reads every field before deciding. The size is required, while scales, limits, camera and prop
// lists fall back to the defaults of a new Level. Whether things overlap or leave the lot is not
// checked here but in ValidateLevelLayout.
bool ReadLevelJson(const Json& j, const KindCatalogue& kinds, Level& out, std::vector<std::string>& errors) {
  if (!j.is_object()) {
    errors.push_back("level: not a JSON object");
    return false;
  }
  Reader r{j, errors, ""};
  Level level;
  r.Text("name", level.name);
  if (!j.contains("size") || !ReadVec2(j["size"], level.size))
    r.Fail("size", "must be two numbers");
  else if (level.size.x < 1 || level.size.y < 1)
    r.Fail("size", "the lot must be at least one cell wide and deep");
  // Scales and the time limit must be above zero; the step limit below must be at least 1.
  r.Float("movableScale", level.movableScale, 0, true);
  r.Float("obstacleScale", level.obstacleScale, 0, true);
  r.Float("movementScale", level.movementScale, 0, true);
  r.Float("maxTimeCountDown", level.maxTimeCountDown, 0, true);
  r.Int("maxStepRemain", level.maxStepRemain, 1);
  r.V3("camarePos", level.camarePos);
  r.V3("camareAngle", level.camareAngle);
  r.Text("sprite", level.sprite);
  r.Props("tapsPropGroup", level.tapsPropGroup);
  r.Props("movePropGroup", level.movePropGroup);
  r.Props("timePropGroup", level.timePropGroup);
  r.Props("reducePropGroup", level.reducePropGroup);
  r.Props("hyalinePropGroup", level.hyalinePropGroup);
  ReadPlaced<MovableObjectData, MovableObject>(
      j, "movableObjects", level.movableObjects, [&](auto key) { return kinds.Movable(key); }, r);
  ReadPlaced<ObstacleData, Obstacle>(
      j, "obstacles", level.obstacles, [&](auto key) { return kinds.GetObstacle(key); }, r);
  if (j.contains("movements")) {
    if (!j["movements"].is_array()) r.Fail("movements", "not a list");
    // The array test is repeated in the loop condition because the failure above doesn't leave the
    // function; without it, a JSON object in this field would be indexed by number.
    for (size_t i = 0; j["movements"].is_array() && i < j["movements"].size(); ++i) {
      const Json& e = j["movements"][i];
      std::string field = "movements[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        r.Fail(field, "not an object");
        continue;
      }
      MovementData d;
      d.element = ReadKind<Movement>(
          e, [&](auto key) { return kinds.GetMovement(key); }, field, r);
      // An absent field yields null and so takes the error branch. The call may return a
      // temporary, and binding it to a const reference keeps it alive to the end of the loop body.
      // value() throws on anything but an object, so the check above must come first.
      const Json& p = e.value("positions", Json());
      if (!p.is_array()) {
        r.Fail(field + ".positions", "must be a list of points");
      } else {
        for (size_t k = 0; k < p.size(); ++k) {
          Vector2 v;
          if (!ReadVec2(p[k], v)) {
            r.Fail(field + ".positions[" + std::to_string(k) + "]", "must be two numbers");
            // Stops at the first bad point of this walker; the next walker is still read.
            break;
          }
          d.positions.push_back(v);
        }
      }
      if (e.contains("isDefault")) {
        if (!e["isDefault"].is_boolean())
          r.Fail(field + ".isDefault", "not true or false");
        else
          d.isDefault = e["isDefault"].get<bool>();
      }
      level.movements.push_back(std::move(d));
    }
  }
  // The caller's level is replaced as a whole or not at all.
  if (!r.ok) return false;
  out = std::move(level);
  return true;
}

// Writes the fields ReadLevelJson reads, under the same names; a field added to one must be added
// to the other or it is lost on a round trip. Fields that still hold their defaults are written
// too, so later changes to the defaults don't alter saved levels.
Json WriteLevelJson(const Level& level) {
  Json j;
  j["name"] = level.name;
  j["size"] = Vec(level.size);
  j["maxStepRemain"] = level.maxStepRemain;
  j["maxTimeCountDown"] = level.maxTimeCountDown;
  j["movableScale"] = level.movableScale;
  j["obstacleScale"] = level.obstacleScale;
  j["movementScale"] = level.movementScale;
  j["camarePos"] = Vec(level.camarePos);
  j["camareAngle"] = Vec(level.camareAngle);
  // Leaving out an empty sprite reads back the same, because the field is optional.
  if (!level.sprite.empty()) j["sprite"] = level.sprite;
  j["movableObjects"] = WritePlaced(level.movableObjects);
  j["obstacles"] = WritePlaced(level.obstacles);
  Json walkers = Json::array();
  for (const auto& m : level.movements) {
    Json pts = Json::array();
    for (auto p : m.positions) pts.push_back(Vec(p));
    Json o{{"element", m.element ? Json(m.element->name) : Json()}, {"positions", pts}};
    if (m.isDefault) o["isDefault"] = true;
    walkers.push_back(o);
  }
  j["movements"] = walkers;
  j["tapsPropGroup"] = WriteProps(level.tapsPropGroup);
  j["movePropGroup"] = WriteProps(level.movePropGroup);
  j["timePropGroup"] = WriteProps(level.timePropGroup);
  j["reducePropGroup"] = WriteProps(level.reducePropGroup);
  j["hyalinePropGroup"] = WriteProps(level.hyalinePropGroup);
  return j;
}

// Follows the same pattern as ReadLevelJson, but both the board size and the time are required.
bool ReadBlockLevelJson(const Json& j, BlockLevel& out, std::vector<std::string>& errors) {
  if (!j.is_object()) {
    errors.push_back("level: not a JSON object");
    return false;
  }
  Reader r{j, errors, ""};
  BlockLevel b;
  r.Text("name", b.name);
  const Json& s = j.value("levelSize", Json());
  if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer()) {
    r.Fail("levelSize", "must be two whole numbers (columns, rows)");
  } else {
    b.levelSize = {s[0].get<int>(), s[1].get<int>()};
    // The cell count must divide by 4 and not exceed 120: 10 x 12 = 120 passes, 7 x 6 = 42 leaves
    // a remainder of 2 and fails, and 11 x 12 = 132 is too large.
    long cells = long(b.levelSize.x) * long(b.levelSize.y);
    if (b.levelSize.x < 1 || b.levelSize.y < 1)
      r.Fail("levelSize", "columns and rows must be at least 1");
    else if (cells % 4 != 0 || cells > 120)
      r.Fail("levelSize", std::to_string(b.levelSize.x) + " x " + std::to_string(b.levelSize.y) + " = " +
                              std::to_string(cells) + " cells; the count must be a multiple of 4 and at most 120");
  }
  // Reader::Int accepts an absent field silently, so the requirement needs its own test.
  if (!j.contains("levelTime")) r.Fail("levelTime", "missing");
  r.Int("levelTime", b.levelTime, 1);
  r.V3("camarePos", b.camarePos);
  r.V3("camareAngle", b.camareAngle);
  r.Props("tipPropGroup", b.tipPropGroup);
  r.Props("freshPropGroup", b.freshPropGroup);
  r.Props("timeAddPropGroup", b.timeAddPropGroup);
  r.Props("risePropGroup", b.risePropGroup);
  if (!r.ok) return false;
  out = std::move(b);
  return true;
}

Json WriteBlockLevelJson(const BlockLevel& b) {
  // In this initializer a braced list becomes an object only if every element is a pair starting
  // with a string. The two integers of levelSize therefore become an array, which is the form the
  // reader expects.
  return Json{{"name", b.name},
              {"levelSize", {b.levelSize.x, b.levelSize.y}},
              {"levelTime", b.levelTime},
              {"camarePos", Vec(b.camarePos)},
              {"camareAngle", Vec(b.camareAngle)},
              {"tipPropGroup", WriteProps(b.tipPropGroup)},
              {"freshPropGroup", WriteProps(b.freshPropGroup)},
              {"timeAddPropGroup", WriteProps(b.timeAddPropGroup)},
              {"risePropGroup", WriteProps(b.risePropGroup)}};
}

// A record without a kind counts as 0 by 0. The lot depth is passed through to RecordFootprint
// together with isDefault, which tells whether the position is a grid corner or a world point.
GridRect Footprint(const MovableObjectData& d, float lotDepth) {
  return RecordFootprint(d.position, d.angle, d.isDefault, d.element ? d.element->Size() : Vector2(0, 0), lotDepth);
}
GridRect Footprint(const ObstacleData& d, float lotDepth) {
  return RecordFootprint(d.position, d.angle, d.isDefault, d.element ? d.element->Size() : Vector2(0, 0), lotDepth);
}

// Adds to the caller's error list and compares its length before and after, so errors already in
// the list don't make a sound layout fail.
bool ValidateLevelLayout(const Level& level, std::vector<std::string>& errors) {
  size_t before = errors.size();
  float w = level.size.x, h = level.size.y;
  struct Item {
    std::string field;
    GridRect rect;
  };
  // Cars come first, then obstacles; entries without a kind take no part in the checks. The field
  // text keeps the index from the level's own list, so messages still point to the right entry
  // when some are skipped.
  std::vector<Item> items;
  auto describe = [](const GridRect& g) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "cells x %g..%g, y %g..%g", g.x0, g.x1, g.y0, g.y1);
    return std::string(buf);
  };
  for (size_t i = 0; i < level.movableObjects.size(); ++i)
    if (level.movableObjects[i].element)
      items.push_back({"movableObjects[" + std::to_string(i) + "]", Footprint(level.movableObjects[i], h)});
  for (size_t i = 0; i < level.obstacles.size(); ++i)
    if (level.obstacles[i].element)
      items.push_back({"obstacles[" + std::to_string(i) + "]", Footprint(level.obstacles[i], h)});
  for (const auto& it : items)
    if (!it.rect.Inside(w, h)) errors.push_back(it.field + ": covers " + describe(it.rect) + ", outside the lot");
  // Starting b after a compares each pair once and skips an item against itself. The later item
  // gets the error, so a clash between a car and an obstacle is reported on the obstacle.
  for (size_t a = 0; a < items.size(); ++a)
    for (size_t b = a + 1; b < items.size(); ++b)
      if (items[a].rect.Overlaps(items[b].rect))
        errors.push_back(items[b].field + ": overlaps " + items[a].field + " (" + describe(items[b].rect) + ")");
  for (size_t i = 0; i < level.movements.size(); ++i) {
    const auto& m = level.movements[i];
    std::string field = "movements[" + std::to_string(i) + "].positions";
    // Applies to world-point paths as well, since this test comes before the isDefault check.
    if (m.positions.size() < 2) {
      errors.push_back(field + ": a walker path needs at least two points, found " +
                       std::to_string(m.positions.size()));
      continue;
    }
    // A walker without a kind is checked as one cell by one cell.
    Vector2 fp = m.element ? m.element->Size() : Vector2(1, 1);
    for (size_t k = 0; k < m.positions.size(); ++k) {
      Vector2 p = m.positions[k];
      if (m.isDefault) continue;  // world points: not checked against the grid
      // A point is the low corner of the walker's footprint. On a lot 15 wide, a walker 1 wide may
      // stand at x from 0 to 14, while 14.5 would reach 15.5 and fails. The 0.001 margin absorbs
      // rounding. Walkers are not tested against cars or obstacles.
      if (p.x < -1e-3f || p.y < -1e-3f || p.x + fp.x > w + 1e-3f || p.y + fp.y > h + 1e-3f)
        errors.push_back(field + "[" + std::to_string(k) + "]: point outside the lot");
    }
  }
  return errors.size() == before;
}

// Each stage relies on the one before it, and out changes only after the last has passed. The
// error lines don't contain the path, so a caller that loads several files has to add it.
bool LoadLevelFile(const std::string& path, const KindCatalogue& kinds, Level& out, std::vector<std::string>& errors) {
  Json j;
  std::string why;
  if (!ReadJsonFile(path, j, why)) {
    errors.push_back(why);
    return false;
  }
  Level level;
  if (!ReadLevelJson(j, kinds, level, errors)) return false;
  if (!ValidateLevelLayout(level, errors)) return false;
  // A level without a name takes the file's name without its extension: "main-1-3.json" gives
  // "main-1-3".
  if (level.name.empty()) level.name = std::filesystem::path(path).stem().string();
  out = std::move(level);
  return true;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The false argument turns parse exceptions off, so bad text, including an empty file, gives a
  // discarded value that is tested below. On that failure out has already been overwritten and
  // must not be used.
  out = Json::parse(ss.str(), nullptr, false);
  if (out.is_discarded()) {
    error = "does not parse as JSON";
    return false;
  }
  return true;
}

// Writes to a temporary file and then renames it over the target, so a failed write leaves the
// previous file intact.
bool WriteJsonFile(const std::string& path, const Json& j, std::string& error) {
  std::filesystem::path p(path);
  std::error_code ec;
  // The error code is not examined here; if the folder couldn't be made, opening the temporary
  // file fails and is reported there.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Kept beside the target so that the rename stays within one file system.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot be written";
      return false;
    }
    out << j.dump(1) << "\n";
    // Output is buffered, so a full disk may show only on the flush; testing the stream afterwards
    // catches it before the old file is replaced.
    out.flush();
    if (!out) {
      error = "write failed";
      return false;
    }
  }
  // The block above has closed the stream by now, which matters on Windows, where an open file
  // generally can't be renamed.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace the file: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace game
