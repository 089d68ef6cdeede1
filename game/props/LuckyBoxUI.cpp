// The lucky box panel: its opening, the row of boxes and their prizes, skip and share.

#include "game/props/LuckyBoxUI.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/RecordManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/level/Level.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/ADManager.h"
#include "platform/bridge/MiniGameBase.h"

namespace game {

using engine::Vector2;
using engine::ui::RectTransform;

REGISTER_COMPONENT(LuckyBoxUI);

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The "_S" groups below `t`, in child order (depth first).
void CollectBoxes(engine::Transform* t, std::vector<std::string>& names) {
  for (engine::Transform* child : t->children()) {
    if (EndsWith(child->gameObject()->name, "_S"))
      names.push_back(child->gameObject()->name);
    else
      CollectBoxes(child, names);
  }
}

RectTransform* RectOf(engine::GameObject* go) { return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr; }

void Place(engine::GameObject* go, Vector2 size, std::optional<Vector2> position = std::nullopt) {
  if (RectTransform* r = RectOf(go)) {
    r->SetSizeDelta(size);
    if (position) r->SetAnchoredPosition(*position);
  }
}

// A button's collider takes its picture's size, so it can be hit on the world-space panel.
void FitCollider(engine::GameObject* go, Vector2 size) {
  if (!go) return;
  if (auto* box = go->GetComponent<engine::BoxCollider>())
    box->size = {size.x, size.y, box->size.z > 0 ? box->size.z : 1};
}

// The opening as the caller starts it on its own component (the panel may be gone by then).
engine::Routine OpenLater(bool value, float delay) {
  if (LuckyBoxUI* self = LuckyBoxUI::Instance()) co_await self->ShowPanel(value, delay);
}

}  // namespace

void LuckyBoxUI::Awake() {
  UIBase<LuckyBoxUI>::Awake();
  if (Instance() != this) return;
  auto& screens = ResultScreens::Get();
  screens.ShowLuckyBox = [](bool value, float delay) { return OpenLater(value, delay); };
  screens.CloseLuckyBox = [] {
    if (LuckyBoxUI* self = Instance()) self->SetIsShowPanel(false);
  };
  screens.LuckyBoxShown = [] { return Instance() && Instance()->IsShowPanel(); };
}

void LuckyBoxUI::OnDestroy() {
  if (Instance() == this) {
    auto& screens = ResultScreens::Get();
    screens.ShowLuckyBox = nullptr;
    screens.CloseLuckyBox = nullptr;
    screens.LuckyBoxShown = nullptr;
  }
  UIBase<LuckyBoxUI>::OnDestroy();
}

void LuckyBoxUI::Init() {
  UIBase<LuckyBoxUI>::Init();
  bounsList = {100, 200, 500};
  InitBox();
  AddButtonListener(forgetBoxButton, [this] { ForgetBoxButtonEvent(); });
  AddButtonListener(shareButton, [this] { SharedButtonEvent(); });
  SetIsShowPanel(false);
}

void LuckyBoxUI::ShowPanelEvent(bool value) {
  UIBase<LuckyBoxUI>::ShowPanelEvent(value);
  // A video still playing for a box of this opening unlocks nothing once the panel is gone.
  if (!value) ++round_;
}

engine::Routine LuckyBoxUI::ShowPanel(bool value, float delayTime) {
  UITouchHandler::SetEnabled(false);
  co_await engine::WaitForSeconds(delayTime);
  // The player went back to the menu meanwhile: no box over the menu (closing it would start
  // the next level from there), and the menu's touch input is the menu's.
  if (value && !GameState::isGameStage) co_return;
  SetIsShowPanel(value);
  if (value)
    if (platform::MiniGameBase* bridge = platform::MiniGameBase::Instance()) bridge->ShowInterstitialAd();
  InitBox();
  if (const Level* level = LevelController::CurrentLevel) Init(*level);
  UITouchHandler::SetEnabled(true);
}

