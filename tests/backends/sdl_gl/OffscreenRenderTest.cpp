// The GL renderer drawing offscreen: colours where objects project, the grey blend, see-through
// bodies, the sun's shadow, the parking pattern's blend, UI text, dim masks, and screenshots from the
// running program. Skipped (with the reason) only when no GL context can be made at all.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <memory>

#include "backends/sdl_gl/GlRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Appends a triangle wound clockwise seen from the side `out` points to.
void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 out, Vector2 ua = {}, Vector2 ub = {}, Vector2 uc = {}) {
  // The cross product of the two edges shows which way the corners wind. When it points away from
  // `out`, b and c trade places together with their uvs, so each corner keeps its own texture
  // coordinate. Plane's first triangle has edges (0,0,1) and (1,0,1), whose cross product is
  // (0,1,0). That agrees with up, so nothing is swapped.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), out) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
  }
  // The base is taken before the three vertices go in, so the indices point at them: the second
  // triangle of a mesh gets 3, 4, 5. Corners are not shared between triangles, which lets each
  // face carry its own flat normal.
  uint32_t base = uint32_t(m.vertices.size());
  for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
    Vertex v;
    v.position = p;
    v.normal = out;
    v.uv = uv;
    m.vertices.push_back(v);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A 1 x 1 ground square in the x-z plane, uv 0..1.
Mesh Plane() {
  Mesh m;
  Vector3 up(0, 1, 0);
  Tri(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, up, {0, 0}, {0, 1}, {1, 1});
  Tri(m, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, up, {0, 0}, {1, 1}, {1, 0});
  return m;
}

// A unit cube standing on y = 0.
Mesh Box() {
  Mesh m;
  // Each axis and sign gives one face. n is its outward normal, u and v are half edges along the
  // other two axes, and c is the face's centre, lifted by 0.5 so that the cube spans y 0 to 1.
  // Axis 1 with s = 1 gives the top, centred on (0,1,0), where the tests look for a box's colour.
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n, u, v;
      n[axis] = s;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vector3 c = n * 0.5f + Vector3(0, 0.5f, 0);
      Tri(m, c - u - v, c - u + v, c + u + v, n);
      Tri(m, c - u - v, c + u + v, c + u - v, n);
    }
  return m;
}
// The names under which the scene nodes below ask for these meshes in their MeshFilter.
REGISTER_MESH("GlTestPlane", Plane);
REGISTER_MESH("GlTestBox", Box);

