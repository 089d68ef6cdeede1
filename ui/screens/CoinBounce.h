#pragma once
// What the win and the lose screen share: the delayed show or hide of their content, the bounce
// of the coin count and the look of the multiplied-reward button.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "game/flow/TimerManager.h"
#include "ui/core/UIBase.h"

namespace ui {

/// Shows or hides the content of `panel` after `delay` seconds on the timer service (at once
/// without one). The latest call wins: `generation` counts the calls, so a hide still due does
/// not blank a screen shown since.
template <class T>
void SetShownLater(UIBase<T>& panel, int& generation, bool value, float delay) {
  const int mine = ++generation;
  game::TimerManager* timers = game::TimerManager::Instance();
  if (!timers) {
    panel.SetIsShowPanel(value);
    return;
  }
  engine::Ref<engine::GameObject> self(panel.gameObject());
  int* latest = &generation;
  timers->AddTimer(
      [&panel, self, latest, mine, value] {
        if (self && *latest == mine) panel.SetIsShowPanel(value);
      },
      delay);
}

/// Scales the coin text and icon of `panel` to 1.2 and back over 0.1 s each way, clearing
/// `bouncing` at the end, and writes "+" and `amount`. A call while `bouncing` is set is ignored.
template <class T>
void BounceCoin(UIBase<T>& panel, const std::string& textName, const std::string& imageName, bool& bouncing,
                int amount) {
  if (bouncing) return;
  engine::GameObject* text = panel.GetWidgetGameObject(textName);
  engine::GameObject* image = panel.GetWidgetGameObject(imageName);
  bouncing = true;
  panel.SetText(textName, "+" + std::to_string(amount));
  auto& tweens = engine::TweenService::Get();
  if (!image) {
    bouncing = false;
    return;
  }
  // The text's way back is a delayed tween of its own, so the image's callback holds only what
  // fits in the tween record (a rain gathers 150 coins, each bouncing the count).
  if (text) {
    tweens.DOScale(text->transform(), 1.2f, 0.1f);
    tweens.DOScale(text->transform(), 1.0f, 0.1f).SetDelay(0.1f);
  }
  engine::Ref<engine::GameObject> imageRef(image);
  bool* flag = &bouncing;
  tweens.DOScale(image->transform(), 1.2f, 0.1f).OnComplete([imageRef, flag] {
    if (!imageRef) {
      *flag = false;
      return;
    }
    engine::TweenService::Get().DOScale(imageRef->transform(), 1.0f, 0.1f).OnComplete([flag] { *flag = false; });
  });
}

/// The multiplied-reward button enabled with a white image, or disabled with a grey one.
template <class T>
void SetMulButton(UIBase<T>& panel, const std::string& buttonName, bool isActive) {
  panel.SetButtonActive(buttonName, isActive);
  panel.SetImageColor(buttonName, isActive ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
}

}  // namespace ui