ui::UISubManager* LuckyBoxUI::Group(int index) {
  if (index < 0 || index >= static_cast<int>(boxList.size())) return nullptr;
  return GetUISubManager(boxList[static_cast<size_t>(index)].boxName);
}

void LuckyBoxUI::InitBox() {
  ++round_;
  std::vector<std::string> names;
  CollectBoxes(transform(), names);
  boxList.clear();
  for (const std::string& name : names) boxList.emplace_back(name, false, false);
  for (int j = 0; j < static_cast<int>(boxList.size()); ++j) {
    ui::UISubManager* group = Group(j);
    if (!group) continue;
    if (engine::GameObject* button = group->GetWidgetGameObject(boxButton))
      if (auto* b = button->GetComponent<engine::ui::Button>()) {
        // Exactly one click action, however often the panel has been opened.
        b->RemoveAllListeners();
        b->AddListener([this, j] { BoxClickEvent(j); });
      }
    group->SetSelfActive(aDImage, false);
    group->SetSelfActive(getCoinPanel, false);
    group->SetImageSprite(boxButton, boxOffSprite);
    group->SetImageColorAlpha(boxButton, 0);
    group->ImageDOFade(boxButton, 1, 1);
  }
}

void LuckyBoxUI::Init(const Level& level) {
  const float wl = level.size.x, dl = level.size.y;
  const float s = std::min(wl, dl) * 10;
  if (luckyBoxRect) luckyBoxRect->SetSizeDelta({wl * 100, dl * 100});
  float titleHeight = 2 * s;
  if (luckyBoxText) {
    Place(luckyBoxText->gameObject(), {10 * s, titleHeight}, Vector2{0, -s});
    luckyBoxText->fontSize = static_cast<int>(1.26f * s);
  }
  if (BoxRect) {
    Place(BoxRect->gameObject(), {10 * s, 1.25f * s}, Vector2{0, 1.3f * s});
  }
  const Vector2 c{2.5f * s, 2.5f * s * 7 / 8};
  if (BoxRect)
    if (auto* grid = BoxRect->gameObject()->GetComponent<engine::ui::GridLayoutGroup>()) {
      grid->cellSize = c;
      grid->spacing = {c.x / 4, 0};
    }
  for (int j = 0; j < static_cast<int>(boxList.size()); ++j) {
    ui::UISubManager* group = Group(j);
    if (!group) continue;
    Place(group->GetWidgetGameObject(boxButton), c);
    FitCollider(group->GetWidgetGameObject(boxButton), c);
    Place(group->GetWidgetGameObject(getCoinPanel), {c.x, c.x / 2}, Vector2{-c.x / 10, c.x / 4});
    Place(group->GetWidgetGameObject(coinImage), {c.x / 2, c.x / 2 * 1.2f}, Vector2{c.x / 4, 0});
    Place(group->GetWidgetGameObject(getCoinText), {c.x, c.x / 2}, Vector2{0, 0});
    group->SetTextFontSize(getCoinText, static_cast<int>(titleHeight / 400 * 126));
    Place(group->GetWidgetGameObject(aDImage), {c.x * 4 / 9, c.x * 5 / 9}, Vector2{c.x / 10, 0});
  }
  // The column of the skip and share buttons stands under the row of boxes: skip first, then
  // share, a column spacing apart.
  const Vector2 button{4 * s, 5 * s / 3};
  const float spacing = 5 * s / 12;
  const float columnTop = 1.3f * s - c.y / 2 - 0.5f * s;
  if (ButtonsRect) {
    ButtonsRect->SetAnchorMin({0.5f, 0.5f});
    ButtonsRect->SetAnchorMax({0.5f, 0.5f});
    ButtonsRect->SetPivot({0.5f, 1});
    Place(ButtonsRect->gameObject(), {10 * s, 2 * button.y + spacing}, Vector2{0, columnTop});
  }
  engine::GameObject* skip = GetWidgetGameObject(forgetBoxButton);
  engine::GameObject* share = GetWidgetGameObject(shareButton);
  for (auto [go, y] : {std::pair{skip, 0.0f}, std::pair{share, -(button.y + spacing)}}) {
    if (RectTransform* r = RectOf(go)) {
      r->SetAnchorMin({0.5f, 1});
      r->SetAnchorMax({0.5f, 1});
      r->SetPivot({0.5f, 1});
    }
    Place(go, button, Vector2{0, y});
    FitCollider(go, button);
    // The labels scale with their buttons.
    if (go)
      for (engine::ui::Text* label : go->GetComponentsInChildren<engine::ui::Text>(true))
        label->fontSize = static_cast<int>(button.y * 0.33f);
  }
}

