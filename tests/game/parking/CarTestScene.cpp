#include "tests/game/parking/CarTestScene.h"

#include <regex>

#include "engine/render/Camera.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/ObstacleController.h"

namespace parkingtest {

void CarScene::SetUp() {
  RuntimeTest::SetUp();
  game::LevelController::CurrentLevel = &level;
  environment = rt().Instantiate("environments/Parking");
  ASSERT_NE(environment, nullptr);
  auto* env = environment->GetComponent<game::EnvironmentController>();
  ASSERT_NE(env, nullptr);
  env->Init(level, true);
  game::LevelController::Environment = env;
  // The level is "finished" unless a test says otherwise, so a last car does not start the
  // game's finishing routine in a scene that has no game controller.
  game::LevelController::isFinish = true;
  game::GameState::curStepRemain = 10;
  game::GameState::remainingCars = 0;

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({7.5f, 40, 7.5f});
  cam->transform()->SetEulerAngles({90, 0, 0});
  cam->AddComponent<engine::Camera>()->SetFieldOfView(60);
  rt().Frame();
}

void CarScene::TearDown() {
  game::LevelObjectsSpawner::movables.clear();
  game::LevelController::CurrentLevel = nullptr;
  game::LevelController::Environment = nullptr;
  game::LevelController::isFinish = false;
  RuntimeTest::TearDown();
}

game::MovableController* CarScene::PlaceCar(const std::string& kind, float x, float y, int angle) {
  const auto& kinds = rt().Service<game::LevelDatabaseService>().database.kinds;
  const game::MovableObject* element = kinds.Movable(kind);
  EXPECT_NE(element, nullptr) << kind;
  std::string templ = "cars/classic/Car3x" + kind.substr(kind.size() - 1);
  engine::GameObject* go = rt().Instantiate(templ);
  EXPECT_NE(go, nullptr) << templ;
  auto* car = go->GetComponent<game::MovableController>();
  rt().Frame();  // the car's first frame, as in a pool that was filled before the level
  records.emplace_back(element, engine::Vector2{x, y}, angle, false);
  car->Init(records.back());
  car->SetIsActive(true);
  game::LevelObjectsSpawner::movables.push_back(car);
  game::GameState::remainingCars += 1;
  return car;
}

engine::GameObject* CarScene::TrashBin(float x, float y) { return PlaceObstacle("TrashBin2x2", x, y); }

engine::GameObject* CarScene::PlaceObstacle(const std::string& kind, float x, float y) {
  const auto& kinds = rt().Service<game::LevelDatabaseService>().database.kinds;
  // The template is the kind's name without its footprint ("FireHydrant1x1" -> obstacles/FireHydrant).
  std::string name = std::regex_replace(kind, std::regex("[0-9]+x[0-9]+$"), "");
  engine::GameObject* go = rt().Instantiate("obstacles/" + name);
  EXPECT_NE(go, nullptr) << kind;
  if (!go) return nullptr;
  go->GetComponent<game::ObstacleController>()->Init(game::ObstacleData(kinds.GetObstacle(kind), {x, y}, 0, false));
  return go;
}

}  // namespace parkingtest
