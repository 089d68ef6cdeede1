// The object templates of the models: they load cleanly, name meshes and materials that exist,
// and put the parts where the game's placement and layout rules expect them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/models/Rigs.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class Templates : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  GameObject* Make(const std::string& name) {
    GameObject* go = rt().Instantiate(name);
    EXPECT_TRUE(go) << name;
    return go;
  }
  Transform* Part(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    EXPECT_TRUE(t) << root->name << "/" << path;
    return t;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Templates, EveryTemplateLoadsWithItsMeshesAndMaterials) {
  namespace fs = std::filesystem;
  int seen = 0;
  fs::path root = testsupport::GameContent() + "/templates";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".json") continue;
    std::string name = fs::relative(e.path(), root).replace_extension().generic_string();
    if (name.rfind("ui/", 0) == 0) continue;  // the widget templates belong to the UI's own tests
    SCOPED_TRACE(name);
    log.Clear();
    GameObject* go = Make(name);
    ASSERT_TRUE(go);
    ++seen;
    for (auto* f : go->GetComponentsInChildren<engine::MeshFilter>(true)) EXPECT_TRUE(f->mesh()) << f->meshName();
    for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true))
      EXPECT_TRUE(r->sharedMaterial()) << r->gameObject()->name;
    for (const auto& line : log.lines) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  }
  EXPECT_GE(seen, 27);
}

// A car lies along its object's forward axis (+z) with the bonnet in front: the body child at
// local yaw 90 turns the mesh (bonnet towards -x) round. The body and collider keep inside the
// 3-cell footprint so that neighbours never touch, and boats are told apart by their body's name.
TEST_F(Templates, CarsFaceForwardInsideTheirFootprint) {
  struct Case {
    std::string name;
    float length;
    const char* body;
  };
  std::vector<Case> cases;
  for (const char* skin : {"classic", "taxi", "sport", "truck"})
    for (int length : {5, 6, 9})
      cases.push_back(
          {"cars/" + std::string(skin) + "/Car3x" + std::to_string(length), float(length), "collidablePart"});
  for (int length : {5, 6, 9}) cases.push_back({"boats/Boat3x" + std::to_string(length), float(length), "boat"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* car = Make(c.name);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->layer(), 8);
    Transform* body = Part(car, c.body);
    ASSERT_TRUE(body);
    ExpectNear(body->localEulerAngles(), {0, 90, 0});
    auto* filter = body->gameObject()->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh());
    float front = 0, lo = 1e9f, hi = -1e9f, side = 0;
    for (const auto& v : filter->mesh()->vertices) {
      Vector3 p = body->TransformPoint(v.position);
      lo = std::fmin(lo, p.z);
      hi = std::fmax(hi, p.z);
      side = std::fmax(side, std::fabs(p.x));
      if (v.position.x < -c.length * 0.4f) front += 1;
      if (v.position.x < -c.length * 0.4f) {
        EXPECT_GT(p.z, 0);
      }
    }
    EXPECT_GT(front, 0);
    EXPECT_LE(hi, c.length / 2);
    EXPECT_GE(lo, -c.length / 2);
    EXPECT_LE(side, 1.5f);
    auto* box = car->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_LT(box->size.x, 3.0f);
    EXPECT_LT(box->size.z, c.length);
    EXPECT_GT(box->size.z, c.length - 0.5f);
    EXPECT_GT(box->center.y - box->size.y / 2, 0.05f) << "a car resting on the floor would touch it";
    EXPECT_TRUE(Part(car, "exhaustParticle") && Part(car, "hitParticle"));
  }
}

TEST_F(Templates, ObstaclesStandOnTheObstacleLayer) {
  for (const char* name : {"obstacles/Bollard", "obstacles/ConcreteFence", "obstacles/FireHydrant", "obstacles/MailBox",
                           "obstacles/RoadCone", "obstacles/TrashBin"}) {
    SCOPED_TRACE(name);
    GameObject* go = Make(name);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->layer(), 9);
    Transform* body = Part(go, "collidablePart");
    ASSERT_TRUE(body);
    ExpectNear(body->localEulerAngles(), {0, 0, 0});
    EXPECT_TRUE(go->GetComponent<engine::BoxCollider>());
  }
}