struct Rgb {
  int r, g, b;
  // Integer brightness on the 0 to 255 scale. The weights add up to 1000, so a grey keeps its own
  // value: (128,128,128) gives 128.
  int luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// Gives each test a small world with a camera, a sun, ambient light, a green ground and a red car,
// drawn by a real GL renderer into an offscreen window. A test changes the world, calls Draw, and
// then reads colours from the picture with At or Pixel.
class OffscreenRenderTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    // The base class sets up the runtime first, because rt() is needed from here on.
    RuntimeTest::SetUp();
    // The fixed pixel positions in the tests rest on this size: column 225 and row 500 are the
    // middle of the picture.
    Screen::SetSize(450, 1000);
    WindowOptions o;
    o.offscreen = true;
    std::string error;
    window = WindowFactory::Create(o, error);
    // A skip here keeps the test body from running, but TearDown still runs and must cope with a
    // null window.
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    rt().Service<Graphics>().SetRenderer(&window->renderer());
    Build({{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"transform", {{"position", {0, 9, -7}}, {"euler", {50, 0, 0}}}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 50}, {"backgroundColor", "#87CEEBFF"}}}}});
    // The sun is pitched down by 35 degrees and turned by 90 so that it shines along +x. The
    // shadow test depends on both angles.
    Build({{"name", "Lights"},
           {"transform", {{"euler", {35, 90, 0}}}},
           {"components",
            {{{"type", "Light"},
              {"lightType", "Directional"},
              {"intensity", 0.8},
              {"shadows", true},
              {"shadowStrength", 0.8}},
             {{"type", "Light"},
              {"lightType", "Ambient"},
              {"skyColor", {0.55, 0.55, 0.6, 1}},
              {"groundColor", {0.3, 0.3, 0.3, 1}}}}}});
    ground = Build(
        {{"name", "Ground"},
         {"transform", {{"scale", {30, 1, 30}}}},
         {"components",
          {{{"type", "MeshFilter"}, {"mesh", "GlTestPlane"}},
           {{"type", "MeshRenderer"}, {"material", {{"shader", "Lit"}, {"properties", {{"_Color", "#4DB34DFF"}}}}}}}}});
    // Scaled to 1.5 x 1 x 3, the body covers x from -0.75 to 0.75 and z from -1.5 to 1.5, with its
    // roof at y = 1. The sample points are chosen from these bounds.
    car = Build(
        {{"name", "Car"},
         {"transform", {{"scale", {1.5, 1, 3}}}},
         {"components",
          {{{"type", "MeshFilter"}, {"mesh", "GlTestBox"}},
           {{"type", "MeshRenderer"}, {"material", {{"shader", "Lit"}, {"properties", {{"_Color", "#E61A1AFF"}}}}}}}}});
  }
  void TearDown() override {
    // Graphics was given a bare pointer to a renderer that belongs to the window, so it is taken
    // back while the runtime and the window both still exist.
    if (window) rt().Service<Graphics>().SetRenderer(nullptr);
    RuntimeTest::TearDown();  // the world goes first: nothing may draw through a closed window
    window.reset();
  }
  GameObject* Build(const Json& node) { return rt().InstantiateJson(node, nullptr, "test"); }
  // Draws one frame and answers the colour where a world point lands.
  Rgb At(Vector3 world) {
    // Projects with the current main camera but reads the picture the last Draw stored. After a
    // change to the world, Draw has to run again before the change can be seen here.
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return Pixel(int(s.x), int(s.y));
  }
  Rgb Pixel(int x, int yFromBottom) {
    // Screen points count y from the bottom while the image's rows count from the top, so y = 995
    // in a picture 1000 high is row 4.
    Image::Pixel p = image.At(x, image.height - 1 - yFromBottom);
    return {p.r, p.g, p.b};
  }
  // Runs one frame and copies the result into `image`, replacing the picture before it. A failed
  // ASSERT leaves only this function, so the calling test goes on with whatever `image` then
  // holds.
  void Draw() {
    rt().Step(1);
    std::string error;
    ASSERT_TRUE(window->renderer().ReadPixels(image, error)) << error;
    ASSERT_EQ(image.width, 450);
    ASSERT_EQ(image.height, 1000);
  }
  MeshRenderer* carRenderer() { return car->GetComponent<MeshRenderer>(); }

  std::unique_ptr<Window> window;
  GameObject* ground = nullptr;
  GameObject* car = nullptr;
  Image image;
};

}  // namespace

TEST_F(OffscreenRenderTest, ObjectsShowTheirColoursWhereTheyProjectAndTheGreyBlendTurnsThemGrey) {
  Draw();
  // Row 995 is just below the top of the picture, above the ground. The grass point lies outside
  // the car on the side the sun comes from, so no shadow falls on it, and the body point is the
  // middle of the roof.
  Rgb sky = Pixel(225, 995), grass = At({-1.5f, 0, 3}), body = At({0, 1, 0});
  EXPECT_GT(sky.b, sky.r) << "sky";
  EXPECT_GT(grass.g, grass.r + 40) << "ground";
  EXPECT_GT(grass.g, grass.b + 40) << "ground";
  EXPECT_GT(body.r, body.g + 100) << "car roof";
  EXPECT_GT(body.r, body.b + 100) << "car roof";

  MaterialPropertyBlock block;
  block.SetFloat("_GrayscaleIntensity", 1.0f);
  carRenderer()->SetPropertyBlock(block);
  Draw();
  Rgb grey = At({0, 1, 0});
  // A few steps of 255 are allowed between the channels for rounding; the red roof had more than
  // 100 between them before.
  EXPECT_LE(std::abs(grey.r - grey.g), 6);
  EXPECT_LE(std::abs(grey.g - grey.b), 6);
  EXPECT_GT(grey.luma(), 40);                    // grey, not black
  EXPECT_GT(At({-1.5f, 0, 3}).g, grass.r + 40);  // the block is this renderer's only
}

