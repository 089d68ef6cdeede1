#pragma once
// The clock of a screen recording: from the start of each level to its end, accumulated over
// consecutive levels, with a cap of 300 s after which it returns to 0 and stops.

#include "ui/core/Singleton.h"

namespace game {

/// The recording clock (single instance).
class RecordManager : public ui::Singleton<RecordManager> {
 public:
  const char* TypeName() const override { return "RecordManager"; }

  void Awake() override { ui::Singleton<RecordManager>::Awake(); }
  /// The counting step while a recording runs.
  void Update() override;
  void Serialize(engine::Archive& ar) override;

  /// Logs "录屏开始----" and starts counting. A running recording is counted once, not twice.
  void StartRecord();
  /// Stops counting; the time stays as it was.
  void StopRecord();
  float CurRecordTime() const { return curRecordTime; }
  void SetCurRecordTime(float value) { CurRecordTimeEvent(value); }
  /// Sets the time with the same clamp as the counting step.
  void CurRecordTimeEvent(float value);
  void CheckRecordTime() {}
  bool IsRecording() const { return recording_; }

  float delayTime = 3;
  float maxCurRecordTime = 300;

 private:
  float curRecordTime = 0;
  bool recording_ = false;
};

}  // namespace game
