/*
 * Carries one toast from its appearance to its return to the pool. The setters colour, label and
 * time the toast and record a layout; Show then applies that layout and plays the entry. The end
 * of the entry schedules Cancel, which plays the exit, and the end of the exit hands the object
 * back to LTToastManager. Without an animator the entry and exit steps call their follow-ups
 * directly, so the same chain runs with no animation.
 */
#include "ui/core/LTToast.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimator.h"
#include "ui/core/LTToastManager.h"

namespace ui {

REGISTER_COMPONENT(LTToast);

using engine::Vector2;
using engine::Vector3;

void LTToast::Awake() {
  rectTransform = dynamic_cast<engine::ui::RectTransform*>(transform());
  mAnimator = gameObject()->GetComponent<engine::ui::TweenAnimator>();
  RegisterMessage("EnterDone", [this](const std::string&) { EnterDone(); });
  RegisterMessage("ExitDone", [this](const std::string&) { ExitDone(); });
}

void LTToast::SetColor(engine::Color backColor, engine::Color textColor) {
  if (background) background->color = backColor;
  if (toastStr) toastStr->color = textColor;
}

void LTToast::SetText(const std::string& str) {
  if (toastStr) toastStr->SetText(str);
}

void LTToast::SetDuring(float during) { duringTime = during; }

// Only records the choice; the overload without arguments applies it when Show runs.
void LTToast::SetPositionAndSize(Position position) { showPosition = position; }

void LTToast::SetPositionAndSize(Vector2 min, Vector2 max, Vector2 pivot, Vector3 anchoredPosition, Vector2 size) {
  customMin_ = min;
  customMax_ = max;
  customPivot_ = pivot;
  customPosition_ = anchoredPosition;
  customSize_ = size;
  showPosition = Position::Custom;
}

void LTToast::SetPositionAndSize() {
  if (!rectTransform) return;
  Vector2 min, max, pivot, size{0, 50};
  Vector3 pos{0, 0, 0};
  switch (showPosition) {
    case Position::Bottom:
      min = {0, 0}, max = {1, 0}, pivot = {0.5f, 0};
      break;
    case Position::Custom:
      min = customMin_, max = customMax_, pivot = customPivot_, pos = customPosition_, size = customSize_;
      break;
    default:
      // Top shares this branch, so the error is logged only for a value outside the enum, and the
      // toast still gets the Top layout.
      if (showPosition != Position::Top) engine::Debug::LogError("检测到未定义位置，采用默认位置");
      min = {0, 1}, max = {1, 1}, pivot = {0.5f, 1};
      break;
  }
  rectTransform->SetAnchorMin(min);
  rectTransform->SetAnchorMax(max);
  rectTransform->SetPivot(pivot);
  rectTransform->SetSizeDelta(size);
  rectTransform->SetAnchoredPosition3D(pos);
}

void LTToast::Show() {
  // Raising the count cuts off timers of earlier shows: a call scheduled with show 1 finds 2 here
  // after a reuse and does nothing.
  ++showCount_;
  gameObject()->SetActive(true);
  // A reused toast still has this set from its last exit; left true, it would make Cancel return
  // at once.
  isExit = false;
  LTToastManager* m = LTToastManager::Instance();
  if (m && m->_ShowCanvas) transform()->SetParent(m->_ShowCanvas->transform(), false);
  transform()->SetLocalScale(Vector3::one());
  SetPositionAndSize();
  if (mAnimator)
    mAnimator->Play(ENTER_KEY);
  else
    EnterDone();
}

void LTToast::EnterDone() {
  uint64_t show = showCount_;
  // The callback holds this reference and tests it first, because reading showCount_ through a
  // destroyed toast would be invalid.
  engine::Ref<engine::Component> self(this);
  engine::TweenService::Get()
      .DelayedCall(duringTime,
                   [self, this, show] {
                     // Only the show that scheduled it, and only while the toast is out.
                     if (self && show == showCount_ && gameObject()->activeInHierarchy()) Cancel();
                   })
      .SetTarget(this);
}

void LTToast::Cancel() {
  // An early Cancel by a caller and the later timed one may both arrive; the second must not
  // restart the exit.
  if (isExit) return;
  isExit = true;
  if (mAnimator)
    mAnimator->Play(EXIT_KEY);
  else
    ExitDone();
}

void LTToast::ExitDone() {
  LTToastManager* m = LTToastManager::Instance();
  if (!m) return;
  // Reparent before returning: with a full pool ReturnToast destroys the object.
  transform()->SetParent(m->transform(), false);
  m->ReturnToast(this);
}

void LTToast::Serialize(engine::Archive& ar) {
  // The names stand in the order of the enum values 0, 1 and 2. The custom anchors, pivot,
  // position and size are not serialized, so they keep their defaults until set in code.
  static const char* const kPositions[] = {"Bottom", "Top", "Custom"};
  ar("background", background)("toastStr", toastStr)("duringTime", duringTime);
  engine::ui::EnumField(ar, "showPosition", showPosition, kPositions);
}

}  // namespace ui