// The walker's clips animate parts by path from its animated body: every path must exist.
TEST_F(Templates, WalkerClipsReachEveryPart) {
  GameObject* w = Make("walkers/Walker");
  ASSERT_TRUE(w);
  Transform* body = Part(w, "collidablePart");
  ASSERT_TRUE(body);
  // The figure faces the walker's right axis.
  Transform* figure = Part(w, std::string("collidablePart/") + game::models::kWalkerFigure);
  ASSERT_TRUE(figure);
  ExpectNear(figure->forward(), w->transform()->right());
  for (const char* clip :
       {game::models::kWalkerWalkClip, game::models::kWalkerAttackClip, game::models::kWalkerIdleClip}) {
    const engine::AnimationClip* c = engine::AnimationClipLibrary::Find(clip);
    ASSERT_TRUE(c) << clip;
    for (const auto& curve : c->curves) EXPECT_TRUE(body->Find(curve.path)) << clip << ": " << curve.path;
  }
  int triggers = 0;
  for (auto* col : w->GetComponents<engine::BoxCollider>()) triggers += col->isTrigger ? 1 : 0;
  EXPECT_EQ(triggers, 1);
}

// The level lifecycle lays the environment out for each lot by setting local values on its
// pieces. With those values for a lot of S x D cells, the kerbs must line the lot's edges and
// the road triggers must stay off the lot.
TEST_F(Templates, EnvironmentLayoutFitsAnyLot) {
  for (const char* envName : {"environments/Parking", "environments/Sea", "environments/Snow"}) {
    for (auto [S, D] : {std::pair<float, float>{15, 15}, {21, 30}, {9, 9}}) {
      SCOPED_TRACE(std::string(envName) + " " + std::to_string(S) + "x" + std::to_string(D));
      GameObject* env = Make(envName);
      ASSERT_TRUE(env);
      auto at = [&](const char* name) { return Part(env, "") ? env->transform()->Find(name) : nullptr; };
      auto find = [&](const std::string& name) -> Transform* {
        std::vector<Transform*> stack{env->transform()};
        while (!stack.empty()) {
          Transform* t = stack.back();
          stack.pop_back();
          if (t->gameObject()->name == name) return t;
          for (Transform* c : t->children()) stack.push_back(c);
        }
        ADD_FAILURE() << "no " << name;
        return nullptr;
      };
      (void)at;
      find("topEnvironment")->SetPosition({0, 0, D + 5});
      find("rightEnvironment")->SetPosition({S + 5, 0, D});
      find("bottomEnvironment")->SetPosition({S, 0, -5});
      for (const char* b : {"leftBorder", "rightBorder"}) {
        Transform* t = find(b);
        t->SetLocalPosition({t->localPosition().x, 0, D * 0.5f});
        t->SetLocalScale({D - 1.5f, 1, 1});
      }
      Transform* top = find("topBorder");
      top->SetLocalPosition({S * 0.5f, 0, top->localPosition().z});
      top->SetLocalScale({S - 1.5f, 1, 1});
      Transform* bottom = find("bottomBorder");
      bottom->SetLocalPosition({bottom->localPosition().x, 0, S * 0.5f});
      bottom->SetLocalScale({S - 1.5f, 1, 1});
      find("topRoad")->SetPosition({-0.25f, 0, D + 0.25f});
      find("rightRoad")->SetPosition({S + 0.25f, 0, D + 0.25f});
      find("bottomRoad")->SetPosition({S + 0.25f, 0, -0.25f});

      // Each kerb runs along its edge, centred on it, 0.25 outside the lot.
      struct Edge {
        const char* name;
        Vector3 center;
        Vector3 along;
      };
      for (const Edge& e :
           {Edge{"leftBorder", {-0.25f, 0, D / 2}, {0, 0, 1}}, Edge{"rightBorder", {S + 0.25f, 0, D / 2}, {0, 0, 1}},
            Edge{"topBorder", {S / 2, 0, D + 0.25f}, {1, 0, 0}}, Edge{"bottomBorder", {S / 2, 0, -0.25f}, {1, 0, 0}}}) {
        SCOPED_TRACE(e.name);
        Transform* t = find(e.name);
        ExpectNear(t->position(), e.center);
        Vector3 axis = t->TransformDirection({1, 0, 0});
        EXPECT_NEAR(std::fabs(Vector3::Dot(axis, e.along)), 1.0f, 1e-4f);
      }
      // Road triggers: their boxes keep clear of the lot, and each road has its end point.
      for (const char* road : {"topRoad", "rightRoad", "bottomRoad", "leftRoad"}) {
        SCOPED_TRACE(road);
        Transform* t = find(road);
        auto* box = t->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger);
        Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        for (int k = 0; k < 8; ++k) {
          Vector3 c =
              box->center + Vector3{(k & 1 ? 0.5f : -0.5f) * box->size.x, 0, (k & 2 ? 0.5f : -0.5f) * box->size.z};
          Vector3 p = t->TransformPoint(c);
          lo = Vector3::Min(lo, p);
          hi = Vector3::Max(hi, p);
        }
        bool overlapsLot = lo.x < S && hi.x > 0 && lo.z < D && hi.z > 0;
        EXPECT_FALSE(overlapsLot);
        EXPECT_EQ(t->childCount(), 1);
      }
    }
  }
}

}  // namespace