TEST_F(OffscreenRenderTest, SeeThroughBodyMixesWithWhatIsBehindIt) {
  Draw();
  Rgb solid = At({0, 1, 0}), grass = At({-1.5f, 0, 3});
  auto glass = std::make_shared<Material>(Shader::Transparent);
  // Nearly the same red as the solid car, whose E6 and 1A are about 0.9 and 0.1, but with alpha
  // 0.4. The change in the picture therefore comes from the mixing and not from a new colour.
  glass->SetColor(Color(0.9f, 0.1f, 0.1f, 0.4f));
  carRenderer()->SetSharedMaterial(glass);
  Draw();
  Rgb seen = At({0, 1, 0});
  EXPECT_LT(seen.r, solid.r - 20);
  EXPECT_GT(seen.g, solid.g + 20);  // the green ground shows through
  // Part of what is seen is still the body's red, so the green has to stay below that of the open
  // ground.
  EXPECT_LT(seen.g, grass.g);
}

TEST_F(OffscreenRenderTest, SunCastsASoftShadowBesideTheBody) {
  Draw();
  // The sun travels along +x: the shadow lies on the +x side of the body, the -x side is lit.
  Rgb shade = At({1.4f, 0, 0}), lit = At({-1.4f, 0, 0});
  // Both points lie 1.4 from the middle, 0.65 outside the body's sides, so they differ only in
  // which side of the sun they are on.
  EXPECT_LT(shade.luma(), lit.luma() * 0.8) << "shadow " << shade.luma() << " lit " << lit.luma();
  // Its edge is soft: half way out of it the ground is neither fully dark nor fully lit.
  Rgb edge = At({0.75f + 1.43f, 0, 0});
  // The box is 1 high and the sun stands at 35 degrees, so its shadow reaches 1 / tan 35 = 1.43
  // past the side at 0.75, ending near x = 2.18.
  EXPECT_GT(edge.luma(), shade.luma());
}

TEST_F(OffscreenRenderTest, ParkingPatternShowsLinesUntilBlendedToPlainGround) {
  // The car would hide part of the line being sampled and throw its shadow on it.
  car->SetActive(false);
  auto pattern = std::make_shared<Material>(Shader::ParkingPattern);
  // This ground colour has a luma near 96 of 255, well under the 170 that counts as bright below,
  // so the ground alone should not pass for a line.
  pattern->SetColor(Color(0.35f, 0.38f, 0.44f, 1));
  pattern->SetVector("_Tiling", {5, 1, 0, 0});
  // The ground shrinks to x from -5 to 5, which makes each of the five bays 2 units wide.
  ground->transform()->SetLocalScale({10, 1, 10});
  ground->GetComponent<MeshRenderer>()->SetSharedMaterial(pattern);
  // Walks across the ground at z = 1 in steps of 0.05 and counts bright samples, not lines: a line
  // wider than a step counts more than once. That is why the check on the pattern is a lower
  // bound. The walk stops half a unit short of the ground's edges.
  auto brightAcross = [&] {
    int bright = 0;
    for (float x = -4.5f; x <= 4.5f; x += 0.05f)
      if (At({x, 0, 1}).luma() > 170) ++bright;
    return bright;
  };
  Draw();
  EXPECT_GE(brightAcross(), 4);  // the lines between five bays
  MaterialPropertyBlock block;
  // The material stays as it was; only this renderer's own value moves the blend all the way to
  // plain ground.
  block.SetFloat("_BlendCoef", 1.0f);
  ground->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
  Draw();
  EXPECT_EQ(brightAcross(), 0);
}

