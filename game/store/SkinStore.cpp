/*
 * Answers which skin is selected and which are owned by reading PlayerPrefs on each call and
 * resolving ids through the catalogue, so neither answer is cached in a member. Both constructors
 * end in Install, which points the static hooks of LevelContext at this object, and the destructor
 * takes them down again. Unlock has to come before Select for a product that is not free, because
 * Select refuses what IsUnlocked denies. Select stores the choice before it runs the handlers, so
 * a handler that asks SelectedProduct gets the new product.
 */
#include "game/store/SkinStore.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {

constexpr const char* kUnlockedKey = "store.unlocked";

// Parses a comma-separated id list. "3,7x,,12" gives 3 and 12: stoi reads one of the two
// characters of "7x", and it throws on the empty entry.
std::vector<int> ReadIds(const std::string& text) {
  std::vector<int> ids;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    try {
      size_t used = 0;
      int id = std::stoi(item, &used);
      if (used == item.size()) ids.push_back(id);
    } catch (const std::exception&) {
      // A hand-edited entry that is not a number is skipped.
    }
  }
  return ids;
}

SkinStore* installed = nullptr;

}  // namespace

SkinStore::SkinStore(engine::Runtime& rt) {
  std::string path = rt.options().contentDir + "/store/skins.json";
  std::vector<std::string> errors;
  if (!SkinCatalogue::Load(path, catalogue_, &errors)) {
    engine::Debug::LogError("skin store: " + path + ": no usable catalogue; the store is empty");
    catalogue_ = SkinCatalogue();
  }
  Install();
}

SkinStore::SkinStore(engine::Runtime&, SkinCatalogue catalogue) : catalogue_(std::move(catalogue)) { Install(); }

SkinStore::~SkinStore() {
  // The hooks capture this, so they must go before the object does. If a later store has installed
  // itself, the hooks are that store's and stay.
  if (installed == this) {
    installed = nullptr;
    LevelContext::catalogue = nullptr;
    LevelContext::selectedCarSkin = nullptr;
    LevelContext::selectedEnvironmentSkin = nullptr;
  }
}

// The level lookups read the skins of this store until the game installs its own providers.
void SkinStore::Install() {
  installed = this;
  LevelContext::catalogue = &catalogue_;
  LevelContext::selectedCarSkin = [this] { return SelectedProduct(ProductType::CharacterSkin); };
  LevelContext::selectedEnvironmentSkin = [this] { return SelectedProduct(ProductType::EnvironmentSkin); };
}

// The key holds the numeric value of the enum, so renumbering ProductType would attach saved
// selections to another kind.
std::string SkinStore::SelectedKey(ProductType type) {
  return "store.selected." + std::to_string(static_cast<int>(type));
}

const StoreProduct* SkinStore::SelectedProduct(ProductType type) const {
  const std::string key = SelectedKey(type);
  if (PlayerPrefs::HasKey(key)) {
    const StoreProduct* p = catalogue_.Find(PlayerPrefs::GetInt(key));
    // A saved id may be gone from the catalogue or belong to another type; then the defaults below
    // apply.
    if (p && p->type == type) return p;
  }
  int fallback = type == ProductType::CharacterSkin ? catalogue_.defaultCarSkinId : catalogue_.defaultEnvironmentSkinId;
  const StoreProduct* p = catalogue_.Find(fallback);
  if (p && p->type == type) return p;
  std::vector<const StoreProduct*> all = catalogue_.OfType(type);
  return all.empty() ? nullptr : all.front();
}

bool SkinStore::IsUnlocked(int id) const {
  const StoreProduct* p = catalogue_.Find(id);
  if (!p) return false;
  if (p->unlockedByDefault || p->price == 0) return true;
  for (int owned : ReadIds(PlayerPrefs::GetString(kUnlockedKey)))
    if (owned == id) return true;
  return false;
}

bool SkinStore::Unlock(int id) {
  if (!catalogue_.Find(id)) return false;
  // An owned id is not appended again, which keeps the list free of duplicates: "3" becomes "3,7"
  // once.
  if (IsUnlocked(id)) return true;
  std::string list = PlayerPrefs::GetString(kUnlockedKey);
  PlayerPrefs::SetString(kUnlockedKey, list.empty() ? std::to_string(id) : list + "," + std::to_string(id));
  return true;
}

bool SkinStore::Select(int id) {
  const StoreProduct* p = catalogue_.Find(id);
  if (!p || !IsUnlocked(id)) return false;
  PlayerPrefs::SetInt(SelectedKey(p->type), id);
  // Handlers may subscribe or unsubscribe while the event runs: walk a copy of the handles.
  std::vector<int> handles;
  for (const auto& [h, fn] : handlers_) handles.push_back(h);
  for (int h : handles) {
    auto it = handlers_.find(h);
    // A handler removed earlier in this walk is skipped; one added during it waits for the next
    // Select.
    if (it != handlers_.end()) {
      auto fn = it->second;  // the handler may remove itself
      fn(*p);
    }
  }
  return true;
}

int SkinStore::Subscribe(std::function<void(const StoreProduct&)> handler) {
  int h = nextHandle_++;
  handlers_[h] = std::move(handler);
  return h;
}

void SkinStore::Unsubscribe(int handle) { handlers_.erase(handle); }

}  // namespace game
