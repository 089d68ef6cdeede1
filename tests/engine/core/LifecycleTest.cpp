// Lifecycle of components, activation, deferred destruction, templates, clones and scenes.

#include <gtest/gtest.h>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
// Drives objects through creation, activation, destruction, templates, copies and scene loads, and
// compares the callbacks that a probe component writes. The probes append to this one global list
// because they may be gone by the time it is read, and the fixture clears it before each test.
// Where callback order matters, a test steps frames and then compares the whole list, so an extra,
// missing or misplaced callback fails.
std::vector<std::string> g_events;

// Records every callback as "label:Callback".
class LifecycleProbe : public Component {
 public:
  const char* TypeName() const override { return "LifecycleProbe"; }
  std::string label = "probe";
  GameObject* target = nullptr;
  int fixedSteps = 0;
  int updates = 0;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    ++updates;
    // Only the first update is logged, so that tests can step many frames and still compare short
    // lists; the counter goes on.
    if (updates == 1) Log("Update");
  }
  void FixedUpdate() override { ++fixedSteps; }
  void LateUpdate() override {
    // The counter is still 1 in the frame of the first Update, so this logs once, right after it.
    if (updates == 1) Log("LateUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  // The same call reads and writes the fields. In JSON the target is a text naming an object,
  // which is looked up when the tree is built.
  void Serialize(Archive& ar) override { ar("label", label)("target", target); }
  void Log(const char* what) { g_events.push_back(label + ":" + what); }
};
// Registration lets templates and inline JSON create the probe by its type name.
REGISTER_COMPONENT(LifecycleProbe);

class Lifecycle : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_events.clear();
  }
  LifecycleProbe* Probe(const std::string& label) {
    auto* go = rt().CreateGameObject(label);
    auto* p = go->AddComponent<LifecycleProbe>();
    // AddComponent has already run Awake and OnEnable on an active object, so those two are logged
    // under the default label and only later callbacks carry this one.
    p->label = label;
    return p;
  }
};
}  // namespace

TEST_F(Lifecycle, CallbacksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
  auto* go = rt().CreateGameObject("a");
  auto* p = go->AddComponent<LifecycleProbe>();  // Awake and OnEnable run at once, label still default
  p->label = "a";
  EXPECT_EQ(g_events, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  g_events.clear();
  rt().Step(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));

  rt().Advance(1.0);  // 60 more frames of 1/60 s: 50 physics steps of 0.02 s in all, within one
  EXPECT_NEAR(p->fixedSteps, 50 + 0, 1);
  EXPECT_EQ(p->updates, 61);

  // The Ref turns false once the component is destroyed, where the raw pointer would dangle.
  Ref<LifecycleProbe> ref(p);
  g_events.clear();
  rt().Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  // A destroyed object can no longer be found by name at once, although it lives until the frame
  // ends.
  EXPECT_EQ(rt().Find("a"), nullptr);
  rt().Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeWhenFirstActivatedAndStartOnlyOnce) {
  auto* parent = rt().CreateGameObject("parent");
  parent->SetActive(false);
  auto* child = rt().CreateGameObject("child", parent->transform());
  // No Awake runs here because the parent is inactive, so the label is set before the first
  // callback and every event reads "c:".
  child->AddComponent<LifecycleProbe>()->label = "c";
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  rt().Step(2);
  EXPECT_TRUE(g_events.empty());

  parent->SetActive(true);
  rt().Step(1);
  // Switching off and on without a frame between gives one OnDisable and one OnEnable, but neither
  // Awake nor Start again.
  parent->SetActive(false);
  parent->SetActive(true);
  rt().Step(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate",
                                                "c:OnDisable", "c:OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesButKeepsItsStart) {
  auto* p = Probe("p");
  rt().Step(1);
  p->SetEnabled(false);
  // Five frames pass while disabled, so the count stays at 1 and goes to 2 with the first frame
  // after enabling.
  rt().Step(5);
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(true);
  rt().Step(1);
  EXPECT_EQ(p->updates, 2);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p:Start"), 1);
}

TEST_F(Lifecycle, TemplateBuildsTheTreeWithFieldsReferencesLayersAndTags) {
  GameObject* go = rt().Instantiate("Probe");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "Probe");
  EXPECT_EQ(go->layer(), 8);
  EXPECT_EQ(LayerMask::LayerToName(go->layer()), "Movable");
  EXPECT_TRUE(go->CompareTag("Floor"));
  EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
  // The child at local (0, 1, 0) of a parent turned by yaw 90 stands one unit above it.
  Transform* body = go->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  // The parent stands at y = 2 and yaw leaves height alone, so the child's local 1 gives 3.
  EXPECT_NEAR(body->position().y, 3.0f, 1e-5f);
  auto* rootProbe = go->GetComponent<LifecycleProbe>();
  EXPECT_EQ(rootProbe->target, body->gameObject());
  EXPECT_EQ(body->gameObject()->GetComponent<LifecycleProbe>()->target, go);
  // Awake ran after the whole tree and its fields existed; the inactive child did not wake.
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:Awake", "root:OnEnable", "body:Awake", "body:OnEnable"}));
  // The plain search leaves out the inactive child; passing true counts it as well.
  EXPECT_EQ(go->GetComponentsInChildren<LifecycleProbe>().size(), 2u);
  EXPECT_EQ(go->GetComponentsInChildren<LifecycleProbe>(true).size(), 3u);
}

