#include "engine/ui/CanvasGroup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

REGISTER_COMPONENT(CanvasGroup);

namespace {
// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
  for (const GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    bool stop = false;
    // Asked for every button on every frame: the components are walked in place, not listed.
    for (const auto& c : g->components()) {
      auto* cg = dynamic_cast<CanvasGroup*>(c.get());
      if (!cg || cg->destroying_ || !cg->enabled()) continue;
      f(*cg);
      stop = stop || cg->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
  // With no enabled group this stays 1; 0.5 here under 0.5 on a parent gives 0.25.
  float a = 1;
  ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Serialize(Archive& ar) {
  ar("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)("ignoreParentGroups",
                                                                                     ignoreParentGroups);
}

}  // namespace engine::ui
