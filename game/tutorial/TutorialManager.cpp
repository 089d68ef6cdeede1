// The drag-car tutorial of the first main level.

#include "game/tutorial/TutorialManager.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/data/DataManager.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/props/GameStatesUI.h"
#include "game/tutorial/TutorialUI.h"

namespace game {

REGISTER_COMPONENT(TutorialManager);

namespace {
// Every start and every end of a tutorial moves this on, so a late timer or a pooled car that
// still holds the finish callback of an earlier tutorial does nothing.
int gGeneration = 0;
engine::StaticReset resetTutorialManager([] { ++gGeneration; });

TutorialData* PlayerRecord() {
  DataManager* data = DataManager::Instance();
  return data ? data->GetTutorialData(0) : nullptr;
}

engine::Camera* BoardCamera() {
  engine::Camera* camera = CameraController::MainCamera();
  return camera ? camera : engine::Camera::main();
}
}  // namespace

void TutorialManager::Serialize(engine::Archive& ar) {
  // How many tutorials are listed (the player's done flags live in the data store).
  int count = GetTutorialDataCount();
  ar("tutorialCount", count)("huiMaterial", huiMaterial);
  if (ar.IsReading() && count >= 0 && count != GetTutorialDataCount())
    tutorialDatas.assign(static_cast<size_t>(count), {});
  if (ar.IsWriting()) {
    bool running = running_;
    ar("running", running);
  }
}

TutorialData* TutorialManager::GetTutorialData(int index) {
  if (index < 0 || index >= GetTutorialDataCount()) return nullptr;
  return &tutorialDatas[static_cast<size_t>(index)];
}

void TutorialManager::SetPropButtonEnable(bool value) {
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->SetPropButtonEnable(value);
}

void TutorialManager::RefreshPropButtons() {
  if (running_) SetPropButtonEnable(false);
}

void TutorialManager::DragCarTutorialEvent() {
  TutorialData* record = PlayerRecord();
  if (!record) {
    // Without the player's record the tutorial could never be marked done: better none at all
    // than one on every start.
    engine::Debug::LogWarning("没有教程记录，跳过拖车教程");
    return;
  }
  if (record->IsFinish()) return;

  MovableController* car = nullptr;
  for (MovableController* c : LevelObjectsSpawner::movables)
    if (c && engine::Vector3::Distance(c->Position(), kTutorialCarPosition) <= kTutorialCarTolerance) {
      car = c;
      break;
    }
  if (!car) {
    // Freezing every car with none left to drive would leave the level unplayable.
    engine::Debug::LogWarning("本关没有教程车，不显示拖车教程");
    return;
  }

  if (running_) EndDragCarTutorial();  // a second start (a replay) begins from a clean board
  running_ = true;
  const int generation = ++gGeneration;
  tutorialCar_ = car;
  if (TimerManager* timers = TimerManager::Instance())
    timers->AddTimer(
        [generation] {
          if (generation != gGeneration) return;
          if (TutorialUI* hand = TutorialUI::Instance()) hand->ShowDragCarTutorialEvent(true);
        },
        kShowDelay);

  car->AddFinishCarEvent([generation] {
    if (generation != gGeneration) return;
    if (TutorialManager* m = Instance()) m->FinishDragCarTutorial();
  });
  engine::Debug::Log("教程车  liang");
  frozen_.clear();
  for (MovableController* c : LevelObjectsSpawner::movables) {
    if (!c || c == car) continue;
    c->SetIsActive(false);
    if (huiMaterial) c->changMaterial(huiMaterial);
    frozen_.push_back(c);
  }
  SetPropButtonEnable(false);
}

void TutorialManager::FinishDragCarTutorial() {
  if (!running_) return;
  engine::Debug::Log("完成教程车  ");
  for (auto& c : frozen_)
    if (c) c->SetIsActive(true);
  EndDragCarTutorial();
  if (TutorialData* record = PlayerRecord()) {
    record->SetIsFinish(true);
    DataManager::Instance()->SaveTutorialData();
  }
}

void TutorialManager::CancelDragCarTutorial() {
  if (!running_) return;
  engine::Debug::Log("离开拖车教程");
  EndDragCarTutorial();
}

void TutorialManager::EndDragCarTutorial() {
  ++gGeneration;
  running_ = false;
  for (auto& c : frozen_)
    if (c) c->recoverMaterial();
  frozen_.clear();
  tutorialCar_.Reset();
  if (TutorialUI* hand = TutorialUI::Instance()) hand->ShowDragCarTutorialEvent(false);
  SetPropButtonEnable(true);
}

void TutorialManager::LateUpdate() {
  if (!running_) return;
  // The spawn wakes every car once its bounce ends; a frozen car goes back to sleep in the same
  // frame, before the next touch can reach it. A car that comes onto the lot meanwhile (a long
  // car shortened) is frozen like the others.
  MovableController* car = tutorialCar_.Get();
  for (auto& c : frozen_)
    if (c && c->IsActive()) c->SetIsActive(false);
  for (MovableController* c : LevelObjectsSpawner::movables) {
    if (!c || c == car || c->IsFinishing()) continue;
    bool known = false;
    for (auto& f : frozen_) known = known || f == c;
    if (known) continue;
    c->SetIsActive(false);
    if (huiMaterial) c->changMaterial(huiMaterial);
    frozen_.push_back(c);
  }
  TutorialUI* hand = TutorialUI::Instance();
  engine::Camera* camera = BoardCamera();
  if (!car || !hand || !hand->IsShowDragCarTutorial() || !camera) return;
  engine::Vector3 s = camera->WorldToScreenPoint(car->Position());
  if (s.z > 0) hand->PlaceDragCarTutorialAt({s.x, s.y});
}

}  // namespace game
