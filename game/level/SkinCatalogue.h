#pragma once
// The store's skin products (car skins and environment skins) with their object templates and
// prices, the store's list of initial car kinds, and which skins are in use.

#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelType.h"

namespace game {

/// Type of a store product.
enum class ProductType : int { CharacterSkin = 0, EnvironmentSkin = 1 };

/// One skin of the store.
struct StoreProduct {
  int id = 0;
  ProductType type = ProductType::CharacterSkin;
  std::string name;  // shown on the store screen
  int price = 0;     // coins
  bool unlockedByDefault = false;
  std::string icon;  // picture for the store screen (a content path)
  /// Car skins: car templates by the kinds' shopIndex.
  std::vector<std::string> carTemplates;
  /// Environment skins: the whole environment, and obstacle and walker templates by shopIndex.
  std::string environmentTemplate;
  std::vector<std::string> obstacleTemplates;
  std::vector<std::string> movementTemplates;
};

/// Every product of the store with the default selection.
class SkinCatalogue {
 public:
  std::vector<StoreProduct> products;
  /// The store's list of initial car kinds (kind names); entry 1 is the short car of the shorten prop.
  std::vector<std::string> initialCarKinds;
  int defaultCarSkinId = 0;
  int defaultEnvironmentSkinId = 10;

  /// The product with this id, or nullptr.
  const StoreProduct* Find(int id) const;
  /// Products of one type, in catalogue order.
  std::vector<const StoreProduct*> OfType(ProductType type) const;

  /// Reads a catalogue file. Errors name the file and the field; false when the catalogue as a
  /// whole is unusable (a bad product is left out and the rest kept).
  static bool Load(const std::string& path, SkinCatalogue& out, std::vector<std::string>* errors = nullptr);
};

/// What the level lookups read: the skin catalogue, the type of the game being played and
/// the selected skins. The game controller installs the providers; until then the game type is
/// main and the selection is the catalogue's default.
struct LevelContext {
  static const SkinCatalogue* catalogue;
  static std::function<LevelType()> levelType;
  static std::function<const StoreProduct*()> selectedCarSkin;
  static std::function<const StoreProduct*()> selectedEnvironmentSkin;

  static LevelType CurrentType();
  /// Product 20 (the boats) in the sea series, else the selected car skin.
  static const StoreProduct* CarSkin();
  static const StoreProduct* EnvironmentSkin();
};

}  // namespace game
