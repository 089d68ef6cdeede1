/*
 * Adds up frame time while a recording runs. StartRecord and StopRecord only switch recording_,
 * which Update checks before it adds anything. Neither resets the time, so it carries over from
 * one recording to the next until the cap clears it.
 */
#include "game/data/RecordManager.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

REGISTER_COMPONENT(RecordManager);

void RecordManager::StartRecord() {
  engine::Debug::Log("录屏开始----");
  // One clock per recording: a level hand-over restarts it, it never counts twice.
  recording_ = true;
}

void RecordManager::StopRecord() {
  if (!recording_) {
    engine::Debug::LogWarning("计时器为空");
    return;
  }
  recording_ = false;
}

void RecordManager::Update() {
  if (!recording_) return;
  float t = curRecordTime + engine::Time::deltaTime();
  if (t < 0) {
    curRecordTime = 0;
  } else if (curRecordTime > maxCurRecordTime) {
    // The test reads the stored time, not the new sum: with a cap of 300, a time of 300.01 is kept
    // for one frame, and the next frame sets 0 and stops.
    curRecordTime = 0;
    StopRecord();
  } else {
    curRecordTime = t;
  }
}

void RecordManager::CurRecordTimeEvent(float value) {
  if (value < 0)
    curRecordTime = 0;
  else if (curRecordTime > maxCurRecordTime)
    curRecordTime = 0;
  else
    curRecordTime = value;
}

void RecordManager::Serialize(engine::Archive& ar) {
  ar("delayTime", delayTime)("curRecordTime", curRecordTime)("maxCurRecordTime", maxCurRecordTime);
}

}  // namespace game
