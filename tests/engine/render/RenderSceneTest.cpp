// Scene-side rendering without GL: meshes by name, renderers built from template JSON, materials
// shared or owned, property blocks over materials, visibility, and what a frame hands the backend.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Shader.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Counts calls of UnitCube over the whole test program, so a test that reads it must set it to
// zero first.
int g_builds = 0;

// Eight corners of a cube of side 1 around the origin. Bits 0, 1 and 2 of the index choose the
// sign of x, y and z: corner 5 has bits 0 and 2 set and lies at (0.5, -0.5, 0.5). Name and bounds
// are left for the library to fill in.
Mesh UnitCube() {
  ++g_builds;
  Mesh m;
  for (int i = 0; i < 8; ++i) {
    Vertex v;
    v.position = {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    m.vertices.push_back(v);
  }
  // Two triangles over corners 0 to 3, the face at z -0.5. These tests draw nothing, so one face
  // is enough, while the eight vertices still span the full cube.
  m.indices = {0, 1, 2, 1, 3, 2};
  return m;
}
REGISTER_MESH("TestCube", UnitCube);

// Gives each test a main camera at (0, 10, -10) pitched 45 degrees down, so its axis meets the
// ground at the origin. Objects are made from JSON nodes, the way templates describe them, so
// loading is exercised along with rendering.
class RenderSceneTest : public testsupport::RuntimeTest {
 protected:
  // The base SetUp goes first because rt() is used right after it.
  void SetUp() override {
    RuntimeTest::SetUp();
    Screen::SetSize(450, 1000);
    auto* go = rt().CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 10, -10});
    go->transform()->SetEulerAngles({45, 0, 0});
  }
  GameObject* Build(const Json& node) { return rt().InstantiateJson(node, nullptr, "test"); }
  // Makes a visible object from a mesh filter and a renderer; `renderer` adds fields such as the
  // material. The order of the two components matters: the material test reads the renderer back
  // as components[1].
  GameObject* Cube(const std::string& name, Vector3 at, const Json& renderer = Json::object()) {
    Json r = renderer;
    r["type"] = "MeshRenderer";
    GameObject* go = Build({{"name", name},
                            {"transform", {{"position", {at.x, at.y, at.z}}}},
                            {"components", {{{"type", "MeshFilter"}, {"mesh", "TestCube"}}, r}}});
    return go;
  }
  // Belongs to the runtime's object, not to the fixture.
  Camera* cam = nullptr;
};

}  // namespace

// Covers both ends of a lookup by name: a known mesh is built on first use and then shared, an
// unknown one gives null and an error in the log.
TEST_F(RenderSceneTest, MeshesAreBuiltOnceByNameAndUnknownNamesAreReported) {
  // Reset together with the new registration below; otherwise builds by earlier tests would be
  // counted, or a mesh kept from one of them would leave the count at 0.
  g_builds = 0;
  MeshLibrary::Register("TestCube", UnitCube);  // drops a mesh built by an earlier test
  MeshRef a = MeshLibrary::Get("TestCube"), b = MeshLibrary::Get("TestCube");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g_builds, 1);
  EXPECT_EQ(a->name, "TestCube");
  EXPECT_FLOAT_EQ(a->bounds.extents.x, 0.5f);  // bounds computed by the library
  EXPECT_EQ(MeshLibrary::Get("NoSuchMesh"), nullptr);
  EXPECT_TRUE(log.Contains("mesh not found: 'NoSuchMesh'", LogLevel::Error));

  GameObject* go = Build({{"name", "Thing"}, {"components", {{{"type", "MeshFilter"}, {"mesh", "NoSuchMesh"}}}}});
  // Asked twice on purpose: the filter has to remember that its lookup failed. If it searched
  // again on each call, the count below would be 3.
  EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh(), nullptr);
  EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh(), nullptr);
  EXPECT_EQ(log.Count("mesh not found: 'NoSuchMesh'"), 2);  // once by the test, once by the filter
}

// A names its material in a list and B in a single field, and both must end up with the same
// registered object. Asking A for material() then gives it a copy of its own, so painting that
// copy blue must leave the registered red, and B with it, unchanged.
TEST_F(RenderSceneTest, OwnMaterialCopiesLeaveSharedMaterialsAlone) {
  auto shared = std::make_shared<Material>(Shader::Lit);
  shared->SetColor(Color::red());
  rt().Service<MaterialLibrary>().Register("TestRed", shared);
  GameObject* a = Cube("A", {0, 0, 0}, {{"materials", {"TestRed"}}});
  GameObject* b = Cube("B", {1, 0, 0}, {{"material", "TestRed"}});
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  ASSERT_EQ(ra->sharedMaterial(), shared);
  ASSERT_EQ(rb->sharedMaterial(), shared);

  // This call is what makes the copy; up to here A holds the shared material, as the assertions
  // above show.
  MaterialRef own = ra->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(ra->material(), own);  // made once
  own->SetColor(Color::blue());
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_EQ(rb->sharedMaterial()->color(), Color::red());

  // A copy written out is a whole material; a shared one is its name.
  Json out = rt().SerializeTree(b);
  EXPECT_EQ(out["components"][1]["materials"][0], "TestRed");
  // A has swapped the shared material for its copy, which has no registered name to write, so its
  // values are written out instead.
  out = rt().SerializeTree(a);
  EXPECT_TRUE(out["components"][1]["materials"][0].is_object());
}

