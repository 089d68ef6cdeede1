// The challenge list: its buttons built from the level database, their marks and shades, the
// start of a level, and the paging by drag.

#include "ui/screens/ChallengeUI.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/MiniGameBase.h"

namespace ui {

REGISTER_COMPONENT(ChallengeUI);

namespace {

// The layout numbers work together: pages lie kPageWidth apart, and the container rests at
// kFirstPageX for page 0, at -816 for page 1 and at -1416 for page 2.
constexpr int kPerPage = 6;
constexpr float kPageWidth = 600;
constexpr float kFirstPageX = -216;

// Accepts a null object and answers nullptr for a missing path, so callers can treat the
// template's parts as optional.
engine::GameObject* Child(engine::GameObject* go, const char* path) {
  engine::Transform* t = go ? go->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

engine::GameObject* FindByName(engine::GameObject* go, const std::string& name) {
  if (go->name == name) return go;
  for (engine::Transform* t : go->transform()->children())
    if (engine::GameObject* found = FindByName(t->gameObject(), name)) return found;
  return nullptr;
}

int ChallengeCount() { return game::GameController::LevelDatabase().ChallengeLevelsCount(); }

// The level's picture as a sprite name: content paths ("levels/thumbs/x.png") lose the ending.
std::string PictureSprite(const std::string& path) {
  const std::string png = ".png";
  // The strict comparison leaves a path that is only ".png" unchanged instead of making it empty.
  if (path.size() > png.size() && path.compare(path.size() - png.size(), png.size(), png) == 0)
    return path.substr(0, path.size() - png.size());
  return path;
}

}  // namespace

// Rounds up: 12 levels give 2 pages, 13 give 3, and 0 still gives 1.
int ChallengeUI::PageCount(int levels) { return std::max(1, (levels + kPerPage - 1) / kPerPage); }

// Index 9 is slot 3 of page 1: x = 1 * 230 + 600 + 100 = 930 and y = 1 * -270 - 120 = -390. The
// 600 must stay equal to kPageWidth, or the buttons drift away from where the pages snap.
engine::Vector2 ChallengeUI::ButtonPosition(int i) {
  return {static_cast<float>((i % kPerPage % 2) * 230 + (i / kPerPage) * 600 + 100),
          static_cast<float>(((i % kPerPage) / 2) * (-270) - 120)};
}

// Only the direction from the resting position matters, not the distance. From page 1 (rest -816),
// x = -900 leads to page 2 and x = -700 to page 0; x equal to the rest keeps the page.
int ChallengeUI::PageAfterDrag(float x, int page, int pages) {
  const float rest = static_cast<float>(page) * -kPageWidth + kFirstPageX;
  int next = page;
  if (x < rest)
    next = page + 1;
  else if (x > rest)
    next = page - 1;
  // Right of the first page's rest position the answer is page 0, whichever page the drag began
  // on.
  if (x - kFirstPageX > 0) next = 0;
  return std::clamp(next, 0, std::max(0, pages - 1));
}

int ChallengeUI::UnlockedIndex() {
  platform::MiniGameBase* bridge = platform::MiniGameBase::Existing();
  // The count is one past the last index, so every level lies below it and none is shaded.
  if (bridge && bridge->IsNoAdModel()) return ChallengeCount();
  return game::GameState::Unlock_ChallengeLevelId;
}

void ChallengeUI::Awake() {
  UIBase<ChallengeUI>::Awake();
  // A duplicate must not take over the action that the live instance has installed.
  if (Instance() != this) return;
  game::GameUIController::Actions().ShowChallengePanel = [this](bool value) { ShowChallengePanelEvent(value); };
}

void ChallengeUI::OnDestroy() {
  // The action captures `this`, so it has to be cleared before the object goes. A duplicate leaves
  // it alone, as it belongs to the live instance.
  if (Instance() == this) game::GameUIController::Actions().ShowChallengePanel = nullptr;
  UIBase<ChallengeUI>::OnDestroy();
}

void ChallengeUI::Serialize(engine::Archive& ar) {
  UIBase<ChallengeUI>::Serialize(ar);
  ar("ChallengeLvButton", ChallengeLvButton)("PageDot", PageDot)("pageNum", pageNum);
}

void ChallengeUI::Start() {
  // The base calls the virtual Init, so the widgets are marked and the list is hidden before the
  // build is scheduled.
  UIBase<ChallengeUI>::Start();
  if (Instance() != this) return;
  // The timer may fire after the panel is destroyed; the callback tests this reference before it
  // touches `this`.
  engine::GameObjectRef self(gameObject());
  auto build = [this, self] {
    if (self) StartCoroutine(BuildButtons());
  };
  if (game::TimerManager* timers = game::TimerManager::Instance())
    timers->AddTimer(build, 0.5f);
  else
    build();
}

void ChallengeUI::Init() {
  // Must come first: the widgets are marked here, and the close button below is looked up by its
  // registered name.
  UIBase<ChallengeUI>::Init();
  CheckPagesPos = {kFirstPageX, 0, 0};
  if (engine::ui::RectTransform* c = Container()) c->SetAnchoredPosition({CheckPagesPos.x, CheckPagesPos.y});
  // Calls the base directly to hide the content without the slide, the banner call or the change
  // to board touches that ShowChallengePanelEvent makes.
  UIBase<ChallengeUI>::ShowPanelEvent(false);
  AddButtonListener(CloseBtn, [this] {
    game::GameAudioController::PlayButtonAudio();
    ShowChallengePanelEvent(false);
  });
  pageNum = 0;
}

// Looks the container up anew on each call, and through FindWidget, which gives no warning when
// the name is not registered yet. Callers must handle nullptr.
engine::ui::RectTransform* ChallengeUI::Container() {
  UIManager* m = UIManager::Instance();
  engine::GameObject* go = m ? m->FindWidget(Name(), CheckFrame) : nullptr;
  if (!go) go = FindByName(gameObject(), CheckFrame);  // before the widgets are marked
  return go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr;
}

// Runs as a coroutine started from Start. If the container or the button template is missing it
// logs an error and ends with built_ still false, which keeps showLevelFrame inactive.
engine::Routine ChallengeUI::BuildButtons() {
  auto& db = game::GameController::LevelDatabase();
  // An empty database gets one more frame to fill; the count is read again afterwards.
  if (db.ChallengeLevelsCount() == 0) co_await engine::NextFrame{};
  engine::ui::RectTransform* container = Container();
  if (!container) {
    engine::Debug::LogError("ChallengeUI: 没有找到 " + CheckFrame);
    co_return;
  }
  for (engine::Transform* child : container->children()) child->gameObject()->SetActive(false);
  const int n = db.ChallengeLevelsCount();
  engine::Debug::Log("关卡长度  " + std::to_string(n));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* button = engine::Runtime::Current().Instantiate(ChallengeLvButton, container);
    if (!button) {
      engine::Debug::LogError("ChallengeUI: 没有关卡按钮模板 " + ChallengeLvButton);
      co_return;
    }
    button->name = "Level" + std::to_string(i + 1);
    if (auto* r = dynamic_cast<engine::ui::RectTransform*>(button->transform()))
      r->SetAnchoredPosition(ButtonPosition(i));
    button->SetActive(true);
    // The index is captured by value, so each button keeps its own level number; the label shows
    // that index plus one.
    if (auto* b = button->GetComponent<engine::ui::Button>()) b->AddListener([this, i] { levelBtnClick(i); });
    const game::Level* level = db.GetLevel(i, game::LevelType::challenge);
    // Without a level picture the image keeps the template's sprite.
    if (engine::GameObject* pic = Child(button, "mask/pic"))
      if (auto* image = pic->GetComponent<engine::ui::Image>(); image && level && !level->sprite.empty())
        image->sprite = PictureSprite(level->sprite);
    if (engine::GameObject* number = Child(button, "Number"))
      if (auto* text = number->GetComponent<engine::ui::Text>()) text->SetText(std::to_string(i + 1));
  }
  pages_ = PageCount(n);
  // One dot per page under the indicator, which slides along them.
  if (engine::GameObject* point = GetWidgetGameObject(ProcessPoint)) {
    engine::Transform* dots = point->transform()->parent();
    // Dots are 50 apart, so shifting their parent left by 25 per extra page centres the row: 3
    // pages give -50 with dots at 0, 50 and 100.
    if (auto* r = dynamic_cast<engine::ui::RectTransform*>(dots))
      r->SetAnchoredPosition({-(pages_ - 1) * 25.0f, r->anchoredPosition().y});
    if (!PageDot.empty())
      for (int p = 0; p < pages_; ++p) {
        engine::GameObject* dot = engine::Runtime::Current().Instantiate(PageDot, dots);
        if (!dot) break;
        if (auto* r = dynamic_cast<engine::ui::RectTransform*>(dot->transform()))
          r->SetAnchoredPosition({p * 50.0f, 0});
        dot->transform()->SetSiblingIndex(0);  // under the indicator
      }
  }
  // Has to be set before the call below, which returns at once while it is false.
  built_ = true;
  // The list may have been opened before the buttons existed; that opening could not mark them, so
  // it is done now.
  if (isShowPanel) showLevelFrame();
  co_await engine::NextFrame{};
}

// Opening and closing both pass through here, which keeps the slide, the shown state, the board's
// touches and the banner in step.
void ChallengeUI::ShowChallengePanelEvent(bool value) {
  engine::Debug::Log(std::string("展示挑战关卡     -------") + (value ? "True" : "False"));
  closing_ = !value;
  DoFadeFrame(ChallengeMain, value ? engine::Vector2{0, 105} : engine::Vector2{0, 205}, value, 0.5f);
  engine::GameObjectRef self(gameObject());
  auto show = [this, self, value] {
    if (self) UIBase<ChallengeUI>::ShowPanelEvent(value);
  };
  // Closing hides the content only after 0.5 s, the length of the fade started above; hiding it at
  // once would cut the fade off.
  if (game::TimerManager* timers = game::TimerManager::Instance())
    timers->AddTimer(show, value ? 0.0f : 0.5f);
  else
    show();
  if (value) showLevelFrame();
  game::UITouchHandler::SetEnabled(!value);
  platform::MiniGameBase::Instance()->ShowBannerAd(value);
}

// With 10 levels and an unlocked index of 3, levels 0 to 2 get the completed mark, level 3 has
// neither mark nor shade, and 4 to 9 are shaded. Does nothing until the buttons are built.
void ChallengeUI::showLevelFrame() {
  engine::ui::RectTransform* container = Container();
  if (!container || !built_) return;
  const int u = UnlockedIndex();
  const int n = ChallengeCount();
  std::vector<engine::Transform*> kids = container->children();
  for (int i = 0; i < n && i < static_cast<int>(kids.size()); ++i) {
    engine::GameObject* button = kids[static_cast<size_t>(i)]->gameObject();
    if (engine::GameObject* done = Child(button, "true")) done->SetActive(i < u || n == u + 1);
    if (engine::GameObject* black = Child(button, "mask/black")) {
      black->SetActive(u < i);
      if (auto* image = black->GetComponent<engine::ui::Image>()) engine::ui::DOFade(image, 0.6f, 0.8f);
    }
  }
}

void ChallengeUI::levelBtnClick(int index) {
  const int u = UnlockedIndex();
  // The unlocked index itself is playable. The count is tested as well because in the no-ad
  // configuration the unlocked index equals the count.
  if (index < 0 || index > u || index >= ChallengeCount()) return;  // locked: ignored
  // A level has been chosen and the list is fading out: a second press (a double tap) used to
  // start the level again over the first start, spending stamina twice and leaving the first
  // start's cars standing unseen on the lot, where they took the presses meant for the cars.
  if (closing_) return;
  game::GameAudioController::PlayButtonAudio();
  game::GameController::StartGame_ChallengeType(index);
  ShowChallengePanelEvent(false);
}

void ChallengeUI::OnBeginDrag(engine::ui::PointerEventData& e) { pressX_ = e.pressPosition.x; }

void ChallengeUI::OnDrag(engine::ui::PointerEventData& e) {
  engine::ui::RectTransform* c = Container();
  if (!c) return;
  // A snap still running would keep moving the container against the finger.
  engine::TweenService::Get().KillTarget(c);
  // Measured from the page's resting position, not the current one, so repeated events do not add
  // up: a pointer 100 to the left of the press puts the container 80 left of rest.
  c->SetAnchoredPosition({CheckPagesPos.x + 0.8f * (e.position.x - e.pressPosition.x), CheckPagesPos.y});
}

void ChallengeUI::OnEndDrag(engine::ui::PointerEventData&) {
  engine::ui::RectTransform* c = Container();
  if (!c) return;
  SnapToPage(PageAfterDrag(c->anchoredPosition().x, pageNum, pages_));
}

// The resting position and page number change at once while the container and indicator take 0.1 s
// to arrive, so a new drag that interrupts the tween already starts from the new page.
void ChallengeUI::SnapToPage(int page) {
  CheckPagesPos = {page * -kPageWidth + kFirstPageX, 0, 0};
  pageNum = page;
  if (engine::ui::RectTransform* c = Container()) engine::ui::DOAnchorPos(c, {CheckPagesPos.x, CheckPagesPos.y}, 0.1f);
  // The 50 per page matches the spacing of the dots in BuildButtons, so the indicator stops on its
  // page's dot.
  if (engine::GameObject* point = GetWidgetGameObject(ProcessPoint))
    if (auto* r = dynamic_cast<engine::ui::RectTransform*>(point->transform()))
      engine::ui::DOAnchorPos(r, {page * 50.0f, r->anchoredPosition().y}, 0.1f);
}

}  // namespace ui