TEST_F(OffscreenRenderTest, ScreenTextDrawsDarkGlyphsInsideItsRect) {
  if (!ui::FontLibrary::Get()) GTEST_SKIP() << "no CJK font on this machine";
  Build({{"name", "Canvas"},
         {"transform", {{"type", "RectTransform"}}},
         {"components", {{{"type", "Canvas"}, {"renderMode", "ScreenSpace"}}}},
         {"children",
          {{{"name", "Title"},
            {"transform", {{"type", "RectTransform"}, {"anchoredPosition", {0, 0}}, {"sizeDelta", {600, 200}}}},
            {"components", {{{"type", "Text"}, {"text", "停车场"}, {"fontSize", 120}, {"color", "#101010FF"}}}}}}}});
  Draw();
  // The rect is centred; 600 x 200 reference units at 0.6 pixels per unit.
  int dark = 0, darkOutside = 0;
  // 600 x 200 units come to 360 x 120 pixels, which around the centre (225, 500) is x 45 to 405
  // and y 440 to 560. Every second pixel is read each way, 10800 in all, and the glyphs need to
  // darken only 200 of them.
  for (int y = 440; y < 560; y += 2)
    for (int x = 45; x < 405; x += 2) {
      if (Pixel(x, y).luma() < 60) ++dark;
    }
  // A row far below the rect, read across the whole width, to catch glyphs drawn in the wrong
  // place.
  for (int x = 0; x < 450; x += 2)
    if (Pixel(x, 80).luma() < 60) ++darkOutside;
  EXPECT_GT(dark, 200);
  EXPECT_EQ(darkOutside, 0);
}

// Boxes sharing one mesh and one material's values, each with its own colour change, and two
// see-through boxes one behind the other: drawn in a few instanced calls, the picture is the one
// drawing them one by one gives, and every box keeps its own colour.
TEST_F(OffscreenRenderTest, BatchedMeshesDrawTheSamePictureAsOneByOneAndKeepTheirOwnColours) {
  // Batching and the call counts are reached through the GL renderer's own type, so the cast has
  // to succeed before anything else is worth testing.
  auto* gl = dynamic_cast<backends::sdl_gl::GlRenderer*>(&window->renderer());
  ASSERT_NE(gl, nullptr);
  car->SetActive(false);
  const Json red = {{"shader", "Lit"}, {"properties", {{"_Color", "#E61A1AFF"}}}};
  const Json glass = {{"shader", "Transparent"}, {"properties", {{"_Color", "#3366FF80"}}}};
  auto box = [&](const char* name, Vector3 at, const Json& material) {
    GameObject* b = Build(
        {{"name", name},
         {"transform", {{"position", {at.x, at.y, at.z}}}},
         {"components",
          {{{"type", "MeshFilter"}, {"mesh", "GlTestBox"}}, {{"type", "MeshRenderer"}, {"material", material}}}}});
    return b->GetComponent<MeshRenderer>();
  };
  struct Case {
    const char* name;
    float x, z;
    const char* property;  // the renderer's own value, as the game's flash, fade and paint set it
    // For _GrayscaleIntensity only the red part is used, as a plain number; the other properties
    // take the whole colour.
    Color value;
  };
  const Case cases[] = {{"Plain", -0.8f, -1.5f, nullptr, {}},
                        {"Painted", 0.8f, -1.5f, "_Color", Color(0.1f, 0.2f, 0.9f, 1)},
                        {"Faded", -0.8f, 0.5f, "_GrayscaleIntensity", Color(1, 0, 0, 0)},
                        {"Flashed", 0.8f, 0.5f, "_Albedo", Color(1, 1, 1, 0.6f)}};
  for (const Case& c : cases) {
    MeshRenderer* r = box(c.name, {c.x, 0, c.z}, red);
    // The plain box gets no property block at all, so it shows the material's red and serves as
    // the measure for the others.
    if (!c.property) continue;
    MaterialPropertyBlock block;
    if (std::string(c.property) == "_GrayscaleIntensity")
      block.SetFloat(c.property, c.value.r);
    else
      block.SetColor(c.property, c.value);
    r->SetPropertyBlock(block);
  }
  // The camera looks from z = -7 towards +z, so the box at z = 3 is in front of the one at 4.5.
  // They overlap in the picture, where the order of blending would show.
  box("GlassNear", {0, 0, 3}, glass);
  box("GlassFar", {0.4f, 0.3f, 4.5f}, glass);

  gl->SetBatching(false);
  Draw();
  // A copy is needed because the next Draw overwrites `image`. The counts are copied for the same
  // reason, before the batched frame is drawn.
  const Image oneByOne = image;
  const RenderStats single = gl->stats();
  gl->SetBatching(true);
  Draw();
  const RenderStats batched = gl->stats();

  // Without batching each instance costs a call of its own. The scene holds seven meshes: the
  // ground, four red boxes and two of glass. Batching must keep the instances the same and bring
  // the calls down to three or fewer.
  EXPECT_EQ(single.sceneCalls, single.instances);
  EXPECT_EQ(batched.instances, single.instances);
  EXPECT_LE(batched.sceneCalls, 3) << "ground, the solid boxes, the see-through pair";
  EXPECT_LT(batched.shadowCalls, single.shadowCalls);
  EXPECT_EQ(batched.drawCalls, batched.sceneCalls + batched.shadowCalls + batched.particleCalls + batched.uiCalls);

  ASSERT_EQ(oneByOne.rgba.size(), image.rgba.size());
  // Counts pixels, not channels: the first of red, green and blue that is off by more than 8
  // counts the pixel once and ends the inner loop. Alpha is not compared.
  size_t differ = 0;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(image.rgba[i + k]) - int(oneByOne.rgba[i + k])) > 8) {
        ++differ;
        break;
      }
  // One pixel in a thousand may differ: 450 x 1000 pixels allow 450.
  EXPECT_LE(differ, image.rgba.size() / 4 / 1000) << "pixels that differ from drawing one by one";

  // Each point is the middle of a box's top. The boxes are 1 wide and their centres are 1.6 apart
  // in x and 2 in z, so no point falls on a neighbour.
  const Rgb plain = At({-0.8f, 1, -1.5f}), painted = At({0.8f, 1, -1.5f}), faded = At({-0.8f, 1, 0.5f}),
            flashed = At({0.8f, 1, 0.5f});
  EXPECT_GT(plain.r, plain.b + 100);
  EXPECT_GT(painted.b, painted.r + 80);
  EXPECT_LE(std::abs(faded.r - faded.g), 6);
  EXPECT_LE(std::abs(faded.g - faded.b), 6);
  // The flash colour is white at 0.6, so the red under it must come out clearly brighter than on
  // the plain box.
  EXPECT_GT(flashed.luma(), plain.luma() + 40);
  const Rgb glassSeen = At({0, 1, 3});
  EXPECT_GT(glassSeen.b, glassSeen.r);
}

