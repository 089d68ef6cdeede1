#pragma once
// The level-complete panel: a world-space canvas over the lot, part of the environment, shown
// after a skipped level. It lays itself out for the lot's size, marks where the reward coins
// gather, and offers the normal reward or the five-fold video once the coins have arrived.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider;
}  // namespace engine
namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Level;

/// The level-complete panel (beside the EnvironmentController; references set in the template).
class EnvironmentWinPanel : public engine::Component {
 public:
  const char* TypeName() const override { return "EnvironmentWinPanel"; }
  void Serialize(engine::Archive& ar) override;
  /// Binds the two buttons: the video to GetX3Click, the normal reward to GetNormalButtonEvent.
  void Start() override;

  /// Opens the panel laid out for `level`: headline and coin icon pop in, the buttons wait.
  void Show(const Level& level);
  /// Lays the panel out for a lot of `size` (the headline, coin, buttons and lines scale with its
  /// shorter side).
  void LayOut(engine::Vector2 size);
  /// The coins have arrived: the video button fades in, then the normal button.
  void ShowButtons();
  /// Enables the normal button and fades it in after `delayTime` seconds.
  void ShowGetNormalButton(float delayTime);
  /// Fades the panel out over 0.5 s, then deactivates its canvas.
  void HideWinCanvas();
  /// The normal button: pays the level's reward, hides the panel and opens the lucky box.
  void GetNormalButtonEvent();
  /// Copies the layout and the shown state of another panel (a new environment keeps the board).
  void Init(EnvironmentWinPanel* refference);
  /// Writes the count of arrived coins beside the icon ("+" and the number).
  void SetCount(int collected);

  /// Where the reward coins gather: the coin icon's world position.
  engine::Vector3 CoinGatherPoint() const;
  /// Whether the panel's canvas is up (a panel fading out on its way down is not).
  bool IsShown() const;

  engine::ui::Canvas* winCanvas = nullptr;
  engine::ui::CanvasGroup* winCanvasGroup = nullptr;
  engine::ui::RectTransform* winCanvasRect = nullptr;
  engine::ui::Text* perfectText = nullptr;
  engine::ui::Image* coinImage = nullptr;
  engine::ui::Text* coinsText = nullptr;
  engine::ui::Button* getX3Button = nullptr;
  engine::ui::Text* getX3ButtonText = nullptr;
  engine::ui::Image* videoImage = nullptr;
  engine::ui::Text* noThanksText = nullptr;
  engine::ui::Button* getNormalButton = nullptr;
  engine::BoxCollider* buttonCollider = nullptr;
  bool isBouncingCoin = false;
  /// A multiplied reward is being paid; the normal button then stays disabled.
  bool isGetMulReward = false;
  bool& IsGetMulReward() { return isGetMulReward; }

 private:
  int hideGeneration_ = 0;
  bool hiding_ = false;
};

}  // namespace game