TEST_F(Lifecycle, CopyOfAnObjectKeepsFieldsAndPointsItsReferencesIntoTheCopy) {
  GameObject* a = rt().Instantiate("Probe");
  // The label is changed on the live object, so a copy made from the template file instead would
  // fail the check below.
  a->GetComponent<LifecycleProbe>()->label = "changed";
  GameObject* b = rt().Instantiate(a);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b, a);
  auto* pb = b->GetComponent<LifecycleProbe>();
  EXPECT_EQ(pb->label, "changed");
  // The target must be the copy's own Body; a plain pointer copy would still lead to the Body of
  // the first object.
  EXPECT_EQ(pb->target, b->transform()->Find("Body")->gameObject());
  EXPECT_FALSE(b->transform()->Find("Hidden")->gameObject()->activeSelf());
}

TEST_F(Lifecycle, ReferencesInsideAPlacedTemplateStartFromTheTemplatesRoot) {
  // Two copies of the same template under one parent: each points into its own copy.
  Json scene = Json::parse(R"({"name": "Holder", "children": [
      {"template": "Probe", "name": "P1"},
      {"template": "Probe", "name": "P2", "transform": {"position": [5, 0, 0]}}]})");
  GameObject* holder = rt().InstantiateJson(scene, nullptr, "test");
  ASSERT_NE(holder, nullptr);
  for (const char* n : {"P1", "P2"}) {
    SCOPED_TRACE(n);
    GameObject* p = holder->transform()->Find(n)->gameObject();
    EXPECT_EQ(p->GetComponent<LifecycleProbe>()->target, p->transform()->Find("Body")->gameObject());
    EXPECT_EQ(p->transform()->Find("Body")->gameObject()->GetComponent<LifecycleProbe>()->target, p);
  }
  // Lookups that start at Holder instead of at each placed template would miss, or find the wrong
  // copy.
  EXPECT_FALSE(log.Contains("no such object"));
  // A reference that finds nothing is an error line naming the field, not a silent null.
  rt().InstantiateJson(Json::parse(R"({"name": "Lost", "components": [{"type": "LifecycleProbe", "target": "Nope"}]})"),
                       nullptr, "lost.json");
  EXPECT_TRUE(log.Contains("lost.json: Lost:LifecycleProbe.target: no such object \"Nope\"", LogLevel::Error));
}

TEST_F(Lifecycle, BrokenFilesAreReportedAndTheGameGoesOn) {
  EXPECT_EQ(rt().Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(log.Contains("template not found: NoSuchTemplate", LogLevel::Error));

  ASSERT_TRUE(rt().LoadSceneNow("Mini"));
  // A scene that fails to load must leave the current one standing, both its name and its objects.
  EXPECT_FALSE(rt().LoadSceneNow("Broken"));
  EXPECT_TRUE(log.Contains("Broken.json", LogLevel::Error));
  EXPECT_EQ(rt().activeSceneName(), "Mini");
  EXPECT_NE(rt().Find("ProbeA"), nullptr);

  // Two faults in one object: each is reported with its own path, the object is still built, and
  // the label keeps its default.
  Json bad = Json::parse(R"({"name":"X","layer":"NoLayer","components":[{"type":"LifecycleProbe","label":5}]})");
  GameObject* x = rt().InstantiateJson(bad, nullptr, "inline");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(log.Contains("inline: X.layer: unknown layer", LogLevel::Error));
  EXPECT_TRUE(log.Contains("inline: X:LifecycleProbe.label: wrong type", LogLevel::Error));
  EXPECT_EQ(x->GetComponent<LifecycleProbe>()->label, "probe");
}

TEST_F(Lifecycle, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
  ASSERT_TRUE(rt().LoadSceneNow("Mini"));
  GameObject* keep = rt().CreateGameObject("Keeper");
  rt().DontDestroyOnLoad(keep);
  // The new scene has a ProbeA too, so finding one by name proves nothing; only this Ref tells
  // that the old object is gone.
  Ref<GameObject> old(rt().Find("ProbeA"));
  EXPECT_EQ(rt().Find("ProbeA")->transform()->position(), Vector3(5, 0, 0));  // override of the template
  rt().LoadScene("Mini");                                                     // deferred to the end of the frame
  EXPECT_TRUE(old);
  rt().Step(1);
  EXPECT_FALSE(old);
  EXPECT_NE(rt().Find("ProbeA"), nullptr);
  EXPECT_EQ(rt().Find("Keeper"), keep);
  EXPECT_NE(rt().Find("ProbeA/Body"), nullptr);
}

TEST_F(Lifecycle, MessagesReachRegisteredMethodsOnly) {
  auto* p = Probe("bridge");
  std::string got;
  p->RegisterMessage("SuccessCallback_RewardAd", [&](const std::string& arg) { got = "ok " + arg; });
  EXPECT_TRUE(p->gameObject()->SendMessage("SuccessCallback_RewardAd", "x"));
  EXPECT_EQ(got, "ok x");
  // A message with no registered method returns false and logs an error, and the game goes on.
  EXPECT_FALSE(p->gameObject()->SendMessage("Nope"));
  EXPECT_TRUE(log.Contains("SendMessage Nope has no receiver", LogLevel::Error));
}

TEST_F(Lifecycle, ClockIsFixedInHeadlessRunsAndScaledByTimeScale) {
  rt().Step(6);
  EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
  EXPECT_EQ(Time::frameCount(), 6);
  // Six frames at full speed give 0.1 s. Six more at half speed add 6/120 = 0.05 s of scaled time,
  // making 0.15, but a full 0.1 s of unscaled time, making 0.2.
  Time::SetTimeScale(0.5f);
  rt().Step(6);
  EXPECT_NEAR(Time::time(), 0.15f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6f);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 120, 1e-6f);
}
