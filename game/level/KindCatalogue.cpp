/*
 * Builds the lists of car, obstacle and walker kinds, from JSON or from fixed values, and looks
 * kinds up by position, name or pointer. The three lists share one set of templates, whose
 * compile-time branches leave out the generator weight for walkers, which have no such field. Each
 * kind sits behind its own unique_ptr, so a pointer handed out survives growth of the list but not
 * replacement of the catalogue.
 */
#include "game/level/KindCatalogue.h"

#include "game/level/JsonFields.h"

namespace game {

using engine::Json;

namespace {

template <class T>
const T* At(const std::vector<std::unique_ptr<T>>& v, int i) {
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}
template <class T>
const T* Named(const std::vector<std::unique_ptr<T>>& v, const std::string& name) {
  for (const auto& k : v)
    if (k->name == name) return k.get();
  return nullptr;
}
template <class T>
int Index(const std::vector<std::unique_ptr<T>>& v, const T* k) {
  // Compares addresses, not names, so an equally named kind from another catalogue gives -1.
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == k) return static_cast<int>(i);
  return -1;
}

template <class T>
bool ReadKinds(const Json& j, const char* list, std::vector<std::unique_ptr<T>>& out, bool weighted,
               std::vector<std::string>& errors) {
  // A missing list counts as success and adds no kinds.
  if (!j.contains(list)) return true;
  if (!j[list].is_array()) {
    errors.push_back(std::string(list) + ": not a list");
    return false;
  }
  bool ok = true;
  int i = 0;
  for (const auto& kj : j[list]) {
    // The number advances for rejected entries too, so "obstacles[2]" is the third entry as
    // written in the list.
    std::string where = std::string(list) + "[" + std::to_string(i++) + "]";
    auto k = std::make_unique<T>();
    if (!kj.is_object() || !kj.contains("name") || !kj["name"].is_string()) {
      errors.push_back(where + ".name: missing");
      ok = false;
      continue;
    }
    k->name = kj["name"].get<std::string>();
    // A missing size gives a null value, which fails the array test below.
    const Json& size = kj.value("size", Json());
    int cells[2] = {0, 0};
    bool sized = size.is_array() && size.size() == 2;
    // Stops at the first bad cell count; [3, 0] is refused because 0 is below 1.
    for (size_t c = 0; sized && c < 2; ++c)
      sized = engine::FitNumber(size[c], cells[c], true) == engine::NumberFit::Fits && cells[c] >= 1;
    if (!sized) {
      errors.push_back(where + ".size: must be two whole numbers of cells, at least 1");
      ok = false;
      continue;
    }
    k->fieldElement.size = {cells[0], cells[1]};
    // OptionalField reports a bad field only by adding to errors, so growth past this count marks
    // the current entry as bad, whatever earlier entries added.
    size_t before = errors.size();
    std::string at = where + ".";
    k->shopIndex = OptionalField(kj, "shopIndex", 0, errors, at);
    k->fieldElement.texture = OptionalField(kj, "texture", std::string(), errors, at);
    k->fieldElement.horizontalOffset = OptionalField(kj, "horizontalOffset", 0.0f, errors, at);
    k->fieldElement.verticalOffset = OptionalField(kj, "verticalOffset", 0.0f, errors, at);
    if constexpr (!std::is_same_v<T, Movement>) {
      if (weighted) k->generatorPR = OptionalField(kj, "generatorPR", 0.0f, errors, at);
    }
    if (errors.size() != before) {
      ok = false;
      continue;
    }
    // Looks among accepted entries only: the first valid use of a name wins, and a rejected entry
    // leaves its name free for a later one.
    if (Named(out, k->name)) {
      errors.push_back(where + ".name: \"" + k->name + "\" is used twice");
      ok = false;
      continue;
    }
    out.push_back(std::move(k));
  }
  return ok;
}

template <class T>
Json WriteKinds(const std::vector<std::unique_ptr<T>>& v) {
  Json a = Json::array();
  for (const auto& k : v) {
    Json o{{"name", k->name}, {"shopIndex", k->shopIndex}, {"size", {k->fieldElement.size.x, k->fieldElement.size.y}}};
    if (!k->fieldElement.texture.empty()) o["texture"] = k->fieldElement.texture;
    if constexpr (!std::is_same_v<T, Movement>) o["generatorPR"] = k->generatorPR;
    a.push_back(o);
  }
  return a;
}

template <class T>
void Add(std::vector<std::unique_ptr<T>>& v, const char* name, int shop, int w, int d, float pr) {
  auto k = std::make_unique<T>();
  k->name = name;
  k->shopIndex = shop;
  k->fieldElement.size = {w, d};
  // For walkers the weight passed in is ignored.
  if constexpr (!std::is_same_v<T, Movement>) k->generatorPR = pr;
  v.push_back(std::move(k));
}

}  // namespace