// ResolveSurface settles each property separately: the block's value if it has one, otherwise the
// material's. Here the block lifts the grey from 0.25 to 1 and sets the albedo, but has no say in
// the main colour.
TEST_F(RenderSceneTest, PropertyBlockValuesWinOverTheMaterial) {
  Material body(Shader::Lit);
  body.SetColor(Color(0.9f, 0.2f, 0.1f, 1));
  body.SetFloat("_GrayscaleIntensity", 0.25f);
  MaterialPropertyBlock block;
  block.SetFloat("_GrayscaleIntensity", 1.0f);
  block.SetColor("_Albedo", Color(0.1f, 0.1f, 0.1f, 0.1f));

  SurfaceParams plain = ResolveSurface(&body, nullptr);
  SurfaceParams over = ResolveSurface(&body, &block);
  EXPECT_FLOAT_EQ(plain.grayscale, 0.25f);
  EXPECT_FLOAT_EQ(over.grayscale, 1.0f);
  EXPECT_EQ(over.color, body.color());  // untouched by the block
  EXPECT_FLOAT_EQ(over.albedo.r, 0.1f);
  // With neither material nor block there is still a usable surface, on the Lit shader.
  EXPECT_EQ(ResolveSurface(nullptr, nullptr).shader, Shader::Lit);

  Material ground(Shader::ParkingPattern);
  ground.SetVector("_Tiling", {5, 1, 0, 0});
  ground.SetFloat("_BlendCoef", 3.0f);  // out of range: clamped
  SurfaceParams g = ResolveSurface(&ground, nullptr);
  EXPECT_FLOAT_EQ(g.tiling.x, 5);
  EXPECT_FLOAT_EQ(g.blend, 1.0f);
}

// The alpha of the vertex colour is the paint mask: 1 takes the body colour, 0 keeps the vertex
// colour. The grey blend comes after that. For red at 0.5, halfway between (1, 0, 0) and its
// luminance 0.299 gives 0.6495 for r and 0.1495 for g and b.
TEST_F(RenderSceneTest, BodyColourFollowsPaintMaskAndGreyBlend) {
  SurfaceParams s;
  s.color = Color(1, 0, 0, 1);
  struct Case {
    Color vertex;
    float gray;
    Color want;
  } cases[] = {
      {{1, 1, 1, 1}, 0, {1, 0, 0, 1}},                       // painted white takes the body colour
      {{0.2f, 0.2f, 0.2f, 0}, 0, {0.2f, 0.2f, 0.2f, 1}},     // a tyre keeps its own colour
      {{1, 1, 1, 1}, 1, {0.299f, 0.299f, 0.299f, 1}},        // fully grey: the luminance of red
      {{1, 1, 1, 1}, 0.5f, {0.6495f, 0.1495f, 0.1495f, 1}},  // half way
  };
  for (const Case& c : cases) {
    s.grayscale = c.gray;
    Color got = BodyBaseColor(c.vertex, s);
    EXPECT_NEAR(got.r, c.want.r, 1e-4f);
    EXPECT_NEAR(got.g, c.want.g, 1e-4f);
    EXPECT_NEAR(got.b, c.want.b, 1e-4f);
  }
}

// Three things must hold at once: the renderer is enabled, an active camera exists and the bounds
// are in its view. No frame is collected between the checks, so each answer must follow the change
// just made.
TEST_F(RenderSceneTest, RendererIsVisibleOnlyInsideACameraView) {
  GameObject* car = Cube("Car", {0, 0, 5});
  auto* r = car->GetComponent<MeshRenderer>();
  EXPECT_TRUE(r->isVisible());
  car->transform()->SetPosition({0, 0, 500});  // far down the road
  EXPECT_FALSE(r->isVisible());
  // Back in view first, so that the next false can come only from the switched-off renderer.
  car->transform()->SetPosition({0, 0, 5});
  r->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  r->SetEnabled(true);
  cam->gameObject()->SetActive(false);  // no camera looks at it
  EXPECT_FALSE(r->isVisible());
}

