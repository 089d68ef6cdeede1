/*
 * Reads the skin catalogue from JSON and answers which car and environment skins are in use. Load
 * checks products one at a time, drops bad ones with a logged message, and replaces the caller's
 * catalogue only at the end. LevelContext then resolves the current skins from shared static
 * providers, falling back to the catalogue's default ids.
 */
#include "game/level/SkinCatalogue.h"

#include <fstream>
#include <set>

#include "engine/core/Archive.h"
#include "engine/core/Log.h"
#include "game/level/JsonFields.h"

namespace game {

using engine::Json;

const SkinCatalogue* LevelContext::catalogue = nullptr;
std::function<LevelType()> LevelContext::levelType;
std::function<const StoreProduct*()> LevelContext::selectedCarSkin;
std::function<const StoreProduct*()> LevelContext::selectedEnvironmentSkin;

// The pointer leads into the products vector, so it is good only until that vector is changed or
// the catalogue replaced.
const StoreProduct* SkinCatalogue::Find(int id) const {
  for (const auto& p : products)
    if (p.id == id) return &p;
  return nullptr;
}

std::vector<const StoreProduct*> SkinCatalogue::OfType(ProductType type) const {
  std::vector<const StoreProduct*> out;
  for (const auto& p : products)
    if (p.type == type) out.push_back(&p);
  return out;
}

namespace {

// Reads an optional list of texts. A missing field is no error and leaves out as it was; a wrong
// type sets why and returns false.
bool ReadStrings(const Json& j, const char* field, std::vector<std::string>& out, std::string& why) {
  if (!j.contains(field)) return true;
  const Json& a = j[field];
  if (!a.is_array()) {
    why = std::string(field) + ": not a list";
    return false;
  }
  out.clear();
  for (const auto& s : a) {
    if (!s.is_string()) {
      why = std::string(field) + ": not a list of texts";
      return false;
    }
    out.push_back(s.get<std::string>());
  }
  return true;
}

// Fills p field by field and stops at the first problem, with its reason in why. Each failing
// return uses the comma operator to set why and yield false in one expression.
bool ReadProduct(const Json& j, StoreProduct& p, std::string& why) {
  if (!j.is_object()) return (why = "not an object", false);
  if (!j.contains("id") || !j["id"].is_number_integer()) return (why = "id: missing or not an integer", false);
  p.id = j["id"].get<int>();
  std::vector<std::string> errs;
  std::string type = OptionalField(j, "type", std::string(), errs);
  if (type == "CharacterSkin")
    p.type = ProductType::CharacterSkin;
  else if (type == "EnvironmentSkin")
    p.type = ProductType::EnvironmentSkin;
  else
    return (why = "type: must be \"CharacterSkin\" or \"EnvironmentSkin\"", false);
  if (j.contains("name") && !j["name"].is_string()) return (why = "name: not a text", false);
  p.name = OptionalField(j, "name", std::string(), errs);
  // The type test stands before get, which would throw on a text; the order of the two conditions
  // matters.
  if (j.contains("price") && (!j["price"].is_number_integer() || j["price"].get<int>() < 0))
    return (why = "price: not a whole number of coins", false);
  p.price = OptionalField(j, "price", 0, errs);
  if (j.contains("unlockedByDefault") && !j["unlockedByDefault"].is_boolean())
    return (why = "unlockedByDefault: not true or false", false);
  p.unlockedByDefault = OptionalField(j, "unlockedByDefault", false, errs);
  p.icon = OptionalField(j, "icon", std::string(), errs);
  p.environmentTemplate = OptionalField(j, "environmentTemplate", std::string(), errs);
  // The OptionalField calls above share errs, so their problems are checked once here and only the
  // first is reported.
  if (!errs.empty()) return (why = errs.front(), false);
  if (!ReadStrings(j, "carTemplates", p.carTemplates, why)) return false;
  if (!ReadStrings(j, "obstacleTemplates", p.obstacleTemplates, why)) return false;
  if (!ReadStrings(j, "movementTemplates", p.movementTemplates, why)) return false;
  // What a product must carry depends on its type: a car skin needs at least one car template, an
  // environment skin its environment template.
  if (p.type == ProductType::CharacterSkin && p.carTemplates.empty()) return (why = "carTemplates: empty", false);
  if (p.type == ProductType::EnvironmentSkin && p.environmentTemplate.empty())
    return (why = "environmentTemplate: missing", false);
  return true;
}

}  // namespace

// Returns false only when the file cannot be read, is not a JSON object or has no product list;
// out is then untouched. Later problems are logged and added to errors, yet the result is still
// true, so callers who care must look at errors.
bool SkinCatalogue::Load(const std::string& path, SkinCatalogue& out, std::vector<std::string>* errors) {
  auto fail = [&](const std::string& msg) {
    std::string line = path + ": " + msg;
    engine::Debug::LogError(line);
    if (errors) errors->push_back(line);
  };
  std::ifstream in(path);
  if (!in) {
    fail("cannot be read");
    return false;
  }
  // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    fail("not a JSON object");
    return false;
  }
  SkinCatalogue cat;
  if (!j.contains("products") || !j["products"].is_array()) {
    fail("products: missing or not a list");
    return false;
  }
  std::set<int> ids;
  int index = 0;
  for (const auto& pj : j["products"]) {
    StoreProduct p;
    std::string why;
    // The number advances for rejected products too, so it is the zero-based position in the
    // file's list.
    std::string where = "product " + std::to_string(index++);
    if (!ReadProduct(pj, p, why)) {
      fail(where + ": " + why + "; product left out");
      continue;
    }
    // The first product with an id wins. Ids are recorded only after ReadProduct succeeds, so a
    // rejected product does not block a later one with the same id.
    if (!ids.insert(p.id).second) {
      fail(where + ": id " + std::to_string(p.id) + " is used twice; product left out");
      continue;
    }
    cat.products.push_back(std::move(p));
  }
  std::string why;
  if (!ReadStrings(j, "initialCarKinds", cat.initialCarKinds, why)) fail(why);
  std::vector<std::string> errs;
  cat.defaultCarSkinId = OptionalField(j, "defaultCarSkinId", cat.defaultCarSkinId, errs);
  cat.defaultEnvironmentSkinId = OptionalField(j, "defaultEnvironmentSkinId", cat.defaultEnvironmentSkinId, errs);
  for (const auto& e : errs) fail(e);
  // Checks that an id exists with the right type. It runs after the product loop because a needed
  // product may itself have been left out.
  auto expect = [&](int id, ProductType type, const char* what) {
    const StoreProduct* p = cat.Find(id);
    if (!p || p->type != type) fail(std::string("product ") + std::to_string(id) + " must be " + what);
  };
  expect(cat.defaultCarSkinId, ProductType::CharacterSkin, "a car skin (defaultCarSkinId)");
  expect(cat.defaultEnvironmentSkinId, ProductType::EnvironmentSkin, "an environment skin (defaultEnvironmentSkinId)");
  expect(10, ProductType::EnvironmentSkin, "the parking-lot environment skin");
  expect(11, ProductType::EnvironmentSkin, "the sea environment skin");
  // CarSkin looks up id 20 directly for the sea series, so the catalogue has to contain it.
  expect(20, ProductType::CharacterSkin, "the boat car skin");
  if (cat.initialCarKinds.size() < 2) fail("initialCarKinds: needs at least two entries (entry 1 is the short car)");
  out = std::move(cat);
  return true;
}

LevelType LevelContext::CurrentType() { return levelType ? levelType() : LevelType::main; }

// The sea series overrides the player's selection, so it is tested before the provider. The result
// can be null: without a catalogue, when an id is not found, or when the provider returns null.
const StoreProduct* LevelContext::CarSkin() {
  if (!catalogue) return nullptr;
  if (CurrentType() == LevelType::sea) return catalogue->Find(20);
  if (selectedCarSkin) return selectedCarSkin();
  return catalogue->Find(catalogue->defaultCarSkinId);
}

// Unlike CarSkin, this asks the provider first, so a selection works even without a catalogue, and
// the sea series gets no special case.
const StoreProduct* LevelContext::EnvironmentSkin() {
  if (selectedEnvironmentSkin) return selectedEnvironmentSkin();
  return catalogue ? catalogue->Find(catalogue->defaultEnvironmentSkinId) : nullptr;
}

}  // namespace game
