// Recordings of runs: every driver verb the game has must be placed (so that a verb added later
// that changes the world directly is not silently left out of recordings), and what a windowed
// run adds (frame lengths, sizes, focus) comes back in a replay.

#include <gtest/gtest.h>

#include "apps/parking/Driver.h"
#include "apps/parking/RunRecorder.h"
#include "apps/parking/RunReplayer.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DateTime.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

TEST(RunRecord, EveryDriverVerbIsPlacedInRecordings) {
  testsupport::TempDir data;
  testsupport::DrivenGame game({"--data-dir", data.str(), "--dev", "LoginDelay=0"});
  const engine::Json help = game.Send({{"cmd", "help"}});
  ASSERT_TRUE(help.contains("verbs")) << help;
  for (auto& [verb, line] : help["verbs"].items()) {
    const bool placed =
        parking::DriverVerbRecording(verb, engine::Json::object()) != parking::DriverVerbRecord::Command ||
        parking::DriverVerbReplayable(verb);
    EXPECT_TRUE(placed) << verb
                        << ": say in apps/parking/RunRecordFile.cpp whether it reads, acts through input, or "
                           "changes the world directly (then its command is recorded and replayed)";
  }
  // The verbs that read or change by their arguments.
  using parking::DriverVerbRecord;
  EXPECT_EQ(parking::DriverVerbRecording("prefs", {{"cmd", "prefs"}, {"key", "a"}}), DriverVerbRecord::Reads);
  EXPECT_EQ(parking::DriverVerbRecording("prefs", {{"cmd", "prefs"}, {"deleteAll", true}}), DriverVerbRecord::Command);
  EXPECT_EQ(parking::DriverVerbRecording("timeScale", {{"cmd", "timeScale"}, {"value", 2}}), DriverVerbRecord::Command);
  EXPECT_EQ(parking::DriverVerbRecording("click", {{"cmd", "click"}}), DriverVerbRecord::Below);
  EXPECT_EQ(game.Close(), 0);
}

namespace {

// A windowed run: frames of the real clock's lengths, the window resized, the focus lost and
// back, a drag, and the calendar clock caught up after a stall.
class RunRecordRoundTrip : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.fixedFrameTime = 0; }
};

}  // namespace

TEST_F(RunRecordRoundTrip, AWindowedRunComesBackFrameByFrame) {
  const std::string file = (data.path / "run.jsonl").string();
  engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 10));
  engine::Screen::SetSize(450, 1000);
  parking::RunRecordHeader header;
  header.utcTicks = engine::UtcClock::Now().Ticks;
  header.frameTime = 0;
  std::string error;
  {
    parking::RunRecorder recorder;
    ASSERT_TRUE(recorder.Open(file, header, error)) << error;
    auto& events = rt().Service<engine::ui::EventSystem>();
    rt().Frame(0.016);
    events.PointerDown({100, 200});
    rt().Frame(0.021);
    engine::Screen::SetSize(1000, 450);
    rt().Service<engine::AppFocus>().SetFocused(false);
    rt().Frame(0.25);
    rt().Service<engine::AppFocus>().SetFocused(true);
    events.PointerMove({130.5f, 260.25f});
    events.PointerUp({130.5f, 260.25f});
    rt().Frame(5.0);  // a stall: the frame is cut to the longest the clock takes
    recorder.Finish(nullptr, nullptr);
    ASSERT_TRUE(recorder.ok()) << recorder.failure();
  }
  parking::RunRecordFile read;
  ASSERT_TRUE(parking::RunRecordFile::Read(file, read, error)) << error;
  EXPECT_EQ(read.frames, 4);
  EXPECT_TRUE(read.ended);
  const double played = rt().unscaledTime;

  // The same again in a fresh world, from the file alone.
  rt_.reset();
  engine::Screen::SetSize(450, 1000);
  engine::RuntimeOptions o;
  o.contentDir = testsupport::FixtureContent();
  o.dataDir = (data.path / "replay").string();
  rt_ = std::make_unique<engine::Runtime>(o);
  parking::Driver driver(rt());
  parking::RunReplayer replayer(rt(), driver);
  const parking::RunReplayResult result = replayer.Play(read, -1);
  EXPECT_EQ(result.frames, 4);
  EXPECT_EQ(result.divergences, 0) << testing::PrintToString(result.diverged);
  EXPECT_EQ(rt().unscaledTime, played);
  EXPECT_EQ(engine::Screen::width, 1000);
  EXPECT_EQ(engine::Screen::height, 450);
  EXPECT_TRUE(rt().Service<engine::AppFocus>().focused());
  EXPECT_EQ(engine::Input::mousePosition.x, 130.5f);
  EXPECT_EQ(engine::Input::mousePosition.y, 260.25f);
  engine::UtcClock::UseSystem();
}