TEST_F(OffscreenRenderTest, ScreenshotVerbWritesAPngEvenFromAHeadlessRun) {
  testsupport::TempDir dir;
  std::string path = dir.str() + "/shot.png";
  // The game gets its own size of 200x300 on the command line, separate from the fixture's 450 x
  // 1000 screen. The checks below expect the game's numbers.
  testsupport::DrivenGame game({"--content", testsupport::FixtureContent(), "--scene", "Mini", "--size", "200x300"});
  engine::Json answer = game.Send({{"cmd", "render"}});
  // The fallback values in these checks are the opposite of what is expected, so an answer that
  // lacks the field fails instead of passing by accident.
  EXPECT_FALSE(answer.value("drawn", true)) << answer.dump();
  answer = game.Send({{"cmd", "screenshot"}, {"path", path}});
  ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
  // What drawing it cost, by pass.
  answer = game.Send({{"cmd", "render"}});
  EXPECT_TRUE(answer.value("drawn", false)) << answer.dump();
  EXPECT_EQ(answer.value("width", 0), 200);
  EXPECT_EQ(answer.value("drawCalls", -1), answer.value("sceneCalls", 0) + answer.value("shadowCalls", 0) +
                                               answer.value("particleCalls", 0) + answer.value("uiCalls", 0));
  // stbi_info takes the size from the PNG itself, which shows that the file can be read as an
  // image and not only that something was written.
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 300);
  // Without a path the verb must answer with a failure, and the game must still be able to close
  // with 0 afterwards.
  answer = game.Send({{"cmd", "screenshot"}});
  EXPECT_FALSE(answer.value("ok", true));
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(OffscreenRenderTest, RadialFillKeepsTheSweptPartAndCanvasGroupAlphaFadesIt) {
  car->SetActive(false);  // only the ground behind the image
  GameObject* canvas = Build({{"name", "Canvas"},
                              {"transform", {{"type", "RectTransform"}}},
                              {"components", {{{"type", "Canvas"}, {"renderMode", "ScreenSpace"}}}},
                              {"children",
                               {{{"name", "Timer"},
                                 {"transform", {{"type", "RectTransform"}, {"sizeDelta", {400, 400}}}},
                                 {"components",
                                  {{{"type", "Image"},
                                    {"color", "#FF0000FF"},
                                    {"imageType", "Filled"},
                                    {"fillMethod", "Radial360"},
                                    {"fillOrigin", 2},
                                    {"fillClockwise", true},
                                    {"fillAmount", 0.25}}}}}}}});
  Draw();
  // A quarter turn clockwise from the top: only the top-right quarter is red.
  auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
  // The image is 400 units or 240 pixels wide, so it reaches 120 pixels from the centre, and 60
  // each way is the middle of a quarter. Pixel counts y upwards, so + 60 is the upper half.
  EXPECT_TRUE(red(Pixel(225 + 60, 500 + 60)));
  EXPECT_FALSE(red(Pixel(225 - 60, 500 + 60)));
  EXPECT_FALSE(red(Pixel(225 + 60, 500 - 60)));
  EXPECT_FALSE(red(Pixel(225 - 60, 500 - 60)));

  Json group = {{"type", "CanvasGroup"}, {"alpha", 0.5}};
  // The group is added by writing the tree out as JSON, appending the component to the root and
  // building it again. The tree must be written out before the old canvas is destroyed, and the
  // old one must be gone before Draw, or its solid red would cover the faded one. `canvas` must
  // not be used after that.
  Json node = rt().SerializeTree(canvas);
  node["components"].push_back(group);
  rt().DestroyImmediate(canvas);
  Build(node);
  Draw();
  Rgb half = Pixel(225 + 60, 500 + 60);
  // Half of 255 is about 128, and half of the ground's red comes on top, so the result lies well
  // inside 100 to 230.
  EXPECT_GT(half.r, 100);
  EXPECT_LT(half.r, 230);
  EXPECT_GT(half.g, 40);  // what lies behind shows through
}

