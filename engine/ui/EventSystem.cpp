#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RunTape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine::ui {

EventSystem::EventSystem(Runtime& rt) : rt_(rt) {
  // Before any Update, so that components see this frame's input.
  hook_ = rt_.AddHook(FramePhase::Input, -100, [this] { Process(); });
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Get() { return Runtime::Current().Service<EventSystem>(); }

// Every pointer event and typed text enters here, from the window and the driver alike: the run
// tape hears it here (a recording of the run).
void EventSystem::PointerDown(Vector2 p, int id) {
  RunTape::NotePointer('d', p, id);
  queue_.push_back({Kind::Down, p, id, {}});
}
void EventSystem::PointerMove(Vector2 p, int id) {
  RunTape::NotePointer('m', p, id);
  queue_.push_back({Kind::Move, p, id, {}});
}
void EventSystem::PointerUp(Vector2 p, int id) {
  RunTape::NotePointer('u', p, id);
  queue_.push_back({Kind::Up, p, id, {}});
}
void EventSystem::TypeText(const std::string& utf8) {
  RunTape::NoteText(utf8);
  queue_.push_back({Kind::Text, {}, 0, utf8});
}
void EventSystem::Backspace() {
  RunTape::NoteBackspace();
  queue_.push_back({Kind::Backspace, {}, 0, {}});
}

PointerEventData& EventSystem::State(int id) {
  for (auto& p : pointers_)
    if (p.pointerId == id) return p;
  // Growing a deque at the end leaves references to its elements valid, so a handler may bring in
  // a new pointer id while an earlier state is still in use.
  pointers_.push_back({});
  pointers_.back().pointerId = id;
  return pointers_.back();
}

const PointerEventData& EventSystem::Pointer(int id) { return State(id); }

void EventSystem::SetSelected(GameObject* go) {
  GameObject* old = selected_.Get();
  if (old == go) return;
  // The new selection is stored before OnDeselect runs, so the old field's handler already sees it
  // in selected().
  selected_ = go;
  if (old)
    if (auto* h = FindEventHandler<ITextInputHandler>(old)) h->OnDeselect();
}

GameObject* EventSystem::RaycastScreen(Vector2 p) {
  RefreshLayout(rt_);
  // Every pointer event of a drag asks this: the lists are kept, and nothing is allocated.
  Canvas::RootCanvases(rt_, allRoots_);
  roots_.clear();
  for (Canvas* c : allRoots_)
    if (c->renderMode == RenderMode::ScreenSpace) {
      // Draw order is ascending sorting order, then scene order (a stable insertion).
      auto at = roots_.end();
      while (at != roots_.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
      roots_.insert(at, c);
    }
  struct Probe {
    Vector2 p;
    Vector3 point;
    GameObject* top = nullptr;
  } probe{p, {p.x, p.y, 0}};
  // Test the canvases backwards: the last drawn is on top.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    probe.top = nullptr;
    ForEachGraphic(**it, [&probe](const GraphicVisit& v) {  // one reference: no allocation
      Graphic* g = v.graphic;
      if (!g->raycastTarget) return;
      RectTransform* rt = g->rectTransform();
      if (!rt || !rt->ContainsWorldPoint(probe.point)) return;
      const Vector2 q = probe.p;
      if (v.clip && !(q.x >= v.clipRect.xMin() && q.x <= v.clipRect.xMax() && q.y >= v.clipRect.yMin() &&
                      q.y <= v.clipRect.yMax()))
        return;
      if (!CanvasGroup::BlocksRaycasts(g->gameObject())) return;
      probe.top = g->gameObject();  // later in draw order = on top
    });
    if (probe.top) return probe.top;
  }
  return nullptr;
}

void EventSystem::HandleDown(PointerEventData& e, Vector2 p) {
  if (e.pressed) HandleUp(e, e.position);  // a lost release: finish the old gesture first
  GameObject* hit = RaycastScreen(p);
  if (!hit) hit = fallback_.Get();
  e.hit = hit;
  e.position = e.pressPosition = p;
  e.delta = {};
  e.pressed = true;
  e.dragging = false;
  e.eligibleForClick = true;
  GameObject* owner = nullptr;
  // The click owner is settled before OnPointerDown runs, so the handler finds it already in the
  // event data.
  FindEventHandler<IPointerClickHandler>(hit, &owner);
  e.pointerClick = owner;
  if (auto* h = FindEventHandler<IPointerDownHandler>(hit, &owner)) {
    e.pointerPress = owner;
    h->OnPointerDown(e);
  } else {
    // With no down handler, the click owner also counts as pressed and can receive OnPointerUp.
    e.pointerPress = e.pointerClick;
  }
  GameObject* dragOwner = nullptr;
  FindEventHandler<IDragHandler>(hit, &dragOwner);
  e.pointerDrag = dragOwner;
  // A press elsewhere takes the keyboard away from the selected field.
  GameObject* sel = selected_.Get();
  if (sel && (!hit || !hit->transform()->IsChildOf(sel->transform()))) SetSelected(nullptr);
}

void EventSystem::HandleMove(PointerEventData& e, Vector2 p) {
  // The delta needs the previous position, so it is taken before the position is overwritten.
  e.delta = p - e.position;
  e.position = p;
  // A hovering pointer updates only its position and delta; no raycast is made and hit keeps its
  // last value.
  if (!e.pressed) return;
  e.hit = RaycastScreen(p);
  if (!e.hit) e.hit = fallback_.Get();
  GameObject* drag = e.pointerDrag.Get();
  if (!drag) return;
  // Distance is measured from the press, not from the last move. With a threshold of 10, a press
  // at (100, 100) starts dragging at (106, 108), exactly 10 away, and the same event goes on to
  // OnDrag.
  if (!e.dragging && Vector2::Distance(p, e.pressPosition) >= dragThreshold) {
    e.dragging = true;
    e.eligibleForClick = false;
    // The search can climb to a parent, so the owner is compared: a begin handler counts only on
    // the object that owns the drag.
    if (auto* h = FindEventHandler<IBeginDragHandler>(drag); h && dynamic_cast<Component*>(h)->gameObject() == drag)
      h->OnBeginDrag(e);
  }
  if (e.dragging) {
    // OnBeginDrag may have changed the drag reference, so it is read again.
    drag = e.pointerDrag.Get();
    if (!drag) return;
    if (auto* h = FindEventHandler<IDragHandler>(drag)) h->OnDrag(e);
  }
}

void EventSystem::HandleUp(PointerEventData& e, Vector2 p) {
  // A release without a press is dropped, leaving position and delta as they were.
  if (!e.pressed) return;
  e.delta = p - e.position;
  e.position = p;
  GameObject* hit = RaycastScreen(p);
  if (!hit) hit = fallback_.Get();
  e.hit = hit;
  // Cleared before the callbacks, so they see a released pointer and a throwing handler does not
  // leave it pressed.
  e.pressed = false;
  if (GameObject* press = e.pointerPress.Get())
    if (auto* h = FindEventHandler<IPointerUpHandler>(press); h && dynamic_cast<Component*>(h)->gameObject() == press)
      h->OnPointerUp(e);
  GameObject* clickOwner = nullptr;
  auto* click = FindEventHandler<IPointerClickHandler>(hit, &clickOwner);
  // Owners are compared, not the widgets hit: pressing a button's label and releasing on its icon
  // still clicks, as both lead to the button.
  if (click && e.eligibleForClick && clickOwner == e.pointerClick.Get()) click->OnPointerClick(e);
  if (e.dragging)
    if (GameObject* drag = e.pointerDrag.Get())
      if (auto* h = FindEventHandler<IEndDragHandler>(drag); h && dynamic_cast<Component*>(h)->gameObject() == drag)
        h->OnEndDrag(e);
  e.dragging = false;
  e.eligibleForClick = false;
  e.pointerPress.Reset();
  e.pointerClick.Reset();
  e.pointerDrag.Reset();
}

void EventSystem::Process() {
  // The two lists trade places, each keeping its room: events queued by a handler wait in the
  // other one for the next frame.
  std::vector<Pending> q;
  q.swap(processing_);
  q.clear();
  q.swap(queue_);
  struct GiveBack {
    std::vector<Pending>& q;
    std::vector<Pending>& spare;
    ~GiveBack() {
      q.clear();
      if (spare.capacity() < q.capacity()) spare.swap(q);
    }
  } giveBack{q, processing_};
  for (const Pending& ev : q) {
    try {
      switch (ev.kind) {
        case Kind::Down:
          Input::NotePointerDown(ev.position, ev.pointerId);
          HandleDown(State(ev.pointerId), ev.position);
          break;
        case Kind::Move:
          if (ev.pointerId == 0) Input::NotePointerMove(ev.position);
          HandleMove(State(ev.pointerId), ev.position);
          break;
        case Kind::Up:
          Input::NotePointerUp(ev.position, ev.pointerId);
          HandleUp(State(ev.pointerId), ev.position);
          break;
        case Kind::Text:
          if (GameObject* s = selected_.Get())
            if (auto* h = FindEventHandler<ITextInputHandler>(s)) h->OnTextInput(ev.text);
          break;
        case Kind::Backspace:
          if (GameObject* s = selected_.Get())
            if (auto* h = FindEventHandler<ITextInputHandler>(s)) h->OnBackspace();
          break;
      }
    } catch (const std::exception& ex) {
      // A handler's failure must not lose the rest of the frame's input.
      Log::Write(LogLevel::Exception, std::string("pointer event handler: ") + ex.what());
    }
  }
}

// Runs at once, outside the queue and its exception handling, so an exception from OnSubmit
// reaches the caller.
bool EventSystem::ExecuteSubmit(GameObject* target) {
  if (!target) return false;
  if (auto* h = FindEventHandler<ISubmitHandler>(target)) {
    h->OnSubmit();
    return true;
  }
  return false;
}

}  // namespace engine::ui
