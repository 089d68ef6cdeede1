// The real game on a 9:19.5 portrait phone (900 x 1950), played through the driver: at every
// position of a main series the camera shows every car of the level whole.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using engine::Vector3;
using testsupport::DrivenGame;

namespace {

constexpr float kWidth = 900, kHeight = 1950;

class CameraDriven : public ::testing::Test {
 protected:
  Json Ok(const Json& command) {
    Json r = game.Send(command);
    EXPECT_TRUE(r["ok"]) << command << " -> " << r;
    return r;
  }
  void Message(const std::string& method, const std::string& argument = "") {
    Json m = {{"cmd", "message"}, {"object", "GameManager"}, {"method", method}};
    if (!argument.empty()) m["argument"] = argument;
    Ok(m);
  }
  static Vector3 V(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

  /// Every corner of every car's footprint (at the ground and at roof height) on the screen.
  void ExpectEveryCarInView(int position) {
    Json cam = Ok({{"cmd", "find"}, {"name", "Main Camera"}})["objects"][0];
    Vector3 eye = V(cam["position"]);
    engine::Quaternion inverse = engine::Quaternion::Inverse(engine::Quaternion::Euler(V(cam["euler"])));
    float fov =
        Ok({{"cmd", "get"}, {"object", "Main Camera"}, {"component", "Camera"}, {"field", "fieldOfView"}})["value"]
            .get<float>();
    float ty = std::tan(fov * engine::Mathf::Deg2Rad / 2), tx = ty * kWidth / kHeight;
    Json cars = Ok({{"cmd", "cars"}})["cars"];
    Json level = Ok({{"cmd", "state"}})["state"]["level"];
    ASSERT_EQ(cars.size(), level["cars"].get<size_t>()) << "position " << position;
    ASSERT_FALSE(cars.empty());
    for (const Json& car : cars) {
      std::string kind = car["kind"];
      float length = static_cast<float>(kind.back() - '0');  // Movable3x5, 3x6, 3x9
      bool across = car["angle"].get<int>() % 180 != 0;
      float hx = (across ? length : 3) / 2, hz = (across ? 3 : length) / 2;
      Vector3 c = V(car["position"]);
      for (float dx : {-hx, hx})
        for (float dz : {-hz, hz})
          for (float h : {0.0f, 1.6f}) {
            Vector3 v = inverse * (Vector3{c.x + dx, h, c.z + dz} - eye);
            bool inside = v.z > 0 && std::fabs(v.x / (v.z * tx)) <= 1 && std::fabs(v.y / (v.z * ty)) <= 1;
            EXPECT_TRUE(inside) << "position " << position << " level " << level["name"] << " car " << car["name"]
                                << " corner " << c.x + dx << ", " << c.z + dz;
          }
    }
  }

  testsupport::TempDir data;
  DrivenGame game{
      {"--scene", "SceneTest", "--data-dir", data.str(), "--utc", "2026-12-24T10:00:00Z", "--size", "900x1950"}};
};

}  // namespace

TEST_F(CameraDriven, EveryMainPositionShowsAllItsCarsOnA9By19_5Phone) {
  Ok({{"cmd", "step"}, {"frames", 2}});
  Message("IsStartStage", "true");
  Ok({{"cmd", "waitFor"}, {"state", "StartStage"}, {"value", true}, {"timeout", 5}});
  Message("StartGame_MainType");
  for (int position = 0; position < 4; ++position) {
    if (position > 0) Message("NextLevelNew");  // the series' next level, as the finish starts it
    Ok({{"cmd", "waitFor"}, {"state", "CurrentLevelId"}, {"value", position}, {"timeout", 5}});
    Ok({{"cmd", "waitFor"}, {"state", "isActiveTimeCountDown"}, {"value", true}, {"timeout", 10}});
    Ok({{"cmd", "advance"}, {"seconds", 1.0}});  // the camera's 0.5 s glide and the last bounces
    ExpectEveryCarInView(position);
  }
}
