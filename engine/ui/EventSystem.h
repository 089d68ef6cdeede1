#pragma once
// The pointer event system. The front end (or the automation driver) reports presses, moves and
// releases in screen pixels (origin bottom-left, y up); they are queued and handled in the
// frame's input phase. A press goes to the top-most widget under the pointer that the pointer
// can hit (a raycast target not let through by a canvas group), and from there to the nearest
// object at or above it that handles the event, so a panel shown above the board takes the
// events it covers. Presses that hit no widget go to the fallback handler, when one is set.
//
// Order of one gesture: PointerDown -> (moves past the drag threshold) BeginDrag -> Drag ... ->
// PointerUp -> Click (only when the release is over the pressed click handler and no drag began)
// -> EndDrag.
//
// World-space buttons are not hit by the pointer: the game casts its own ray against their
// colliders and calls ExecuteSubmit on the object it hits.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

/// The state of one pointer, handed to every handler.
struct PointerEventData {
  int pointerId = 0;
  /// Current screen position, where the press began, and the move since the last event.
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
  /// The top-most widget under the pointer when the event happened (nullptr: none).
  GameObject* hit = nullptr;
  /// The objects that took the press, the click and the drag.
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerClick;
  Ref<GameObject> pointerDrag;
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
/// A press from outside the pointer path (a ray hit on a world-space button).
struct ISubmitHandler {
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};
/// Typed text for the selected widget (input fields).
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnBackspace() = 0;
  virtual void OnDeselect() {}
};

/// The event system of a Runtime (rt.Service<EventSystem>() or EventSystem::Get()).
class EventSystem : public RuntimeService {
 public:
  explicit EventSystem(Runtime& rt);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem& Get();

  // --- Input (queued until the next input phase) --------------------------------------------
  void PointerDown(Vector2 screen, int pointerId = 0);
  void PointerMove(Vector2 screen, int pointerId = 0);
  void PointerUp(Vector2 screen, int pointerId = 0);
  /// Text typed on the keyboard, for the selected input field.
  void TypeText(const std::string& utf8);
  void Backspace();
  /// Handles every queued event now (the input phase calls it).
  void Process();

  // --- Queries ------------------------------------------------------------------------------
  /// The top-most widget under a screen point that the pointer can hit, or nullptr.
  GameObject* RaycastScreen(Vector2 screen);
  /// Whether a widget lies under the point.
  bool IsPointerOverWidget(Vector2 screen) { return RaycastScreen(screen) != nullptr; }
  /// The state of a pointer (pressed, dragging, positions).
  const PointerEventData& Pointer(int pointerId = 0);

  /// Sends a submit to the nearest handler at or above the object (the press of a world-space
  /// button hit by a ray); false when nothing there takes it.
  static bool ExecuteSubmit(GameObject* target);

  /// Receives the pointer events that hit no widget (the board), or none.
  void SetFallbackHandler(GameObject* go) { fallback_ = go; }
  GameObject* fallbackHandler() const { return fallback_.Get(); }
  /// The widget that receives typed text (set by a click on an input field).
  void SetSelected(GameObject* go);
  GameObject* selected() const { return selected_.Get(); }

  /// Pixels a pressed pointer must move before a drag begins.
  float dragThreshold = 10;

 private:
  enum class Kind { Down, Move, Up, Text, Backspace };
  struct Pending {
    Kind kind;
    Vector2 position;
    int pointerId;
    std::string text;
  };
  PointerEventData& State(int pointerId);
  void HandleDown(PointerEventData& e, Vector2 p);
  void HandleMove(PointerEventData& e, Vector2 p);
  void HandleUp(PointerEventData& e, Vector2 p);

  Runtime& rt_;
  std::vector<Pending> queue_, processing_;
  std::vector<Canvas*> allRoots_, roots_;
  std::deque<PointerEventData> pointers_;
  Ref<GameObject> fallback_;
  Ref<GameObject> selected_;
  int hook_ = 0;
};

/// The nearest enabled component of type H at or above the object (nullptr: none); `owner`
/// gets the object that carries it.
template <class H>
H* FindEventHandler(GameObject* go, GameObject** owner = nullptr);

}  // namespace engine::ui

#include "engine/core/GameObject.h"

namespace engine::ui {
template <class H>
H* FindEventHandler(GameObject* go, GameObject** owner) {
  for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    for (const auto& owned : g->components()) {
      Component* c = owned.get();
      if (c->destroying_) continue;
      if (auto* h = dynamic_cast<H*>(c))
        if (c->isActiveAndEnabled()) {
          if (owner) *owner = g;
          return h;
        }
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}
}  // namespace engine::ui