const MovableObject* KindCatalogue::Movable(int i) const { return At(movableObjects, i); }
const Obstacle* KindCatalogue::GetObstacle(int i) const { return At(obstacles, i); }
const Movement* KindCatalogue::GetMovement(int i) const { return At(movements, i); }
const MovableObject* KindCatalogue::Movable(const std::string& n) const { return Named(movableObjects, n); }
const Obstacle* KindCatalogue::GetObstacle(const std::string& n) const { return Named(obstacles, n); }
const Movement* KindCatalogue::GetMovement(const std::string& n) const { return Named(movements, n); }
int KindCatalogue::IndexOf(const MovableObject* k) const { return Index(movableObjects, k); }
int KindCatalogue::IndexOf(const Obstacle* k) const { return Index(obstacles, k); }
int KindCatalogue::IndexOf(const Movement* k) const { return Index(movements, k); }

// The entries stand in the order of the MovableElement and ObstacleElement values, so such a value
// works as an index here. The weights add up to 1 (0.9 for cars, 0.1 for obstacles), which fills
// the generator's 1000 slots exactly; raising one means lowering another.
KindCatalogue KindCatalogue::Standard() {
  KindCatalogue c;
  Add(c.movableObjects, "Movable3x5", 0, 3, 5, 0.4f);
  Add(c.movableObjects, "Movable3x6", 1, 3, 6, 0.35f);
  Add(c.movableObjects, "Movable3x9", 2, 3, 9, 0.15f);
  Add(c.obstacles, "Bollard3x1", 0, 3, 1, 0.02f);
  Add(c.obstacles, "ConcreteFence3x1", 1, 3, 1, 0.02f);
  Add(c.obstacles, "FireHydrant1x1", 2, 1, 1, 0.02f);
  Add(c.obstacles, "MailBox2x2", 3, 2, 2, 0.01f);
  Add(c.obstacles, "RoadCone2x2", 4, 2, 2, 0.02f);
  Add(c.obstacles, "TrashBin2x2", 5, 2, 2, 0.01f);
  Add(c.movements, "Walker1x1", 0, 1, 1, 0);
  return c;
}

bool KindCatalogue::FromJson(const Json& j, KindCatalogue& out, std::vector<std::string>& errors) {
  KindCatalogue c;
  bool ok = ReadKinds(j, "movableObjects", c.movableObjects, true, errors);
  // The read stands left of the && so that it runs even after an earlier list failed, and its
  // errors are collected too.
  ok = ReadKinds(j, "obstacles", c.obstacles, true, errors) && ok;
  ok = ReadKinds(j, "movements", c.movements, false, errors) && ok;
  // The result is handed over even on failure, holding the entries that passed. Kinds previously
  // in out are destroyed, so pointers to them must not be used afterwards.
  out = std::move(c);
  return ok;
}

Json KindCatalogue::ToJson() const {
  return Json{{"movableObjects", WriteKinds(movableObjects)},
              {"obstacles", WriteKinds(obstacles)},
              {"movements", WriteKinds(movements)}};
}

}  // namespace game
