/*
 * Shows and hides the policy page by switching its own object's active state; Awake connects the
 * button at the fixed path "Window/CloseButton" and silently does without it if the object or its
 * Button is missing.
 */
#include "platform/bridge/YinsiInGane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace platform {

REGISTER_COMPONENT(YinsiInGane);

void YinsiInGane::Awake() {
  if (engine::Transform* t = transform()->Find("Window/CloseButton"))
    if (auto* b = t->gameObject()->GetComponent<engine::ui::Button>()) b->AddListener([this] { closeButton(); });
}

void YinsiInGane::openButton() { gameObject()->SetActive(true); }
void YinsiInGane::closeButton() { gameObject()->SetActive(false); }

}  // namespace platform
