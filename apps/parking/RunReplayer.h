#pragma once
// Plays a recorded run back (`--replay FILE`) and says where it left the recording.

#include <cstdint>
#include <string>
#include <vector>

#include "apps/parking/RunRecordFile.h"
#include "engine/core/RunTape.h"
#include "engine/core/Runtime.h"

namespace parking {

class Driver;

/// What a replay found.
struct RunReplayResult {
  int64_t frames = 0;                 // frames played
  std::vector<std::string> diverged;  // where the replay left the recorded run (first ones)
  int divergences = 0;                // how many places in all
};

/// Plays a recording back into a world set up from its header (`--replay FILE`): frames with
/// their recorded lengths, the input before each, the driver's direct changes; compares the
/// phone side's answers and the digests with the recorded ones. Stops after frame `until`
/// (-1: the whole file).
class RunReplayer : public engine::RunTapeListener {
 public:
  RunReplayer(engine::Runtime& rt, Driver& driver) : rt_(rt), driver_(driver) {}
  RunReplayResult Play(const RunRecordFile& file, int64_t until);

  void OnFrame(int64_t, double) override {}
  void OnPointer(char, engine::Vector2, int) override {}
  void OnText(const std::string&) override {}
  void OnBackspace() override {}
  void OnFocus(bool) override {}
  void OnScreenSize(int, int) override {}
  void OnSubmit(const std::string&) override {}
  void OnPhoneAnswer(const std::string& method) override { seenPhone_.push_back(method); }

 private:
  void Diverged(const RunRecordFile& file, int line, const std::string& what);
  void ComparePhone(const RunRecordFile& file, int line);
  engine::Runtime& rt_;
  Driver& driver_;
  RunReplayResult result_;
  std::vector<std::string> seenPhone_, recordedPhone_;
};

}  // namespace parking
