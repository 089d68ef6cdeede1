// The level-complete panel's layout, its shows and hides, and its two buttons.

#include "game/flow/EnvironmentWinPanel.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameState.h"
#include "game/flow/ResultScreens.h"
#include "game/level/Level.h"
#include "game/parking/UITouchHandler.h"

namespace game {

using engine::Vector2;
using engine::ui::RectTransform;

// Runs the level-complete panel from opening to payout. Show lays the panel out and opens it with
// its buttons hidden, SetCount fills in the number, and ShowButtons then brings the buttons in and
// goes on to ShowGetNormalButton. A click on the normal button ends in GetNormalButtonEvent, which
// hides the panel and starts the lucky box routine. hideGeneration_ and hiding_ keep overlapping
// shows and hides apart, while flags in GameState tell the rest of the flow whether the way back
// to the menu is open. References are checked before use, so a template without some element still
// works.
REGISTER_COMPONENT(EnvironmentWinPanel);

namespace {

// Gives null both for a missing component and for one whose transform is not a RectTransform, so
// callers need a single test.
RectTransform* RectOf(engine::Component* c) { return c ? dynamic_cast<RectTransform*>(c->transform()) : nullptr; }

void Place(engine::Component* c, Vector2 size, Vector2 position) {
  if (RectTransform* r = RectOf(c)) {
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
  }
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// Changes the graphic's own colour, not the CanvasGroup, so a button can be transparent while the
// panel around it is opaque.
void SetAlpha(engine::ui::Graphic* g, float alpha) {
  if (g) g->color.a = alpha;
}

engine::ui::Image* ImageOf(engine::ui::Button* b) {
  return b ? b->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

// One list serves reading and writing. hideGeneration_ and hiding_ are left out because they
// describe a fade in progress, which means nothing in a stored template.
void EnvironmentWinPanel::Serialize(engine::Archive& ar) {
  ar("winCanvas", winCanvas)("winCanvasGroup", winCanvasGroup)("winCanvasRect", winCanvasRect)("perfectText",
                                                                                               perfectText);
  ar("coinImage", coinImage)("coinsText", coinsText)("getX3Button", getX3Button)("getX3ButtonText", getX3ButtonText)(
      "videoImage", videoImage);
  ar("noThanksText", noThanksText)("getNormalButton", getNormalButton)("buttonCollider", buttonCollider)(
      "isBouncingCoin", isBouncingCoin)("isGetMulReward", isGetMulReward);
}

void EnvironmentWinPanel::Start() {
  if (getX3Button)
    getX3Button->AddListener([this] {
      // The controller is looked up at the click, on this same game object, so Start does not
      // depend on it being there already.
      if (auto* env = gameObject()->GetComponent<EnvironmentController>()) env->GetX3Click();
    });
  if (getNormalButton) getNormalButton->AddListener([this] { GetNormalButtonEvent(); });
}

// Tests the canvas's own active flag, so an inactive parent does not make the panel count as down.
bool EnvironmentWinPanel::IsShown() const { return winCanvas && winCanvas->gameObject()->activeSelf() && !hiding_; }

engine::Vector3 EnvironmentWinPanel::CoinGatherPoint() const {
  return coinImage ? coinImage->transform()->position() : transform()->position();
}

void EnvironmentWinPanel::Show(const Level& level) {
  engine::Debug::Log("----------->EnvironmentWinPanel");
  // Example: a hide that captured generation 5 finds 6 after this line, and its completion returns
  // without touching the canvas. That completion would also have cleared hiding_, so it is cleared
  // here instead.
  ++hideGeneration_;  // a hide still fading out must not take the panel down again
  hiding_ = false;
  isBouncingCoin = false;
  SetShown(getX3Button, false);
  SetShown(getX3ButtonText, false);
  SetShown(noThanksText, false);
  SetShown(getNormalButton, false);
  if (coinsText) coinsText->SetText("");
  if (winCanvas) winCanvas->gameObject()->SetActive(true);
  if (winCanvasGroup) {
    // A fade-out still running on the group would pull alpha towards 0 against the new fade-in.
    engine::TweenService::Get().KillTarget(winCanvasGroup);
    engine::ui::DOFade(winCanvasGroup, 1, 0.5f);
  }
  LayOut(level.Size());

  auto& tweens = engine::TweenService::Get();
  if (perfectText) {
    perfectText->transform()->SetLocalScale(engine::Vector3::zero());
    tweens.DOScale(perfectText->transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
  }
  if (coinImage) {
    coinImage->transform()->SetLocalScale(engine::Vector3::zero());
    tweens.DOScale(coinImage->transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutBack).SetDelay(0.3f);
  }
}

void EnvironmentWinPanel::LayOut(Vector2 size) {
  // b is a tenth of the canvas's shorter side, since the canvas gets 100 units per unit of lot
  // size. A 6 by 8 lot gives b = 60 and a 600 by 800 canvas, so the headline's 10 b spans the full
  // 600.
  const float b = std::min(size.x, size.y) * 10;
  // Font sizes are whole numbers cut toward zero, worked out in double so that 48 stays 48.
  const double db = b;
  // The small addition keeps a product that lands a hair under a whole number from losing a point.
  // With b = 60 the button label gives 0.32 * 60 * 2.5 = 48, while the headline's 75.6 is still
  // cut to 75.
  auto font = [](double v) { return static_cast<int>(v + 1e-9); };
  if (winCanvasRect) winCanvasRect->SetSizeDelta({size.x * 100, size.y * 100});

  Place(perfectText, {10 * b, 2 * b}, {0, -b});
  if (perfectText) perfectText->fontSize = font(2 * db / 200 * 126);

  Place(coinImage, {1.2f * b, 1.2f * b}, {-b, -4 * b});
  Place(coinsText, {3 * b, 1.4f * b}, {1.4f * b, -4 * b});
  if (coinsText) coinsText->fontSize = font(0.625 * db * 1.4);

  // The buttons stand on their lower edge, so a collider's centre is half the height up.
  Place(getX3Button, {5 * b, 2 * b}, {0, 0.5f * b});
  if (buttonCollider) {
    // A positive depth set in the template is kept. Zero or less becomes 1, so the box is never
    // flat.
    buttonCollider->size = {5 * b, 2 * b, buttonCollider->size.z > 0 ? buttonCollider->size.z : 1};
    buttonCollider->center = {0, b, 0};
  }
  Place(getNormalButton, {5 * b, 2 * b}, {0, 3 * b});
  if (getNormalButton)
    if (engine::Transform* label = getNormalButton->transform()->Find("Label")) {
      // Both anchors go to the parent's middle first: with anchors apart, sizeDelta would be added
      // to the parent's stretch instead of being the label's size.
      if (auto* r = dynamic_cast<RectTransform*>(label)) {
        r->SetAnchorMin({0.5f, 0.5f});
        r->SetAnchorMax({0.5f, 0.5f});
        r->SetSizeDelta({5 * b, 2 * b});
        r->SetAnchoredPosition({0, 0});
      }
      if (auto* text = label->gameObject()->GetComponent<engine::ui::Text>()) text->fontSize = font(0.32 * db * 2.5);
    }
  if (getNormalButton)
    if (auto* box = getNormalButton->gameObject()->GetComponent<engine::BoxCollider>()) {
      box->size = {5 * b, 2 * b, box->size.z > 0 ? box->size.z : 1};
      box->center = {0, b, 0};
    }

  // The video mark and the four characters of the label (0.8 b each) side by side inside the
  // 5 b button: the label once stood 0.4 b out past the button's right edge.
  Place(videoImage, {1.4f * b, 1.4f * b}, {-1.65f * b, 0});
  // Taken about their centres, the mark covers -2.35 b to -0.95 b and the label -0.85 b to 2.45 b,
  // which leaves a gap of 0.1 b and stays within the button's 2.5 b on either side.
  Place(getX3ButtonText, {3.3f * b, 2.5f * b}, {0.8f * b, 0});
  if (getX3ButtonText) getX3ButtonText->fontSize = font(0.32 * db * 2.5);

  if (noThanksText) {
    const float height = 1.1f * b;
    noThanksText->fontSize = font(1.1 * db / 100 * 72);
    // The height above the edge follows the font size after cutting, so the font must be set
    // first. With b = 60 the font is 47 and y is about 32.6.
    Place(noThanksText, {10 * b, height}, {0, noThanksText->fontSize * 0.6944444f});
  }
}

void EnvironmentWinPanel::SetCount(int collected) {
  if (coinsText) coinsText->SetText("+" + std::to_string(collected));
}

void EnvironmentWinPanel::ShowButtons() {
  SetShown(getX3Button, true);
  SetShown(getX3ButtonText, true);
  if (engine::ui::Image* image = ImageOf(getX3Button)) {
    // Alpha goes to 0 before the fade starts, otherwise a button left opaque by an earlier show
    // would have nothing to fade.
    SetAlpha(image, 0);
    engine::ui::DOFade(image, 1, 0.5f).OnComplete([] { UITouchHandler::SetEnabled(true); });
  }
  // The label comes in with its button (a label left transparent would leave a blank button).
  if (getX3ButtonText) {
    SetAlpha(getX3ButtonText, 0);
    engine::ui::DOFade(getX3ButtonText, 1, 0.5f);
  }

  SetAlpha(ImageOf(getNormalButton), 0);
  SetShown(getNormalButton, true);
  if (getNormalButton) getNormalButton->SetEnabled(false);

  UITouchHandler::SetEnabled(true);
  // GetNormalButtonEvent clears this flag again, as does a change to the start stage.
  GameState::WinStage = true;
  ShowGetNormalButton(0);
}

void EnvironmentWinPanel::ShowGetNormalButton(float delayTime) {
  if (getNormalButton) getNormalButton->SetEnabled(true);
  // The delayed call and the fade can outlive the environment this panel belongs to. Both
  // callbacks test this reference before they touch any member.
  engine::Ref<engine::GameObject> self(gameObject());
  engine::TweenService::Get().DelayedCall(delayTime, [this, self] {
    if (!self) return;
    // ReturnMainInterface does nothing while this is false, and SkipLevel sets it false, so this
    // opens the way back to the menu after a skipped level.
    GameState::isReturnActive = true;
    engine::ui::Image* image = ImageOf(getNormalButton);
    auto done = [this, self] {
      if (!self || !getNormalButton) return;
      // Tested when the fade ends, not when it starts, so a multiplied reward begun during the
      // half second still leaves the normal button disabled.
      if (isGetMulReward) {
        getNormalButton->SetEnabled(false);
      } else {
        UITouchHandler::SetEnabled(true);
        getNormalButton->SetEnabled(true);
      }
    };
    // Without an image there is nothing to fade, but the button's final state must still be set,
    // so the completion runs directly.
    if (image)
      engine::ui::DOFade(image, 1, 0.5f).OnComplete(done);
    else
      done();
  });
}

void EnvironmentWinPanel::HideWinCanvas() {
  isBouncingCoin = false;
  if (!winCanvas) return;
  // Each hide takes its own number. A second hide during the fade makes the first one's completion
  // void and finishes the job itself.
  const int generation = ++hideGeneration_;
  // From here on the panel counts as down: an environment built while it fades out (the way
  // back from a sea game rebuilds it) must not copy it as shown, where nothing would take it
  // down.
  hiding_ = true;
  engine::Ref<engine::GameObject> self(gameObject());
  auto off = [this, self, generation] {
    if (!self || generation != hideGeneration_) return;
    hiding_ = false;
    if (winCanvas) winCanvas->gameObject()->SetActive(false);
  };
  // With no group to fade, or a canvas that is not visible in the hierarchy, the panel is switched
  // off at once.
  if (winCanvasGroup && winCanvas->gameObject()->activeInHierarchy()) {
    engine::TweenService::Get().KillTarget(winCanvasGroup);
    engine::ui::DOFade(winCanvasGroup, 0, 0.5f).OnComplete(off);
  } else {
    off();
  }
}

void EnvironmentWinPanel::GetNormalButtonEvent() {
  auto* env = gameObject()->GetComponent<EnvironmentController>();
  // A refused reward leaves the panel up and the flags untouched, so the lucky box is opened only
  // after a payment that was accepted.
  if (!env || !env->TakeNormalReward()) return;
  HideWinCanvas();
  // Shuts the way back to the menu again while the lucky box takes over. NextLevelNew reopens it.
  GameState::isReturnActive = false;
  GameState::WinStage = false;
  auto& open = ResultScreens::Get().ShowLuckyBox;
  if (open)
    StartCoroutine(open(true, 1.0f));
  else
    engine::Debug::LogError("结算界面未接入：LuckyBoxUI");
}

void EnvironmentWinPanel::Init(EnvironmentWinPanel* refference) {
  if (!refference) return;
  // Copies size, position, scale and the raw active flag, and skips the pair when either side has
  // no RectTransform.
  auto copy = [](engine::Component* to, engine::Component* from) {
    RectTransform* a = RectOf(to);
    RectTransform* b = RectOf(from);
    if (!a || !b) return;
    a->SetSizeDelta(b->sizeDelta());
    a->SetAnchoredPosition(b->anchoredPosition());
    a->SetLocalScale(b->localScale());
    to->gameObject()->SetActive(from->gameObject()->activeSelf());
  };
  copy(winCanvasRect, refference->winCanvasRect);
  copy(perfectText, refference->perfectText);
  copy(coinImage, refference->coinImage);
  copy(coinsText, refference->coinsText);
  copy(getX3Button, refference->getX3Button);
  copy(getX3ButtonText, refference->getX3ButtonText);
  copy(videoImage, refference->videoImage);
  copy(noThanksText, refference->noThanksText);
  copy(getNormalButton, refference->getNormalButton);
  // The rectangles carry no text, so the font size and the string are copied separately.
  for (auto [to, from] : {std::pair<engine::ui::Text*, engine::ui::Text*>{perfectText, refference->perfectText},
                          {coinsText, refference->coinsText},
                          {getX3ButtonText, refference->getX3ButtonText},
                          {noThanksText, refference->noThanksText}})
    if (to && from) {
      to->fontSize = from->fontSize;
      to->SetText(from->text());
    }
  // Comes after the rectangle copies, which pass on the raw active flag. IsShown also counts a
  // fading panel as down, and that answer has to be the last one written.
  if (winCanvas && refference->winCanvas) winCanvas->gameObject()->SetActive(refference->IsShown());
  if (winCanvasGroup && refference->winCanvasGroup) winCanvasGroup->alpha = refference->winCanvasGroup->alpha;
  isGetMulReward = refference->isGetMulReward;
}

}  // namespace game
