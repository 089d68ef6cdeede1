// The skin store: defaults, owned products and the selection survive a restart; selecting
// raises the event once per handler; locked or unknown products are refused.

#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "game/store/SkinStore.h"
#include "tests/support/TestSupport.h"

using game::ProductType;
using game::SkinCatalogue;
using game::SkinStore;
using game::StoreProduct;

namespace {

// Price decides what is owned from the start: 11 and 20 cost 0 and the tests select them without
// Unlock, while 1 (300) and 12 (500) are refused until unlocked. Each kind therefore has a
// default, a second free product and a priced one.
SkinCatalogue Catalogue() {
  SkinCatalogue c;
  auto add = [&](int id, ProductType t, int price) {
    StoreProduct p;
    p.id = id;
    p.type = t;
    p.price = price;
    p.carTemplates = {"Car_" + std::to_string(id)};
    p.environmentTemplate = "Env_" + std::to_string(id);
    c.products.push_back(p);
  };
  add(0, ProductType::CharacterSkin, 0);
  add(1, ProductType::CharacterSkin, 300);
  add(10, ProductType::EnvironmentSkin, 0);
  add(11, ProductType::EnvironmentSkin, 0);
  add(12, ProductType::EnvironmentSkin, 500);
  add(20, ProductType::CharacterSkin, 0);
  c.defaultCarSkinId = 0;
  c.defaultEnvironmentSkinId = 10;
  c.initialCarKinds = {"Car_3x6", "Car_3x5", "Car_3x9"};
  return c;
}

class Store : public testsupport::RuntimeTest {};

}  // namespace

// The restart is the end of the inner scope. Both stores run on the same Runtime, so what the
// second one knows must have been kept outside the first.
TEST_F(Store, SelectionAndOwnershipSurviveARestart) {
  {
    SkinStore store(rt(), Catalogue());
    EXPECT_EQ(store.SelectedProduct(ProductType::CharacterSkin)->id, 0);
    EXPECT_EQ(store.SelectedProduct(ProductType::EnvironmentSkin)->id, 10);
    EXPECT_FALSE(store.IsUnlocked(1));
    EXPECT_FALSE(store.Select(1));  // locked
    EXPECT_TRUE(store.Unlock(1));
    EXPECT_TRUE(store.Select(1));
    // Unlock does not select: 12 becomes owned here, yet the second store still reports 11 as the
    // selected environment.
    EXPECT_TRUE(store.Unlock(12));
    EXPECT_TRUE(store.Select(11));
    // An id that the catalogue does not hold cannot be unlocked.
    EXPECT_FALSE(store.Unlock(99));
    EXPECT_EQ(game::LevelContext::CarSkin()->id, 1);  // the level lookups follow the store
  }
  EXPECT_EQ(game::LevelContext::catalogue, nullptr);  // a gone store is not read
  SkinStore store(rt(), Catalogue());
  EXPECT_EQ(store.SelectedProduct(ProductType::CharacterSkin)->id, 1);
  EXPECT_EQ(store.SelectedProduct(ProductType::EnvironmentSkin)->id, 11);
  EXPECT_TRUE(store.IsUnlocked(12));
  EXPECT_EQ(store.InitialCarKinds().at(1), "Car_3x5");
}

TEST_F(Store, AStoredSelectionThatNoLongerFitsFallsBackToTheDefault) {
  SkinStore store(rt(), Catalogue());
  engine::PlayerPrefs::SetInt("store.selected.0", 10);  // an environment id under the car kind
  EXPECT_EQ(store.SelectedProduct(ProductType::CharacterSkin)->id, 0);
  engine::PlayerPrefs::SetInt("store.selected.1", 77);  // removed from the catalogue
  EXPECT_EQ(store.SelectedProduct(ProductType::EnvironmentSkin)->id, 10);
  // Of the four parts only "1" is a whole number; "x", the empty part and "5y" must not spoil it.
  // The store was made before this write, so the next check also shows that the stored list is
  // read after construction.
  engine::PlayerPrefs::SetString("store.unlocked", "x,1,,5y");
  EXPECT_TRUE(store.IsUnlocked(1));
  EXPECT_FALSE(store.IsUnlocked(12));
}

TEST_F(Store, TheSelectedEventReachesEachHandlerOnceAndHandlersMayLeaveDuringIt) {
  SkinStore store(rt(), Catalogue());
  std::vector<std::string> seen;
  int second = 0;
  // Both ids are captured by reference because they get their values only when Subscribe returns;
  // the handler reads them later, when Select raises the event.
  int first = store.Subscribe([&](const StoreProduct& p) {
    seen.push_back("a" + std::to_string(p.id));
    store.Unsubscribe(first);
    store.Unsubscribe(second);
  });
  second = store.Subscribe([&](const StoreProduct& p) { seen.push_back("b" + std::to_string(p.id)); });
  store.Subscribe([&](const StoreProduct& p) { seen.push_back("c" + std::to_string(p.id)); });
  EXPECT_TRUE(store.Select(20));
  EXPECT_FALSE(store.Select(12));  // locked: no event
  EXPECT_TRUE(store.Select(10));
  // Selecting 20 calls a, which removes itself and b: b is skipped although it was subscribed when
  // the event began, and c is still reached. Selecting 10 then finds only c.
  EXPECT_EQ(seen, (std::vector<std::string>{"a20", "c20", "c10"}));
}

TEST_F(Store, AMissingCatalogueIsAnErrorAndAnEmptyStore) {
  SkinStore store(rt());  // the fixture content has no store folder
  EXPECT_TRUE(log.Contains("store/skins.json: no usable catalogue", engine::LogLevel::Error));
  // With no catalogue there is no default to fall back on, so callers can get null here.
  EXPECT_EQ(store.SelectedProduct(ProductType::CharacterSkin), nullptr);
  EXPECT_FALSE(store.Select(0));
}

// This is a plain TEST because the fixture would load the small test content instead of the game's
// own.
TEST(StoreContent, TheShippedCatalogueHoldsTheProductsTheGameNames) {
  engine::Log::SetConsole(false);
  engine::RuntimeOptions o;
  o.contentDir = testsupport::GameContent();
  testsupport::TempDir data;
  o.dataDir = data.str();
  engine::Runtime rt(o);
  // The capture starts before the store is made, so it holds whatever the store logs while
  // loading.
  engine::LogCapture log;
  SkinStore store(rt);
  EXPECT_FALSE(log.Contains("skin store")) << (log.lines.empty() ? "" : log.lines[0].text);
  // 10 and 11 are the parking-lot and sea environments, 20 the boats.
  ASSERT_NE(store.GetProduct(10), nullptr);
  EXPECT_EQ(store.GetProduct(10)->type, ProductType::EnvironmentSkin);
  EXPECT_EQ(store.GetProduct(11)->type, ProductType::EnvironmentSkin);
  EXPECT_EQ(store.GetProduct(20)->type, ProductType::CharacterSkin);
  // The counts are lower bounds, so adding products to the content does not break the test.
  EXPECT_GE(store.catalogue().OfType(ProductType::CharacterSkin).size(), 4u);
  EXPECT_GE(store.InitialCarKinds().size(), 2u);
  EXPECT_TRUE(store.IsUnlocked(store.SelectedProduct(ProductType::CharacterSkin)->id));
}