TEST_F(OffscreenRenderTest, PlayingParticlesBrightenWhereTheyAre) {
  GameObject* fx = Build({{"name", "Sparks"},
                          {"transform", {{"position", {-1.5, 1.5, -2}}}},
                          {"components",
                           {{{"type", "ParticleSystem"},
                             {"burst", 150},
                             {"rateOverTime", 0},
                             {"startSpeed", {0, 0.2}},
                             {"startSize", {0.6, 0.6}},
                             {"endSize", 1},
                             {"radius", 0.3},
                             {"startLifetime", {5, 5}},
                             {"startColor", "#FFFFFFFF"},
                             {"endColor", "#FFFFFFFF"},
                             {"additive", true}}}}});
  Draw();
  // The luma with the system built but not yet played, which both later checks are measured
  // against.
  int before = At({-1.5f, 1.5f, -2}).luma();
  fx->GetComponent<ParticleSystem>()->Play();
  Draw();
  // The particles are additive, so they can only add light. They live for 5 seconds and hardly
  // move, so the burst is still around the sampled point in this frame.
  EXPECT_GT(At({-1.5f, 1.5f, -2}).luma(), before + 40);
  fx->GetComponent<ParticleSystem>()->Stop(true, true);
  Draw();
  // With a life of 5 seconds the particles would still glow here if they had been left to run out.
  // A return to the first luma shows that this Stop removes them at once.
  EXPECT_NEAR(At({-1.5f, 1.5f, -2}).luma(), before, 3);
}

