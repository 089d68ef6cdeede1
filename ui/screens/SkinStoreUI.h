#pragma once
// The skin store screen, opened by the menu's shop button. Two tabs (cars, environments) show a
// tile for every skin of the store with its picture: owned skins can be put in use with a tap,
// the others are locked. A random locked skin of the tab is unlocked for coins ("金币不足" when
// the coins do not suffice) and put in use at once; coins can be earned with a video. A skin in
// use is reported through the store's product-selected event, so the game wears it from then on;
// the store keeps what is owned and what is in use across restarts. Closing gives the menu back.

#include <string>

#include "game/level/SkinCatalogue.h"
#include "ui/core/UIBase.h"

namespace ui {

/// The skin store screen (single instance).
class SkinStoreUI : public UIBase<SkinStoreUI> {
 public:
  const char* TypeName() const override { return "SkinStoreUI"; }
  /// Offers the menu the way to open the store.
  void Awake() override;
  void OnDestroy() override;
  /// Base set-up; a tile for every skin; the buttons; hidden.
  void Init() override;
  /// Shows or hides the screen; the board takes no touches while it is shown.
  void ShowPanelEvent(bool value) override;
  /// Keeps the coin count in step while shown.
  void Update() override;
  void Serialize(engine::Archive& ar) override;

  /// Opens the store on the car tab.
  void Open();
  /// Closes the store and gives the menu back.
  void Close();
  /// Shows the tiles of one kind of skin.
  void ShowTab(game::ProductType type);
  /// A tap on a skin's tile: an owned skin is put in use.
  void TileClick(int id);
  /// Unlocks a random locked skin of the tab for its price and puts it in use; false (and the
  /// toast "金币不足") when the coins do not suffice, false when nothing is locked.
  bool RandomUnlock();
  /// The coins the random unlock of the tab costs now: the lowest price among its locked skins,
  /// 0 when nothing is locked.
  int RandomUnlockPrice() const;
  /// Asks for a video that earns `videoCoins` coins.
  void WatchVideoForCoins();

  game::ProductType Tab() const { return tab_; }

  /// Coins one watched video earns.
  int videoCoins = 200;
  /// The tile template.
  std::string skinTile = "SkinTile";
  std::string coinText = "StoreCoinText_N";
  std::string carTab = "CarTab_N";
  std::string environmentTab = "EnvironmentTab_N";
  std::string carGrid = "CarGrid_N";
  std::string environmentGrid = "EnvironmentGrid_N";
  std::string randomUnlockButton = "RandomUnlockButton_N";
  std::string randomPriceText = "RandomPriceText_N";
  std::string videoButton = "VideoCoinsButton_N";
  std::string closeButton = "CloseStoreButton_N";
  std::string tabOnSprite = "ButtonYellow";
  std::string tabOffSprite = "ButtonGrey";

 private:
  void BuildTiles();
  void Refresh();
  int shownCoins_ = -1;
  game::ProductType tab_ = game::ProductType::CharacterSkin;
};

}  // namespace ui
