#pragma once
// The running world: owns every game object, runs the frame function with its phases, loads
// scenes and object templates, and hosts the engine services (physics, tweens, UI events,
// rendering) that plug into the frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

/// Settings of a Runtime, usually from the command line.
struct RuntimeOptions {
  /// Folder with project.json, scenes/ and templates/.
  std::string contentDir = PARKING_CONTENT_DIR;
  /// Folder for the player's files (preferences); "" = XDG_DATA_HOME/parking (or ~/.local/share/parking).
  std::string dataDir;
  /// Fixed frame time in seconds; > 0 makes every frame that long whatever the real time (headless).
  double fixedFrameTime = 0;
  /// Longest frame the clock accepts (a stall is not replayed as many physics steps).
  double maximumDeltaTime = 1.0 / 3.0;
  /// Folder of the read-only files shipped with the game; "" = contentDir + "/StreamingAssets".
  std::string streamingAssetsDir;
  /// Developer settings by name (`--dev NAME[=VALUE]`), read by the modules that have them; a
  /// name given without a value holds "1".
  std::map<std::string, std::string> developerSettings;
};

/// Frame phases where services hook in. Order within one frame:
/// FixedStep x n { FixedUpdate -> PhysicsStep hooks (tweens per step, simulation, contacts) ->
/// routines waiting for the step } -> Input hooks -> Update -> routines -> AfterUpdate hooks
/// (tweens) -> LateUpdate -> Render hooks -> routines at end of frame -> EndOfFrame hooks ->
/// deferred destruction and scene loads.
enum class FramePhase { PhysicsStep, Input, AfterUpdate, Render, EndOfFrame, SceneUnload };

/// Base of the engine services kept by a Runtime (one of each type).
class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
};

/// One world. Tests make one per test; the game makes one. The last constructed is Current().
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The Runtime the static helpers (Time, GameObject::Find, ...) talk to.
  static Runtime& Current();
  static bool HasCurrent();
  const RuntimeOptions& options() const { return options_; }

  // --- Frames -------------------------------------------------------------------------------
  /// Runs one frame. `realDelta` is the real time since the last frame (ignored with a fixed
  /// frame time).
  void Frame(double realDelta = 1.0 / 60.0);
  /// Runs n frames.
  void Step(int frames);
  /// Runs frames until at least `seconds` of unscaled time has passed.
  void Advance(double seconds);
  void SetFixedFrameTime(double seconds) { options_.fixedFrameTime = seconds; }

  // Clock (see Time).
  double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, fixedTime = 0;
  float timeScale = 1.0f;
  static constexpr double fixedDeltaTime = 0.02;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  /// Set by Application::Quit: the front end ends the program after the current frame.
  bool quitRequested = false;

  // --- Objects -------------------------------------------------------------------------------
  /// A new empty active object (under parent when given).
  GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
  /// Builds an object tree from a template file (content/templates/<name>.json); nullptr with an
  /// error line when it does not exist or does not parse.
  GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
  /// Copies an existing object tree with its serialised fields.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  /// Builds an object tree from its JSON description; `source` names it in error lines.
  GameObject* InstantiateJson(const Json& node, Transform* parent, const std::string& source);
  /// Writes an object tree as JSON (the template format).
  Json SerializeTree(const GameObject* go) const;
  /// Whether a template file exists.
  bool HasTemplate(const std::string& templateName);

  /// Destroys an object (with its subtree) or a component at the end of the frame, or after
  /// `delay` seconds of game clock.
  void Destroy(Object* obj, float delay = 0);
  /// Destroys at once (tests, tools; never during the object's own callbacks).
  void DestroyImmediate(Object* obj);
  /// Keeps a root object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(GameObject* go);
  bool IsPersistent(const GameObject* go) const;

  /// First active object named so, or a path "Root/Child" from a root object.
  GameObject* Find(const std::string& nameOrPath) const;
  /// First object named so, active or not.
  GameObject* FindIncludingInactive(const std::string& name) const;
  /// Every live object (active or not), in order of creation.
  std::vector<GameObject*> AllObjects() const;
  /// The same into `out`, reusing its room (for per-frame walks).
  void AllObjects(std::vector<GameObject*>& out) const;
  /// Root objects in scene order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  GameObject* FindById(uint64_t id) const;

  // --- Scenes --------------------------------------------------------------------------------
  /// Loads content/scenes/<name>.json at the end of this frame.
  void LoadScene(const std::string& name);
  /// Loads a scene now: destroys every object that does not survive scene loads, resets
  /// class-wide state, builds the scene. False (with an error line) when the file is missing or
  /// broken; the old scene is then kept.
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return sceneName_; }
  /// Called after every scene load with the scene's name.
  std::vector<std::function<void(const std::string&)>> sceneLoaded;

  // --- Services and hooks --------------------------------------------------------------------
  /// The service of type T, created on first use with `T(Runtime&)`.
  template <class T>
  T& Service() {
    auto key = std::type_index(typeid(T));
    auto it = services_.find(key);
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto svc = std::make_unique<T>(*this);
    T* raw = svc.get();
    services_[key] = std::move(svc);
    serviceOrder_.push_back(key);
    return *raw;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  /// Adds a function run in a frame phase; lower `order` runs first. Returns a hook id.
  int AddHook(FramePhase phase, int order, std::function<void()> fn);
  void RemoveHook(int id);

  RoutineScheduler& routines() { return routines_; }

  // --- Engine internals ---------------------------------------------------------------------
  void OnComponentAdded(Component* c);
  void Awaken(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  /// Propagates activeInHierarchy through a subtree after SetActive or SetParent.
  void RefreshActive(GameObject* go);
  void SetRoot(GameObject* go, bool isRoot);
  bool constructing() const { return constructing_ > 0; }
  /// Loads project.json (layer names, tags); services read their own sections of it.
  const Json& project() const { return project_; }

 private:
  struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double when;
  };
  void RunHooks(FramePhase phase);
  void RunStarts();
  void FixedStep();
  void EndOfFrame();
  void DestroyNow(Object* obj);
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  void BeginConstruction() { ++constructing_; }
  void EndConstruction();
  GameObject* BuildNode(const Json& node, Transform* parent, ArchiveContext& ctx, const std::string& path);
  bool ReadTemplate(const std::string& name, Json& out);
  void LoadProject();
  void CompactDead();

  RuntimeOptions options_;
  Runtime* previous_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<uint64_t, GameObject*> byId_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> behaviours_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> awakeQueue_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<GameObject*> persistent_;
  std::map<std::string, Json> templateCache_;
  std::map<std::string, std::string> templateFiles_;  // name -> its file, once read
  std::map<std::string, bool> templateFailed_;        // name -> whether its file was there (said once)
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  int constructing_ = 0;
  // Objects switched on and off by one RefreshActive, one pair of lists per nesting.
  struct ActiveLists {
    std::vector<GameObject*> on, off;
  };
  static void WalkActive(GameObject* g, bool parentOn, ActiveLists& lists);
  std::vector<std::unique_ptr<ActiveLists>> activeLists_;
  size_t activeDepth_ = 0;
  bool dirtyObjects_ = false;
  double accumulator_ = 0;
  Json project_;
  RoutineScheduler routines_;
  std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> services_;
  std::vector<std::type_index> serviceOrder_;
};

}  // namespace engine
