// The skin store screen on the real game scene: a tile for every shipped skin with its picture,
// the random unlock that spends coins and puts the skin in use through the store's event, the
// toast when the coins do not suffice, and the shop button given back on closing.

#include "ui/screens/SkinStoreUI.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/parking/UITouchHandler.h"
#include "game/store/SkinStore.h"
#include "tests/ui/screens/GameSceneTest.h"

using game::GameController;

namespace {

class SkinStoreUITest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    screen = ui::SkinStoreUI::Instance();
    ASSERT_NE(screen, nullptr);
    menu = game::UIController::GameUI();
    menu->SetIsActive(true);
    menu->ShopButton();
    ASSERT_TRUE(screen->IsShowPanel());
  }
  game::SkinStore& Store() { return rt().Service<game::SkinStore>(); }
  ui::SkinStoreUI* screen = nullptr;
  game::GameUIController* menu = nullptr;
};

}  // namespace

TEST_F(SkinStoreUITest, EveryShippedSkinHasATileWithItsPicture) {
  ASSERT_FALSE(Store().catalogue().products.empty());
  for (const game::StoreProduct& p : Store().catalogue().products) {
    const std::string name = "Skin" + std::to_string(p.id);
    engine::GameObject* tile = rt().Find(name) ? rt().Find(name) : rt().FindIncludingInactive(name);
    ASSERT_NE(tile, nullptr) << p.name;
    auto* icon = tile->transform()->Find("Icon")->gameObject()->GetComponent<engine::ui::Image>();
    EXPECT_EQ(icon->sprite + ".png", p.icon);
  }
  EXPECT_FALSE(game::UITouchHandler::Enabled()) << "the store covers the board";
}

TEST_F(SkinStoreUITest, RandomUnlockSpendsCoinsAndPutsTheSkinInUse) {
  const int price = screen->RandomUnlockPrice();
  ASSERT_GT(price, 0);
  GameController::CoinsCount = price - 1;
  log.Clear();
  EXPECT_FALSE(screen->RandomUnlock());
  EXPECT_EQ(GameController::CoinsCount, price - 1) << "nothing spent";
  rt().Step(1);
  EXPECT_NE(rt().Find("Toast"), nullptr);

  GameController::CoinsCount = price + 10;
  const game::StoreProduct* before = GameController::characterSkinProduct;
  engine::Random::InitState(7);
  ASSERT_TRUE(screen->RandomUnlock());
  EXPECT_EQ(GameController::CoinsCount, 10);
  const game::StoreProduct* now = GameController::characterSkinProduct;
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, before) << "the game wears the new skin";
  EXPECT_TRUE(Store().IsUnlocked(now->id));
  EXPECT_EQ(Store().SelectedProduct(game::ProductType::CharacterSkin), now);
  EXPECT_EQ(GameController::CarsSkinId, now->id);

  // An owned skin is put back in use with a tap.
  screen->TileClick(before->id);
  EXPECT_EQ(GameController::characterSkinProduct, before);
}

// The coins paid, the skin owned and the skin in use go to the preference file in one write, so a
// game killed during the purchase keeps all of it or none.
TEST_F(SkinStoreUITest, APurchaseIsStoredInOneWrite) {
  GameController::CoinsCount = screen->RandomUnlockPrice() + 7;
  int writes = 0;
  engine::PreferenceStore::SetAfterWriteHook([&](const std::string&) { ++writes; });
  const bool bought = screen->RandomUnlock();
  engine::PreferenceStore::SetAfterWriteHook(nullptr);
  ASSERT_TRUE(bought);
  EXPECT_EQ(writes, 1);
  engine::PreferenceStore file(rt().Service<engine::PreferenceStore>().file());
  const int id = GameController::characterSkinProduct->id;
  EXPECT_EQ(file.GetInt("settings.6"), 7) << "coins";
  EXPECT_EQ(file.GetString("store.unlocked"), std::to_string(id));
  EXPECT_EQ(file.GetInt("settings.4"), id) << "the skin in use";
}

TEST_F(SkinStoreUITest, EnvironmentTabUnlocksAnEnvironment) {
  screen->ShowTab(game::ProductType::EnvironmentSkin);
  GameController::CoinsCount = 5000;
  ASSERT_TRUE(screen->RandomUnlock());
  EXPECT_EQ(GameController::environmentSkinProduct, Store().SelectedProduct(game::ProductType::EnvironmentSkin));
  EXPECT_NE(GameController::environmentSkinProduct->id, 10);
  EXPECT_EQ(screen->RandomUnlockPrice(), 0) << "every environment is owned now";
  EXPECT_FALSE(screen->RandomUnlock());
}

TEST_F(SkinStoreUITest, ClosingGivesTheMenuBack) {
  EXPECT_FALSE(menu->IsActive());
  screen->Close();
  EXPECT_FALSE(screen->IsShowPanel());
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(game::UITouchHandler::Enabled());
}