void LuckyBoxUI::BoxClickEvent(int index) {
  if (index < 0 || index >= static_cast<int>(boxList.size())) return;
  const Box& box = boxList[static_cast<size_t>(index)];
  if (box.isOpen) return;
  if (box.isNeedWatchAD)
    WatchAD(index);
  else
    BoxOpen(box);
}

void LuckyBoxUI::BoxOpen(const Box& curBox) {
  // An open box pays once: asked to open it again, nothing changes.
  if (curBox.isOpen) return;
  const Box target = curBox;  // the caller's box may be one of the list's own entries
  for (int i = 0; i < static_cast<int>(boxList.size()); ++i) {
    Box& box = boxList[static_cast<size_t>(i)];
    ui::UISubManager* group = Group(i);
    if (box == target) {
      box.isOpen = true;
      if (group) {
        group->SetImageSprite(boxButton, boxOnSprite);
        group->SetSelfActive(getCoinPanel, true);
      }
      GetBouns(i);
    } else if (!box.isOpen) {
      box.isNeedWatchAD = true;
      if (group) group->SetSelfActive(aDImage, true);
    }
  }
}

void LuckyBoxUI::GetBouns(int index) {
  if (bounsList.empty()) return;
  const int amount = bounsList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bounsList.size())))];
  if (ui::UISubManager* group = Group(index)) group->SetText(getCoinText, "x" + std::to_string(amount));
  GameController::CollectCoins(amount);
  engine::Debug::Log("宝箱奖励 " + std::to_string(amount));
}

void LuckyBoxUI::WatchAD(int index) {
  const int round = round_;
  engine::Ref<engine::GameObject> self(gameObject());
  platform::ADManager::Get()->WatchAD(
      [this, self, index, round] {
        if (self && round == round_) UnLockBox(index);
      },
      "GamePanel", "UnLockLuckyBoxVideo_Start", "1");
}

void LuckyBoxUI::UnLockBox(int index) {
  if (index < 0 || index >= static_cast<int>(boxList.size())) return;
  Box& box = boxList[static_cast<size_t>(index)];
  // A second answer for the same video, or a box opened meanwhile: it has been paid already.
  if (box.isOpen) return;
  box.isNeedWatchAD = false;
  if (ui::UISubManager* group = Group(index)) group->SetSelfActive(aDImage, false);
  BoxOpen(box);
}

void LuckyBoxUI::ForgetBoxButtonEvent() {
  engine::Debug::Log("不领取宝箱");
  SetIsShowPanel(false);
  GameController::NextLevelNew();
}

void LuckyBoxUI::SharedButtonEvent() {
  if (RecordManager* record = RecordManager::Instance()) record->StopRecord();
}

void LuckyBoxUI::Serialize(engine::Archive& ar) {
  UIBase<LuckyBoxUI>::Serialize(ar);
  ar("boxButton", boxButton)("aDImage", aDImage)("getCoinPanel", getCoinPanel)("coinImage", coinImage)(
      "getCoinText", getCoinText)("forgetBoxButton", forgetBoxButton)("shareButton", shareButton);
  ar("boxOnSprite", boxOnSprite)("boxOffSprite", boxOffSprite)("luckyBoxRect", luckyBoxRect)(
      "luckyBoxText", luckyBoxText)("BoxRect", BoxRect)("ButtonsRect", ButtonsRect);
}

}  // namespace game