TEST_F(OffscreenRenderTest, DimMasksOfDarkColoursDarkenWhatIsBelowThem) {
  // A white card under a dim mask of the colour a panel puts behind itself: the card turns a
  // grey that follows the mask's alpha and colour, on a screen canvas and on one in the world.
  car->SetActive(false);
  struct Case {
    const char* what;
    Json color;
    // The bounds lie about 10 either side of white mixed with the mask, 255 * (1 - alpha) + mask *
    // alpha. Black at 0.5 gives 128, black at 0.55 gives 115, and 0.1 grey at 0.6 gives 102 + 15 =
    // 117. The clear mask must leave the card white.
    int lumaMin, lumaMax;
  } cases[] = {
      {"black at half", Json::array({0, 0, 0, 0.5}), 118, 138},
      {"black at 0.55", Json::array({0, 0, 0, 0.55}), 105, 125},
      {"black from html text", "#00000080", 118, 138},
      {"near black at 0.6", Json::array({0.1, 0.1, 0.1, 0.6}), 107, 127},
      {"black fully clear", Json::array({0, 0, 0, 0}), 250, 255},
  };
  for (bool world : {false, true})
    for (const Case& c : cases) {
      Json canvasJson = {{"type", "Canvas"}, {"renderMode", world ? "WorldSpace" : "ScreenSpace"}};
      Json where = {{"type", "RectTransform"}};
      if (world) {
        // Lying on the ground in front of the camera, 4 x 4 units for the card.
        where["position"] = {0, 0.05, 0};
        where["euler"] = {90, 0, 0};
        where["scale"] = {0.01, 0.01, 0.01};
      }
      // The mask is a child of the card and half its width, so it is drawn over the card's middle
      // and leaves a white border to compare with.
      GameObject* canvas = Build({{"name", "Canvas"},
                                  {"transform", where},
                                  {"components", {canvasJson}},
                                  {"children",
                                   {{{"name", "Card"},
                                     {"transform", {{"type", "RectTransform"}, {"sizeDelta", {400, 400}}}},
                                     {"components", {{{"type", "Image"}, {"color", "#FFFFFFFF"}}}},
                                     {"children",
                                      {{{"name", "Mask"},
                                        {"transform", {{"type", "RectTransform"}, {"sizeDelta", {200, 200}}}},
                                        {"components", {{{"type", "Image"}, {"color", c.color}}}}}}}}}}});
      Draw();
      std::string what = std::string(world ? "world canvas, " : "screen canvas, ") + c.what;
      // On screen the card reaches 120 pixels from the centre and the mask 60, so 100 to the left
      // is card alone. In the world they reach 2 units and 1 unit, so 1.5 to the left is too.
      Rgb beside = world ? At({-1.5f, 0.05f, 0}) : Pixel(225 - 100, 500);
      Rgb under = world ? At({0, 0.05f, 0}) : Pixel(225, 500);
      EXPECT_GE(beside.luma(), 250) << what << ": the card beside the mask stays white";
      EXPECT_GE(under.luma(), c.lumaMin) << what;
      EXPECT_LE(under.luma(), c.lumaMax) << what;
      // Each round removes its canvas at once, or the next card and mask would be drawn together
      // with this one.
      rt().DestroyImmediate(canvas);
    }
}

TEST_F(OffscreenRenderTest, SpriteEdgesBlendWithoutADarkRing) {
  // A white disc (its clear texels are black) on a white card, drawn large and drawn small: where
  // the disc's edge is filtered the card must stay white, not show a grey ring.
  car->SetActive(false);
  for (float size : {600.0f, 40.0f}) {
    GameObject* canvas =
        Build({{"name", "Canvas"},
               {"transform", {{"type", "RectTransform"}}},
               {"components", {{{"type", "Canvas"}, {"renderMode", "ScreenSpace"}}}},
               {"children",
                {{{"name", "Card"},
                  {"transform", {{"type", "RectTransform"}, {"sizeDelta", {700, 700}}}},
                  {"components", {{{"type", "Image"}, {"color", "#FFFFFFFF"}}}},
                  {"children",
                   {{{"name", "Dot"},
                     {"transform", {{"type", "RectTransform"}, {"sizeDelta", {size, size}}}},
                     {"components", {{{"type", "Image"}, {"sprite", "Disc"}, {"color", "#FFFFFFFF"}}}}}}}}}}});
    Draw();
    int darkest = 255;
    // The card is 420 pixels wide, x 15 to 435, so the whole walk from 25 to 425 stays on it. It
    // crosses both edges of the disc, near 45 and 405 for the large one and 213 and 237 for the
    // small one. Taking the minimum lets one dark pixel fail the test.
    for (int x = 225 - 200; x <= 225 + 200; ++x) darkest = std::min(darkest, Pixel(x, 500).luma());
    // If the black of the clear texels leaked in, an edge pixel half way between would mix grey
    // 128 at alpha 0.5 with the white card and come out near 191, far below this limit.
    EXPECT_GE(darkest, 245) << "a disc " << size << " units wide";
    rt().DestroyImmediate(canvas);
  }
}
