#pragma once
// Shows toasts on a canvas and keeps a small pool of toast objects for reuse.

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/core/LTToast.h"

namespace engine::ui {
class Canvas;
}

namespace ui {

/// The toast service of a scene.
class LTToastManager : public engine::Component {
 public:
  const char* TypeName() const override { return "LTToastManager"; }

  /// The manager created last.
  static LTToastManager* Instance() { return mInstance; }

  /// Where toasts are shown.
  engine::Ref<engine::ui::Canvas> _ShowCanvas;
  /// Most toasts kept for reuse.
  int _ToastPoolSize = 5;
  /// Template name of the toast object.
  std::string _PreToast;
  /// Toasts ready for reuse, parked under the manager's object.
  std::deque<engine::Ref<LTToast>> toastPool;

  /// Checks the canvas and the template, then makes one toast for the pool.
  void Init();
  /// A toast from the pool, or a new one from the template; nullptr when none can be made.
  LTToast* GetToast();
  /// Pools the toast while the pool has room, else destroys it; a pooled toast stays pooled once.
  void ReturnToast(LTToast* toast);

  LTToast* ShowToast(const std::string& str);
  LTToast* ShowToast(const std::string& str, float duringTime);
  LTToast* ShowToast(const std::string& str, engine::Color backColor, engine::Color textColor);
  LTToast* ShowToast(const std::string& str, engine::Color backColor, engine::Color textColor, float duringTime);
  /// At the bottom; the toast also goes back to the pool after `delayTime`, whatever its animation.
  LTToast* ShowToast(const std::string& str, engine::Color backColor, engine::Color textColor, float duringTime,
                     float delayTime);

  void Awake() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  LTToast* Show(const std::string& str, engine::Color back, engine::Color text, float during,
                LTToast::Position position);
  static inline LTToastManager* mInstance = nullptr;
};

}  // namespace ui
