/*
 * Runs one game world: its clock, its objects and components, the lifecycle callbacks, and the
 * building of objects from JSON templates and scenes. Frame() drives the rest in a fixed order:
 * physics steps, starts, input, updates, routines, late updates, drawing, and last the destroying
 * and scene loading asked for meanwhile. New components pass through Awaken() and
 * EnableComponent() into startQueue_, and RunStarts() calls their Start. While a tree is being
 * built, constructing_ holds these callbacks back until it is whole. Destroying runs the last
 * callbacks and marks things dead; CompactDead() later drops them from the lists and frees them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RunTape.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

// Runs a lifecycle callback; an exception is logged and the frame goes on.
template <class F>
void Guard(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, std::string(what) + " of '" + c->name() + "': " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Exception, std::string(what) + " of '" + c->name() + "': unknown exception");
  }
}

// False only when the file cannot be opened, with out left as it was. An empty file reads as an
// empty text, which the JSON parsing in the callers then rejects.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void ForSubtree(GameObject* go, const std::function<void(GameObject*)>& fn) {
  fn(go);
  std::vector<Transform*> kids = go->transform()->children();
  for (Transform* t : kids) ForSubtree(t->gameObject(), fn);
}
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), routines_(*this) {
  // Worlds nest: the newest is current and remembers the one before it, which its destructor
  // restores. They must therefore be destroyed in the reverse order of their making.
  previous_ = g_current;
  g_current = this;
  StaticState::ResetAll();
  LoadProject();
}

Runtime::~Runtime() {
  routines_.StopEverything();
  std::vector<GameObject*> roots = roots_;
  for (GameObject* g : roots) DestroyNow(g);
  CompactDead();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  // Last, so that OnDisable and OnDestroy above still find this world through Current().
  g_current = previous_;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    static Runtime fallback;  // keeps static helpers safe when no world was made
    return fallback;
  }
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::LoadProject() {
  LayerMask::ResetNames();
  project_ = Json::object();
  std::string text;
  std::string path = options_.contentDir + "/project.json";
  if (!ReadFile(path, text)) return;
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Write(LogLevel::Error, path + ": does not parse as a JSON object");
    return;
  }
  project_ = j;
  if (j.contains("layers") && j["layers"].is_object())
    for (auto& [k, v] : j["layers"].items()) {
      char* end = nullptr;
      // end shows whether the whole key was a number: "8" names layer 8, while "8x" and "32" are
      // logged and passed over.
      long n = std::strtol(k.c_str(), &end, 10);
      if (*end || n < 0 || n > 31 || !v.is_string())
        Log::Write(LogLevel::Error, path + ": layers." + k + ": a layer is a number 0-31 with a name");
      else
        LayerMask::SetLayerName(static_cast<int>(n), v.get<std::string>());
    }
}

// --- Frames ---------------------------------------------------------------------------------

void Runtime::Frame(double realDelta) {
  double dt = options_.fixedFrameTime > 0 ? options_.fixedFrameTime : realDelta;
  // Written this way round so that NaN, for which >= is false, becomes 0 like a negative length.
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, options_.maximumDeltaTime);
  ++frameCount;
  RunTape::NoteFrame(frameCount, dt);
  unscaledDeltaTime = dt;
  unscaledTime += dt;
  // timeScale acts only on the game clock; unscaledTime and UtcClock take the unscaled length.
  deltaTime = dt * timeScale;
  time += deltaTime;
  UtcClock::Advance(dt);

  accumulator_ += deltaTime;
  // With a fixedDeltaTime of 0.02, a frame of 0.05 runs two steps and carries 0.01 over, so the
  // next such frame runs three. The small margin counts a step that rounding left a hair short.
  while (accumulator_ + 1e-9 >= fixedDeltaTime) {
    accumulator_ -= fixedDeltaTime;
    FixedStep();
  }

  RunStarts();
  Input::BeginFrame();
  RunHooks(FramePhase::Input);
  // Again, for components that the input hooks brought in, so that Start precedes their first
  // Update.
  RunStarts();
  {
    // The count is taken before the loop, so components added by an Update wait for the next
    // frame.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = behaviours_[i];
      if (c && c->IsAlive() && c->started_ && c->isActiveAndEnabled()) Guard(c, "Update", [c] { c->Update(); });
    }
  }
  routines_.ResumeFramePass();
  RunHooks(FramePhase::AfterUpdate);
  {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = behaviours_[i];
      if (c && c->IsAlive() && c->started_ && c->isActiveAndEnabled()) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
  }
  RunHooks(FramePhase::Render);
  routines_.ResumeEndOfFramePass();
  RunHooks(FramePhase::EndOfFrame);
  EndOfFrame();
}

// Start comes before FixedUpdate, and routines waiting for the step go on only after the physics
// hooks have run. inFixedStep is true through all of it.
void Runtime::FixedStep() {
  inFixedStep = true;
  fixedTime += fixedDeltaTime;
  RunStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->IsAlive() && c->started_ && c->isActiveAndEnabled()) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
  }
  RunHooks(FramePhase::PhysicsStep);
  routines_.ResumeFixedPass();
  inFixedStep = false;
}

void Runtime::Step(int frames) {
  for (int i = 0; i < frames; ++i) Frame(options_.fixedFrameTime > 0 ? options_.fixedFrameTime : 1.0 / 60.0);
}

void Runtime::Advance(double seconds) {
  // The margin keeps rounding from adding a frame: one second in frames of 1/60 takes 60 of them,
  // not 61.
  double end = unscaledTime + seconds - 1e-9;
  while (unscaledTime < end) Frame(options_.fixedFrameTime > 0 ? options_.fixedFrameTime : 1.0 / 60.0);
}

void Runtime::RunStarts() {
  while (!startQueue_.empty()) {
    std::vector<Component*> q;
    // Start may enable further components, which land in the emptied queue; the outer loop runs
    // them in this same call.
    q.swap(startQueue_);
    for (Component* c : q) {
      // One switched off before its turn is dropped here and queued again by EnableComponent().
      // started_ also catches a component queued twice by being switched off and on.
      if (!c->IsAlive() || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

int Runtime::AddHook(FramePhase phase, int order, std::function<void()> fn) {
  Hook h{nextHook_++, phase, order, std::move(fn)};
  // upper_bound puts a hook behind those of equal phase and order, so ties run in the order they
  // were added.
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return a.phase < b.phase || (a.phase == b.phase && a.order < b.order);
  });
  int id = h.id;
  hooks_.insert(pos, std::move(h));  // invalidates pos
  return id;
}

// Only empties the function: erasing the entry would shift the others under a RunHooks() that is
// in progress.
void Runtime::RemoveHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void Runtime::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    int id = hooks_[i].id;
    auto fn = hooks_[i].fn;  // a hook may add hooks
    fn();
    // A hook added meanwhile in front of this one (a service made on first use inside a hook)
    // shifts it: find it again, so that no hook runs twice or is skipped.
    if (i >= hooks_.size() || hooks_[i].id != id)
      for (size_t k = 0; k < hooks_.size(); ++k)
        if (hooks_[k].id == id) {
          i = k;
          break;
        }
  }
}

void Runtime::EndOfFrame() {
  if (!pendingDestroy_.empty()) {
    std::vector<PendingDestroy> keep;
    std::vector<PendingDestroy> due;
    // Sorted into due and kept before anything is destroyed, because OnDestroy may call Destroy()
    // and append to pendingDestroy_. Such additions wait for the end of the next frame at least.
    for (auto& p : pendingDestroy_) (p.when <= time + 1e-9 ? due : keep).push_back(p);
    pendingDestroy_ = std::move(keep);
    for (auto& p : due)
      if (Object* o = p.target.Get()) DestroyNow(o);
  }
  CompactDead();
  if (!pendingScene_.empty()) {
    std::string s = pendingScene_;
    // Cleared before loading, so that a LoadScene() call made during the load is kept for the next
    // frame's end.
    pendingScene_.clear();
    LoadSceneNow(s);
  }
}

// --- Objects ---------------------------------------------------------------------------------

GameObject* Runtime::CreateGameObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
  GameObject* go = objects_.back().get();
  byId_[go->GetInstanceID()] = go;
  roots_.push_back(go);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* Runtime::FindById(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || !it->second->IsAlive() ? nullptr : it->second;
}

void Runtime::SetRoot(GameObject* go, bool isRoot) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (isRoot && it == roots_.end()) roots_.push_back(go);
  if (!isRoot && it != roots_.end()) roots_.erase(it);
  // Only roots are kept across scenes; an object given a parent shares the fate of its new root,
  // as IsPersistent() looks at the root alone.
  if (!isRoot) persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), go), persistent_.end());
}

// During construction the component waits in awakeQueue_; on an active object it wakes at once; on
// an inactive one nothing happens until RefreshActive() finds the object turned on.
void Runtime::OnComponentAdded(Component* c) {
  behaviours_.push_back(c);
  if (constructing_ > 0)
    awakeQueue_.push_back(c);
  else if (c->gameObject()->activeInHierarchy())
    Awaken(c);
}

void Runtime::Awaken(Component* c) {
  if (c->awoken_ || c->destroying_) return;
  // Set before the call, so that Awake cannot run twice if it switches its own object off and on.
  c->awoken_ = true;
  Guard(c, "Awake", [c] { c->Awake(); });
  // Awake also runs on a disabled component, but OnEnable does not. The state is tested after the
  // callback, since Awake may have destroyed or disabled something.
  if (c->IsAlive() && !c->destroying_ && c->enabled() && c->gameObject()->activeInHierarchy()) EnableComponent(c);
}

void Runtime::EnableComponent(Component* c) {
  if (!c->awoken_) {
    Awaken(c);
    return;
  }
  // enabledCalled_ pairs the callbacks: no second OnEnable without an OnDisable between, and
  // DisableComponent() does nothing without an OnEnable before.
  if (c->enabledCalled_ || c->destroying_) return;
  c->enabledCalled_ = true;
  Guard(c, "OnEnable", [c] { c->OnEnable(); });
  if (!c->started_) startQueue_.push_back(c);
}

void Runtime::DisableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void Runtime::RefreshActive(GameObject* go) {
  Transform* p = go->transform()->parent();
  bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
  // The lists are kept per nesting (an OnEnable may switch other objects), so that taking a
  // pooled object out or putting it back allocates nothing once warm.
  if (activeDepth_ == activeLists_.size()) activeLists_.push_back(std::make_unique<ActiveLists>());
  ActiveLists& lists = *activeLists_[activeDepth_];
  lists.on.clear();
  lists.off.clear();
  // All flags of the subtree change before any callback runs, so the first callback already sees
  // the new state of its parents and children.
  WalkActive(go, parentActive, lists);
  if (constructing_ > 0) return;  // the awake queue runs once the tree is built
  ++activeDepth_;
  struct Leave {
    size_t& depth;
    ~Leave() { --depth; }
  } leave{activeDepth_};
  const std::vector<GameObject*>& turnedOn = lists.on;
  const std::vector<GameObject*>& turnedOff = lists.off;
  for (GameObject* g : turnedOff) {
    for (size_t i = 0; i < g->components().size(); ++i) {
      Component* c = g->components()[i].get();
      if (c->destroying_) continue;
      routines_.StopAll(c);
      // An earlier callback may have turned the object on again; its routines are stopped all the
      // same, but OnDisable is then left out.
      if (!g->activeInHierarchy()) DisableComponent(c);
    }
  }
  for (GameObject* g : turnedOn) {
    for (size_t i = 0; i < g->components().size(); ++i) {
      Component* c = g->components()[i].get();
      if (c->destroying_ || !g->activeInHierarchy()) continue;
      if (!c->awoken_)
        Awaken(c);
      else if (c->enabled())
        EnableComponent(c);
    }
  }
}

void Runtime::WalkActive(GameObject* g, bool parentOn, ActiveLists& lists) {
  // A node is on only when it and every ancestor are: switching on a parent leaves a child with
  // activeSelf() false off and out of both lists.
  bool now = parentOn && g->activeSelf();
  if (now != g->activeInHierarchy()) {
    g->SetActiveInHierarchyFlag(now);
    (now ? lists.on : lists.off).push_back(g);
  }
  for (Transform* t : g->transform()->children()) WalkActive(t->gameObject(), now, lists);
}

void Runtime::EndConstruction() {
  // Constructions may nest, and only the outermost one lets the queue run. Components on inactive
  // objects drop out of it here and wake through RefreshActive() later.
  if (--constructing_ > 0) return;
  std::vector<Component*> q;
  q.swap(awakeQueue_);
  for (Component* c : q)
    if (c->IsAlive() && c->gameObject()->activeInHierarchy() && !c->awoken_) Awaken(c);
}

// Nothing goes before EndOfFrame(). A delay of 2 asked for at time 10 is due at the first frame
// end with time 12 or more, counted on the scaled clock. Without a delay a game object is flagged
// at once, so Find() passes over it for the rest of the frame.
void Runtime::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (delay <= 0) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) go->SetDestroyingFlag();
  }
  pendingDestroy_.push_back({Ref<Object>(obj), time + std::max(0.0f, delay)});
}

void Runtime::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  DestroyNow(obj);
  CompactDead();
}

void Runtime::DestroyNow(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Write(LogLevel::Error,
                 "Destroying the transform of '" + c->name() + "' is not permitted; destroy the object");
      return;
    }
    DestroyComponent(c);
  }
}

// The callbacks run before MarkDead(), so Refs to the component still answer in OnDisable and
// OnDestroy. OnDestroy is called only where Awake was.
void Runtime::DestroyComponent(Component* c) {
  if (c->destroying_) return;
  routines_.StopAll(c);
  DisableComponent(c);
  if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  routines_.StopAll(c);  // OnDestroy may have started one
  c->destroying_ = true;
  dirtyObjects_ = true;
  c->MarkDead();
}

void Runtime::DestroyObjectTree(GameObject* go) {
  std::vector<GameObject*> nodes;
  ForSubtree(go, [&](GameObject* g) { nodes.push_back(g); });
  // The whole tree is flagged before the first callback, so a Find() made in an OnDestroy does not
  // return an object about to go.
  for (GameObject* g : nodes) g->SetDestroyingFlag();
  for (GameObject* g : nodes) {
    // Last added goes first. The transform is left to the end, so the other components can still
    // use it in their callbacks.
    for (size_t i = g->components().size(); i-- > 0;) {
      Component* c = g->components()[i].get();
      if (!dynamic_cast<Transform*>(c)) DestroyComponent(c);
    }
  }
  // Detach from the parent and the roots.
  if (Transform* p = go->transform()->parent()) {
    auto& kids = const_cast<std::vector<Transform*>&>(p->children());
    kids.erase(std::remove(kids.begin(), kids.end(), go->transform()), kids.end());
  }
  for (GameObject* g : nodes) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end());
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), g), persistent_.end());
    byId_.erase(g->GetInstanceID());
    g->transform()->destroying_ = true;
    g->transform()->MarkDead();
    g->MarkDead();
  }
  dirtyObjects_ = true;
}

void Runtime::CompactDead() {
  if (!dirtyObjects_) return;
  dirtyObjects_ = false;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  // The lists hold raw pointers, so dead components leave them before their owners free them
  // below.
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
  awakeQueue_.erase(std::remove_if(awakeQueue_.begin(), awakeQueue_.end(), dead), awakeQueue_.end());
  for (auto& o : objects_)
    if (o->IsAlive()) o->RemoveDestroyedComponents();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
                 objects_.end());
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform()->parent()) {
    Log::Write(LogLevel::Warning, "DontDestroyOnLoad only works for root objects: '" + go->name + "'");
    return;
  }
  if (!IsPersistent(go)) persistent_.push_back(go);
}

bool Runtime::IsPersistent(const GameObject* go) const {
  if (!go) return false;
  const GameObject* root = go->transform()->root()->gameObject();
  return std::find(persistent_.begin(), persistent_.end(), root) != persistent_.end();
}

GameObject* Runtime::Find(const std::string& nameOrPath) const {
  // "World/Car/Wheel" tries each root named World and hands "Car/Wheel" to its transform; a plain
  // name is looked for among roots and children alike. In both cases an inactive object is not
  // found.
  size_t slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    std::string first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (GameObject* r : roots_)
      if (r->name == first && !r->IsDestroying()) {
        Transform* t = r->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    return nullptr;
  }
  for (auto& o : objects_)
    if (o->IsAlive() && !o->IsDestroying() && o->activeInHierarchy() && o->name == nameOrPath) return o.get();
  return nullptr;
}

GameObject* Runtime::FindIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (o->IsAlive() && !o->IsDestroying() && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::AllObjects() const {
  std::vector<GameObject*> r;
  r.reserve(objects_.size());
  AllObjects(r);
  return r;
}

void Runtime::AllObjects(std::vector<GameObject*>& out) const {
  out.clear();
  for (auto& o : objects_)
    if (o->IsAlive() && !o->IsDestroying()) out.push_back(o.get());
}

// --- Templates and scenes ---------------------------------------------------------------------

bool Runtime::HasTemplate(const std::string& templateName) {
  Json j;
  return ReadTemplate(templateName, j);
}

namespace {
// The shape every object node needs, checked once when a template is read so that a damaged
// file is said once rather than at every copy made of it.
std::string NodeShapeError(const Json& node, const std::string& here) {
  if (!node.is_object()) return here + ": an object node must be a JSON object";
  if (node.contains("components")) {
    if (!node["components"].is_array()) return here + ".components: must be an array";
    for (const Json& c : node["components"])
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return here + ".components: an entry needs a \"type\"";
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) return here + ".children: must be an array";
    size_t i = 0;
    for (const Json& child : node["children"]) {
      std::string e = NodeShapeError(child, here + ".children[" + std::to_string(i++) + "]");
      if (!e.empty()) return e;
    }
  }
  return "";
}
}  // namespace

bool Runtime::ReadTemplate(const std::string& name, Json& out) {
  auto it = templateCache_.find(name);
  if (it != templateCache_.end()) {
    out = it->second;
    return true;
  }
  if (templateFailed_.count(name)) return false;
  namespace fs = std::filesystem;
  std::string base = options_.contentDir + "/templates";
  std::string found;
  std::error_code ec;
  std::string direct = base + "/" + name + ".json";
  // A name may hold folders: "cars/red" opens templates/cars/red.json directly. A plain "red" that
  // is not at the top is looked for in all subfolders by file name, and the first match is taken.
  // The error_code forms keep a missing folder from throwing.
  if (name.find("..") == std::string::npos && fs::exists(direct, ec)) {
    found = direct;
  } else if (fs::is_directory(base, ec)) {
    for (auto& e : fs::recursive_directory_iterator(base, ec))
      if (e.is_regular_file() && e.path().extension() == ".json" && e.path().stem().string() == name) {
        found = e.path().string();
        break;
      }
  }
  auto fail = [&](const std::string& why) {
    // True means a file was found but is damaged, false that there was none; Instantiate() uses
    // this to decide whether it has to write the message itself.
    templateFailed_[name] = !found.empty();
    if (!why.empty()) Log::Write(LogLevel::Error, found + ": " + why + "; template left out");
    return false;
  };
  if (found.empty()) return fail("");
  std::string text;
  if (!ReadFile(found, text)) return fail("cannot be read");
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("does not parse as a JSON object");
  if (std::string shape = NodeShapeError(j, "root"); !shape.empty()) return fail(shape);
  templateCache_[name] = j;
  templateFiles_[name] = fs::relative(found, options_.contentDir, ec).generic_string();
  out = j;
  return true;
}

GameObject* Runtime::Instantiate(const std::string& templateName, Transform* parent) {
  Json j;
  // Asked before ReadTemplate(), which enters a failure into templateFailed_ and would make a
  // first miss look like an old one.
  const bool saidBefore = templateFailed_.count(templateName) > 0;
  if (!ReadTemplate(templateName, j)) {
    // A file that is there but damaged was named when it was read; each is said once.
    if (!saidBefore && !templateFailed_[templateName])
      Log::Write(LogLevel::Error, "template not found: " + templateName);
    return nullptr;
  }
  auto file = templateFiles_.find(templateName);
  return InstantiateJson(j, parent, file != templateFiles_.end() ? file->second : "templates/" + templateName);
}

GameObject* Runtime::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) {
    Log::Write(LogLevel::Error, "The object you want to instantiate is null.");
    return nullptr;
  }
  // The copy goes through JSON, so its components carry over only what their Serialize writes.
  Json j = SerializeTree(original);
  return InstantiateJson(j, parent, "copy of " + original->name);
}

GameObject* Runtime::InstantiateJson(const Json& node, Transform* parent, const std::string& source) {
  // Callbacks are held from here to EndConstruction(): first the nodes are made, then references
  // are resolved with every node in place, then the active flags are set. Awake thus meets a
  // complete tree. The pair must balance even when BuildNode() returns null.
  BeginConstruction();
  ArchiveContext ctx;
  ctx.source = source;
  GameObject* go = BuildNode(node, parent, ctx, "");
  ctx.RunFixups();
  if (go) RefreshActive(go);
  EndConstruction();
  return go;
}

GameObject* Runtime::BuildNode(const Json& nodeIn, Transform* parent, ArchiveContext& ctx, const std::string& path) {
  if (!nodeIn.is_object()) {
    Log::Write(LogLevel::Error,
               ctx.source + ": " + (path.empty() ? "root" : path) + ": an object node must be a JSON object");
    ++ctx.errors;
    return nullptr;
  }
  Json node = nodeIn;
  // A node may stand for a template, with its own values laid over the template's. References
  // inside it are paths from the template's own root, so it is built with a context of its own.
  if (node.contains("template") && node["template"].is_string()) {
    Json base;
    std::string tn = node["template"].get<std::string>();
    std::string source = ctx.source + " > templates/" + tn;
    if (!ReadTemplate(tn, base)) {
      Log::Write(LogLevel::Error, ctx.source + ": " + path + ": template not found: " + tn);
      ++ctx.errors;
      return nullptr;
    }
    // A key of the node replaces the template's whole value: its own "children" list takes the
    // place of the template's instead of adding to it.
    for (auto& [k, v] : node.items())
      if (k != "template" && k != "overrides") base[k] = v;
    // Overrides go by component type and patch single fields: an entry "Mover" holding "speed": 3
    // changes speed in each Mover and leaves its other fields alone, and a null value removes a
    // field.
    if (node.contains("overrides") && node["overrides"].is_object() && base.contains("components"))
      for (auto& comp : base["components"])
        if (comp.is_object() && comp.contains("type") && node["overrides"].contains(comp["type"].get<std::string>()))
          comp.merge_patch(node["overrides"][comp["type"].get<std::string>()]);
    // A template made of templates is fine; one that names itself is not.
    static int depth = 0;
    // depth counts the templates being built inside one another: sixteen levels pass, and the
    // seventeenth is refused.
    if (depth >= 16) {
      Log::Write(LogLevel::Error, source + ": templates nest too deep (does one name itself?)");
      ++ctx.errors;
      return nullptr;
    }
    ArchiveContext sub;
    sub.source = source;
    ++depth;
    // base may still have a "template" key of its own, so a template can itself be based on
    // another and is resolved by the same branch.
    GameObject* built = BuildNode(base, parent, sub, path);
    --depth;
    sub.RunFixups();
    ctx.errors += sub.errors;
    if (built && !ctx.root) ctx.root = built;
    return built;
  }
  std::string name = node.value("name", std::string("GameObject"));
  std::string here = path.empty() ? name : path + "/" + name;
  GameObject* go = CreateGameObject(name, parent);
  if (!ctx.root) ctx.root = go;
  if (node.contains("layer")) {
    const Json& l = node["layer"];
    int layer = -1;
    if (l.is_number_integer()) layer = l.get<int>();
    if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
    if (layer < 0 || layer > 31) {
      Log::Write(LogLevel::Error, ctx.source + ": " + here + ".layer: unknown layer " + l.dump());
      ++ctx.errors;
    } else {
      go->SetLayer(layer);
    }
  }
  if (node.contains("tag") && node["tag"].is_string()) go->tag = node["tag"].get<std::string>();
  if (node.contains("transform")) {
    Json t = node["transform"];
    if (t.is_object() && t.contains("type") && t["type"].is_string() && t["type"] != "Transform") {
      std::string type = t["type"].get<std::string>();
      auto c = ComponentRegistry::Create(type);
      if (!c || !dynamic_cast<Transform*>(c.get())) {
        Log::Write(LogLevel::Error, ctx.source + ": " + here + ".transform: unknown transform type '" + type + "'");
        ++ctx.errors;
      } else {
        go->AddComponent(std::move(c));
      }
    }
    Archive ar(t, true, &ctx, here + ".transform");
    go->transform()->Serialize(ar);
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) {
      Log::Write(LogLevel::Error, ctx.source + ": " + here + ".components: must be an array");
      ++ctx.errors;
    } else {
      for (auto& cj : node["components"]) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          Log::Write(LogLevel::Error, ctx.source + ": " + here + ".components: an entry needs a \"type\"");
          ++ctx.errors;
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        auto c = ComponentRegistry::Create(type);
        if (!c) {
          Log::Write(LogLevel::Error, ctx.source + ": " + here + ": unknown component type '" + type + "'");
          ++ctx.errors;
          continue;
        }
        Component* raw = c.get();
        // Written straight to the field, as the component has no object yet; Awaken() reads it
        // later to decide on OnEnable.
        if (cj.contains("enabled") && cj["enabled"].is_boolean()) raw->enabled_ = cj["enabled"].get<bool>();
        if (dynamic_cast<Transform*>(raw)) {
          go->AddComponent(std::move(c));
          raw = go->transform();
        } else {
          go->AddComponent(std::move(c));
        }
        Json fields = cj;
        Archive ar(fields, true, &ctx, here + ":" + type);
        raw->Serialize(ar);
      }
    }
  }
  if (node.contains("children") && node["children"].is_array())
    for (auto& ch : node["children"]) BuildNode(ch, go->transform(), ctx, here);
  // Only the object's own setting is stored here; RefreshActive() in InstantiateJson() works out
  // the hierarchy flags from it.
  if (node.contains("active") && node["active"].is_boolean() && !node["active"].get<bool>()) go->activeSelf_ = false;
  return go;
}

Json Runtime::SerializeTree(const GameObject* go) const {
  ArchiveContext ctx;
  ctx.root = const_cast<GameObject*>(go);
  ctx.source = go->name;
  std::function<Json(const GameObject*)> write = [&](const GameObject* g) {
    Json n = Json::object();
    n["name"] = g->name;
    if (!g->activeSelf()) n["active"] = false;
    if (g->layer() != 0) n["layer"] = g->layer();
    if (g->tag != "Untagged") n["tag"] = g->tag;
    Json t = Json::object();
    Archive ta(t, false, &ctx);
    g->transform()->Serialize(ta);
    if (std::string(g->transform()->TypeName()) != "Transform") t["type"] = g->transform()->TypeName();
    n["transform"] = t;
    Json comps = Json::array();
    for (auto& c : g->components()) {
      if (c.get() == g->transform() || c->destroying_) continue;
      std::string type = c->TypeName();
      if (type.empty() || !ComponentRegistry::Has(type)) {
        Log::Write(LogLevel::Warning, "copy of '" + g->name + "': a component without a registered type is left out");
        continue;
      }
      Json cj = Json::object();
      Archive ca(cj, false, &ctx);
      c->Serialize(ca);
      cj["type"] = type;
      if (!c->enabled()) cj["enabled"] = false;
      comps.push_back(cj);
    }
    if (!comps.empty()) n["components"] = comps;
    Json kids = Json::array();
    for (Transform* ch : g->transform()->children())
      if (!ch->gameObject()->IsDestroying()) kids.push_back(write(ch->gameObject()));
    if (!kids.empty()) n["children"] = kids;
    return n;
  };
  return write(go);
}

// Takes effect in EndOfFrame(), when the update loops of the frame are over; a second call in the
// same frame replaces the first.
void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Runtime::LoadSceneNow(const std::string& name) {
  std::string path = options_.contentDir + "/scenes/" + name + ".json";
  std::string text;
  // This check and the JSON checks below come before anything is unloaded, so a failed load leaves
  // the current scene as it is.
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos || !ReadFile(path, text)) {
    Log::Write(LogLevel::Error, "Scene '" + name + "' couldn't be loaded: no file " + path);
    return false;
  }
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    Log::Write(LogLevel::Error, path + ": a scene is a JSON object with an \"objects\" array");
    return false;
  }
  RunHooks(FramePhase::SceneUnload);
  std::vector<GameObject*> roots = roots_;
  for (GameObject* g : roots)
    if (!IsPersistent(g)) DestroyNow(g);
  CompactDead();
  // The reset falls between the old objects' OnDestroy and the new ones' Awake, so values set by
  // the new scene are not wiped.
  StaticState::ResetAll();
  sceneName_ = name;
  for (auto& node : j["objects"]) InstantiateJson(node, nullptr, "scenes/" + name);
  // A copy, so that a handler may add or remove handlers while the list is walked.
  auto handlers = sceneLoaded;
  for (auto& h : handlers) h(name);
  return true;
}

}  // namespace engine
