#pragma once
// The skin store: the catalogue of car and environment skins, which the player owns, which is
// selected per kind, and an event when a product is selected. The selection and the owned
// products are kept in the preference store ("store.selected.<type>", "store.unlocked"), so they
// survive a restart. Coins are not the store's: the store screen spends them through the game
// controller and then calls Unlock.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/level/SkinCatalogue.h"

namespace game {

/// The store service of one world (Runtime::Service<SkinStore>()).
class SkinStore : public engine::RuntimeService {
 public:
  /// Loads <content>/store/skins.json; a missing or broken file is an error line and leaves
  /// an empty store.
  explicit SkinStore(engine::Runtime& rt);
  /// A store on a catalogue built in code (tests and tools).
  SkinStore(engine::Runtime& rt, SkinCatalogue catalogue);
  ~SkinStore() override;

  const SkinCatalogue& catalogue() const { return catalogue_; }
  /// The product with this id, or nullptr.
  const StoreProduct* GetProduct(int id) const { return catalogue_.Find(id); }
  /// The selected product of a type: the stored selection, else the catalogue's default, else
  /// the first product of the type; nullptr when the catalogue has none of that type.
  const StoreProduct* SelectedProduct(ProductType type) const;
  /// The store's list of initial car kinds; entry 1 is the short car.
  const std::vector<std::string>& InitialCarKinds() const { return catalogue_.initialCarKinds; }

  /// True when the player owns the product (bought, or free from the start).
  bool IsUnlocked(int id) const;
  /// Marks a product as owned; false for an unknown id.
  bool Unlock(int id);
  /// Selects an owned product for its type, keeps the choice and raises the product-selected
  /// event. False (and no event) for an unknown or locked product.
  bool Select(int id);

  /// Adds a handler of the product-selected event; returns a handle for Unsubscribe.
  int Subscribe(std::function<void(const StoreProduct&)> handler);
  /// Removes a handler; unknown handles are ignored. Safe inside a handler.
  void Unsubscribe(int handle);

 private:
  void Install();
  static std::string SelectedKey(ProductType type);

  SkinCatalogue catalogue_;
  std::map<int, std::function<void(const StoreProduct&)>> handlers_;
  int nextHandle_ = 1;
};

}  // namespace game