// Solid bodies go nearest first so that hidden ones can be rejected by depth; see-through ones go
// farthest first because each is blended over what is already drawn behind it.
TEST_F(RenderSceneTest, FrameSortsSolidFrontToBackAndSeeThroughBackToFront) {
  auto glass = std::make_shared<Material>(Shader::Transparent);
  // Registered before the cubes are built, since they refer to it by name.
  rt().Service<MaterialLibrary>().Register("TestGlass", glass);
  Cube("Near", {0, 0, 2});
  Cube("Far", {0, 0, 12});
  Cube("GlassNear", {1, 0, 2}, {{"material", "TestGlass"}});
  Cube("GlassFar", {1, 0, 12}, {{"material", "TestGlass"}});
  // Kept out of the draw lists by its distance and out of the shadow list by its flag, so neither
  // count below includes it.
  Cube("Gone", {0, 0, 900}, {{"castShadows", false}});
  GameObject* off = Cube("Off", {0, 0, 4});
  off->SetActive(false);

  RenderFrame f = CollectRenderFrame(rt());
  ASSERT_EQ(f.camera, cam);
  ASSERT_EQ(f.opaque.size(), 2u);
  EXPECT_EQ(f.opaque[0].renderer->name(), "Near");
  EXPECT_EQ(f.opaque[1].renderer->name(), "Far");
  ASSERT_EQ(f.transparent.size(), 2u);
  EXPECT_EQ(f.transparent[0].renderer->name(), "GlassFar");
  EXPECT_EQ(f.transparent[1].renderer->name(), "GlassNear");
  EXPECT_EQ(f.shadowCasters.size(), 2u);  // see-through bodies cast no shadow

  // A frame refilled in place (as the renderer keeps one) says what a fresh one says: nothing
  // of the last frame stays behind when bodies go, change material or come back.
  auto names = [](const std::vector<DrawItem>& items) {
    // Each entry joins object, shader and texture, so a stale material shows up as well as a stale
    // object.
    std::vector<std::string> out;
    for (const DrawItem& d : items) out.push_back(d.renderer->name() + "/" + d.surface.shader + d.surface.texture);
    return out;
  };
  // Compares the lists in order, so a refilled frame must also be sorted like a fresh one.
  auto same = [&](const RenderFrame& a, const RenderFrame& b) {
    EXPECT_EQ(names(a.opaque), names(b.opaque));
    EXPECT_EQ(names(a.transparent), names(b.transparent));
    EXPECT_EQ(names(a.shadowCasters), names(b.shadowCasters));
    EXPECT_EQ(a.camera, b.camera);
  };
  RenderFrame kept;
  CollectRenderFrame(rt(), nullptr, kept);
  same(kept, f);
  // Near goes and Off comes in, so the number of solid bodies stays at two and only the names can
  // show a leftover. The see-through list really shrinks, from two to one.
  rt().Find("GlassNear")->SetActive(false);
  rt().Find("Near")->SetActive(false);
  off->SetActive(true);
  CollectRenderFrame(rt(), nullptr, kept);
  same(kept, CollectRenderFrame(rt()));
  EXPECT_EQ(kept.transparent.size(), 1u);
  // With no camera the refill still has to empty all three lists, or the last frame's bodies would
  // be left in them.
  cam->gameObject()->SetActive(false);
  CollectRenderFrame(rt(), nullptr, kept);
  EXPECT_EQ(kept.camera, nullptr);
  EXPECT_TRUE(kept.opaque.empty() && kept.transparent.empty() && kept.shadowCasters.empty());
}

// Two rigs hang under one parent and only one is active at a time. No colour is given, so the sun
// is white times its intensity: 1.1 for the first rig and 0.7 for the second. If the inactive rig
// counted as well, these numbers would not come out.
TEST_F(RenderSceneTest, OnlyTheActiveLightRigLightsTheFrame) {
  GameObject* frame =
      Build({{"name", "lightFrame"},
             {"children",
              {{{"name", "Parking"},
                {"components",
                 {{{"type", "Light"}, {"lightType", "Directional"}, {"intensity", 1.1}, {"shadows", true}},
                  {{"type", "Light"}, {"lightType", "Ambient"}, {"skyColor", {0.5, 0.5, 0.5, 1}}}}}},
               {{"name", "Sea"},
                {"active", false},
                {"components", {{{"type", "Light"}, {"lightType", "Directional"}, {"intensity", 0.7}}}}}}}});
  RenderFrame f = CollectRenderFrame(rt());
  EXPECT_TRUE(f.lights.hasSun);
  EXPECT_NEAR(f.lights.sunColor.r, 1.1f, 1e-5f);
  EXPECT_TRUE(f.lights.shadows);
  EXPECT_NEAR(f.lights.skyColor.r, 0.5f, 1e-5f);

  // The children keep the order of the JSON: 0 is Parking, 1 is Sea.
  frame->transform()->GetChild(0)->gameObject()->SetActive(false);
  frame->transform()->GetChild(1)->gameObject()->SetActive(true);
  f = CollectRenderFrame(rt());
  EXPECT_NEAR(f.lights.sunColor.r, 0.7f, 1e-5f);
  // The second rig does not ask for shadows, and the flag of the first must not carry over into
  // the new frame.
  EXPECT_FALSE(f.lights.shadows);

  Build({{"name", "Bad"}, {"components", {{{"type", "Light"}, {"lightType", "Spot"}}}}});
  EXPECT_TRUE(log.Contains("unknown light type 'Spot'", LogLevel::Error));
}
