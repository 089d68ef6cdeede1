// The skin store screen: tiles of every skin, the random unlock for coins, coins for a video,
// and putting an owned skin in use.

#include "ui/screens/SkinStoreUI.h"

#include <climits>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/parking/UITouchHandler.h"
#include "game/store/SkinStore.h"
#include "platform/bridge/ADManager.h"
#include "ui/core/LTToastManager.h"

namespace ui {

// Runs the store from a tile grid per skin kind and one redraw routine. Init builds the tiles once
// from the catalogue and names each after its skin id, which is how later code finds them again.
// Taps, unlocks, tab changes and earned coins change the store service or the coin count and then
// call Refresh, which redraws everything from those sources; the screen itself remembers just the
// open tab and the last coin count drawn. Awake must have installed the OpenStore action before
// the menu can open the screen.
REGISTER_COMPONENT(SkinStoreUI);

namespace {

game::SkinStore& Store() { return engine::Runtime::Current().Service<game::SkinStore>(); }

// Null-tolerant lookup: a null object or a missing path gives nullptr, so callers can chain it and
// simply skip parts a tile template lacks.
engine::GameObject* Child(engine::GameObject* go, const char* path) {
  engine::Transform* t = go ? go->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// BuildTiles writes this name and FindTile searches for it, so both must keep using this one
// function; id 7 gives "Skin7".
std::string TileName(int id) { return "Skin" + std::to_string(id); }

// A skin's tile, in whichever grid holds it.
engine::GameObject* FindTile(SkinStoreUI& store, int id) {
  // The car grid is searched first and a grid that is missing is skipped. The caller needs no skin
  // kind, which relies on ids being unique across both kinds.
  for (const std::string* grid : {&store.carGrid, &store.environmentGrid})
    if (engine::GameObject* g = store.GetWidgetGameObject(*grid))
      if (engine::GameObject* tile = Child(g, TileName(id).c_str())) return tile;
  return nullptr;
}

// The icon's sprite name: its path under the sprites folder without the ending.
std::string IconSprite(const std::string& icon) {
  const std::string png = ".png";
  // The strict size test keeps a bare ".png" unchanged instead of yielding an empty name.
  // "Icons/red.png" (13 characters) becomes "Icons/red", while a name without the ending passes
  // through as it is.
  if (icon.size() > png.size() && icon.compare(icon.size() - png.size(), png.size(), png) == 0)
    return icon.substr(0, icon.size() - png.size());
  return icon;
}

}  // namespace

void SkinStoreUI::Awake() {
  UIBase<SkinStoreUI>::Awake();
  // Only the registered instance installs the action. The lambda captures this, so OnDestroy has
  // to clear it before the object goes away.
  if (Instance() != this) return;
  game::GameUIController::Actions().OpenStore = [this] { Open(); };
}

void SkinStoreUI::OnDestroy() {
  // The instance test keeps a surplus copy from removing the action that belongs to the live
  // screen.
  if (Instance() == this) game::GameUIController::Actions().OpenStore = nullptr;
  UIBase<SkinStoreUI>::OnDestroy();
}

void SkinStoreUI::Serialize(engine::Archive& ar) {
  UIBase<SkinStoreUI>::Serialize(ar);
  // Just the price of a video, the template and the tab pictures are archived here; the widget
  // names keep their defaults from the header.
  ar("videoCoins", videoCoins)("skinTile", skinTile)("tabOnSprite", tabOnSprite)("tabOffSprite", tabOffSprite);
}

void SkinStoreUI::Init() {
  UIBase<SkinStoreUI>::Init();
  BuildTiles();
  AddButtonListener(carTab, [this] {
    game::GameAudioController::PlayButtonAudio();
    ShowTab(game::ProductType::CharacterSkin);
  });
  AddButtonListener(environmentTab, [this] {
    game::GameAudioController::PlayButtonAudio();
    ShowTab(game::ProductType::EnvironmentSkin);
  });
  AddButtonListener(randomUnlockButton, [this] {
    game::GameAudioController::PlayButtonAudio();
    RandomUnlock();
  });
  AddButtonListener(videoButton, [this] {
    game::GameAudioController::PlayButtonAudio();
    WatchVideoForCoins();
  });
  AddButtonListener(closeButton, [this] {
    game::GameAudioController::PlayButtonAudio();
    Close();
  });
  // Calls the base version directly, passing by this class's override, so the initial hide does
  // not touch the board's touch handling.
  UIBase<SkinStoreUI>::ShowPanelEvent(false);
}

void SkinStoreUI::BuildTiles() {
  for (game::ProductType type : {game::ProductType::CharacterSkin, game::ProductType::EnvironmentSkin}) {
    engine::GameObject* grid =
        GetWidgetGameObject(type == game::ProductType::CharacterSkin ? carGrid : environmentGrid);
    if (!grid) continue;
    for (const game::StoreProduct* p : Store().catalogue().OfType(type)) {
      engine::GameObject* tile = engine::Runtime::Current().Instantiate(skinTile, grid->transform());
      if (!tile) {
        // Without the template no tile can be made for either kind, so the whole build stops after
        // one log entry rather than repeating it per skin.
        engine::Debug::LogError("SkinStoreUI: 没有皮肤格子模板 " + skinTile);
        return;
      }
      tile->name = TileName(p->id);
      tile->SetActive(true);
      // The listener keeps the id by value and looks the product up again on each tap, so it holds
      // no catalogue pointer.
      const int id = p->id;
      if (auto* b = tile->GetComponent<engine::ui::Button>()) b->AddListener([this, id] { TileClick(id); });
      if (engine::GameObject* icon = Child(tile, "Icon"))
        if (auto* image = icon->GetComponent<engine::ui::Image>()) image->sprite = IconSprite(p->icon);
      if (engine::GameObject* name = Child(tile, "Name"))
        if (auto* text = name->GetComponent<engine::ui::Text>()) text->SetText(p->name);
    }
  }
}

void SkinStoreUI::Open() {
  SetIsShowPanel(true);
  // The store reopens on the cars even if the environments were open last; ShowTab also redraws
  // the tiles.
  ShowTab(game::ProductType::CharacterSkin);
}

void SkinStoreUI::Close() {
  SetIsShowPanel(false);
  if (game::GameUIController* menu = game::UIController::GameUI()) menu->SetButton(menu->shopButton, true);
}

void SkinStoreUI::ShowPanelEvent(bool value) {
  UIBase<SkinStoreUI>::ShowPanelEvent(value);
  // Board touches are the inverse of the screen's visibility, so every show needs its matching
  // hide or the board stays deaf.
  game::UITouchHandler::SetEnabled(!value);
  if (value) Refresh();
}

void SkinStoreUI::Update() {
  if (!isShowPanel) return;
  const int coins = game::GameState::CoinsCount;
  // Catches coin changes made elsewhere while the screen is open. Refresh records the new count,
  // so one change causes one redraw and not one per frame.
  if (coins != shownCoins_) Refresh();
}

void SkinStoreUI::ShowTab(game::ProductType type) {
  tab_ = type;
  Refresh();
}

int SkinStoreUI::RandomUnlockPrice() const {
  // INT_MAX marks that no locked skin was found and is turned into 0 at the end. Locked prices of
  // 300, 100 and 200 give 100.
  int price = INT_MAX;
  for (const game::StoreProduct* p : Store().catalogue().OfType(tab_))
    if (!Store().IsUnlocked(p->id) && p->price < price) price = p->price;
  return price == INT_MAX ? 0 : price;
}

bool SkinStoreUI::RandomUnlock() {
  std::vector<const game::StoreProduct*> locked;
  for (const game::StoreProduct* p : Store().catalogue().OfType(tab_))
    if (!Store().IsUnlocked(p->id)) locked.push_back(p);
  if (locked.empty()) return false;
  // The price is taken before the unlock, because owning the won skin can change the lowest locked
  // price. The player pays this lowest price whichever skin is drawn: with 100 and 300 locked,
  // winning the 300 one still costs 100. Having exactly the price is enough.
  const int price = RandomUnlockPrice();
  if (game::GameState::CoinsCount < price) {
    if (LTToastManager* toasts = LTToastManager::Instance())
      toasts->ShowToast("金币不足", engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 0, 1}, 1.0f, 0.4f);
    else
      engine::Debug::LogWarning("金币不足");
    return false;
  }
  const game::StoreProduct* won =
      locked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
  {
    // The coins paid, the skin owned and put in use are stored in one write: a game killed
    // halfway never keeps the payment without the skin.
    engine::PlayerPrefs::Batch purchase;
    game::GameController::SpendCoins(price);
    Store().Unlock(won->id);
    // A new skin is put in use at once; the store tells the game through its event.
    Store().Select(won->id);
  }
  engine::Debug::Log("解锁皮肤 " + std::to_string(won->id) + " " + won->name);
  Refresh();
  // The tile jumps to 1.3 times its size and settles back to 1 in 0.4 s, pointing out which skin
  // was won. A missing tile skips the effect only; the purchase already stands.
  if (engine::GameObject* tile = FindTile(*this, won->id))
    if (auto* r = dynamic_cast<engine::ui::RectTransform*>(tile->transform())) {
      r->SetLocalScale({1.3f, 1.3f, 1});
      engine::ui::DOScale(r, 1, 0.4f).SetEase(engine::Ease::OutBack);
    }
  return true;
}

void SkinStoreUI::TileClick(int id) {
  if (!Store().IsUnlocked(id)) return;  // a locked skin comes only from the random unlock
  game::GameAudioController::PlayButtonAudio();
  const game::StoreProduct* p = Store().GetProduct(id);
  // Compares pointers, so it depends on the store handing out the same catalogue entry from both
  // calls; Refresh marks the tile in use the same way.
  if (p && Store().SelectedProduct(p->type) == p) return;  // already in use
  Store().Select(id);
  Refresh();
}

void SkinStoreUI::WatchVideoForCoins() {
  // The video ends later, possibly after this screen is gone. The callback therefore tests this
  // reference before it reads any member or credits coins.
  engine::GameObjectRef self(gameObject());
  platform::ADManager::Get()->WatchAD(
      [this, self] {
        if (!self) return;
        game::GameController::CollectCoins(videoCoins);
        Refresh();
      },
      "StorePanel", "GetCoinForAds_Start", "1");
}

void SkinStoreUI::Refresh() {
  const bool cars = tab_ == game::ProductType::CharacterSkin;
  SetSelfActive(carGrid, cars);
  SetSelfActive(environmentGrid, !cars);
  SetImageSprite(carTab, cars ? tabOnSprite : tabOffSprite);
  SetImageSprite(environmentTab, cars ? tabOffSprite : tabOnSprite);
  // Recorded together with the text so that Update can tell when the drawn count is out of date.
  shownCoins_ = game::GameState::CoinsCount;
  SetText(coinText, std::to_string(shownCoins_));
  const int price = RandomUnlockPrice();
  // A price of 0 is shown as the "all unlocked" text.
  SetText(randomPriceText, price > 0 ? std::to_string(price) : "已全部解锁");
  bool anyLocked = false;
  for (game::ProductType type : {game::ProductType::CharacterSkin, game::ProductType::EnvironmentSkin}) {
    // Each kind has its own skin in use, so one car and one environment can be marked at the same
    // time. Tiles of the hidden tab are updated too.
    const game::StoreProduct* inUse = Store().SelectedProduct(type);
    for (const game::StoreProduct* p : Store().catalogue().OfType(type)) {
      engine::GameObject* tile = FindTile(*this, p->id);
      if (!tile) continue;
      const bool owned = Store().IsUnlocked(p->id);
      // Only the open tab counts, since RandomUnlock draws from that tab alone; locked
      // environments do not keep the button active on the car tab.
      if (type == tab_ && !owned) anyLocked = true;
      if (engine::GameObject* lock = Child(tile, "Lock")) lock->SetActive(!owned);
      if (engine::GameObject* mark = Child(tile, "Selected")) mark->SetActive(p == inUse);
      if (auto* image = tile->GetComponent<engine::ui::Image>())
        image->color = p == inUse ? engine::Color{1, 0.92f, 0.55f, 1} : engine::Color{1, 1, 1, 1};
      if (engine::GameObject* icon = Child(tile, "Icon"))
        if (auto* img = icon->GetComponent<engine::ui::Image>())
          img->color = owned ? engine::Color{1, 1, 1, 1} : engine::Color{0.45f, 0.45f, 0.5f, 1};
    }
  }
  SetButtonActive(randomUnlockButton, anyLocked);
}

}  // namespace ui
