#pragma once
// Recordings of game runs (`--record FILE`) and their replay (`--replay FILE`).
//
// A recording is JSON lines (docs/automation.md, "Recording and replaying a run"): a header
// line with what the run started from (format version, program, start UTC, random seed, frame
// time, screen size, developer settings, start scene, the data folder's files), then, in the
// order they happened, one line per frame and one per thing that reached the game from outside
// (pointer events, typed text, focus, screen size, the driver's direct changes), check lines
// (the phone side's answers, a digest of the world every few seconds) and, when the run ended
// normally, an end line with the state record and the preferences. Each line is written and
// flushed as it happens, so a run that crashes or is killed leaves every frame up to the last.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/RunTape.h"
#include "engine/core/Runtime.h"

namespace parking {

inline constexpr const char* kRunRecordFormat = "parking-replay";
inline constexpr int kRunRecordVersion = 1;
/// Frames between two digest lines.
inline constexpr int kRunRecordSyncFrames = 120;

/// What a recorded run started from: the file's first line.
struct RunRecordHeader {
  std::string program;
  int64_t utcTicks = 0;  // DateTime ticks of the start
  uint64_t seed = 0;
  double frameTime = 0;  // the fixed frame time, 0 when the real clock timed the frames
  int width = 450, height = 1000;
  std::map<std::string, std::string> developer;
  std::string scene;                        // "" = the project's start scene
  std::map<std::string, std::string> data;  // the data folder's files at the start
  std::vector<std::string> skipped;         // data files that could not be kept
  bool headless = false, drive = false;     // how the run was played (for the reader)
  engine::Json ToJson() const;
};

/// One line after the header.
struct RunRecordItem {
  enum class Kind { Frame, Pointer, Text, Backspace, Focus, Size, Submit, Utc, Command, Phone, Sync, End };
  Kind kind = Kind::Frame;
  int line = 0;
  int64_t frame = 0;          // Frame: the first of `count` frames of one length, on lines one after another
  int64_t count = 1;          // Frame
  double seconds = 0;         // Frame: its unscaled length
  char pointer = 'd';         // Pointer: 'd', 'm', 'u'
  float x = 0, y = 0;         // Pointer
  int pointerId = 0;          // Pointer
  std::string text;           // Text; Submit: the object's path; Phone: the answer
  bool focused = true;        // Focus
  int width = 0, height = 0;  // Size
  int64_t ticks = 0;          // Utc
  engine::Json json;          // Command: the driver command; Sync: the digest; End: state and prefs
};

/// A recording read whole and checked line by line.
struct RunRecordFile {
  std::string path;
  RunRecordHeader header;
  std::vector<RunRecordItem> items;
  int64_t frames = 0;  // frame lines
  bool ended = false;  // the end line is there (the run was not cut off)
  /// Reads and checks the file; false with `error` = "FILE:LINE: what is wrong".
  static bool Read(const std::string& path, RunRecordFile& out, std::string& error);
};

/// How a driver verb is kept in a recording.
enum class DriverVerbRecord {
  Reads,    // reads the game, changes nothing
  Below,    // acts through what the tape hears anyway (pointer events, focus, frames)
  Command,  // changes the world directly: the command itself is recorded and run on replay
};
/// The verb's way into a recording (`command` decides for verbs that read or change: `prefs`,
/// `timeScale`, `scene`). Verbs not known here count as Command.
DriverVerbRecord DriverVerbRecording(const std::string& verb, const engine::Json& command);
/// Whether a recorded command may name this verb (the verbs that change the world directly and
/// touch nothing outside the game's own data folder).
bool DriverVerbReplayable(const std::string& verb);

/// The digest written every kRunRecordSyncFrames frames: frame, game time, the random
/// sequence's fingerprint and the number of objects.
/// `frames`: the frames run so far.
engine::Json RunDigest(int64_t frames);

/// Writes the run as it goes (`--record FILE`).
class RunRecorder : public engine::RunTapeListener {
 public:
  RunRecorder() = default;
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  /// Creates the file, writes the header and starts listening; false with `error`.
  bool Open(const std::string& path, const RunRecordHeader& header, std::string& error);
  /// A driver command is about to run: input the tape hears while a direct change runs is its
  /// consequence, not the player's, and is left out.
  void BeginCommand(const std::string& verb, const engine::Json& command);
  /// The command ran: a direct change that succeeded is recorded.
  void EndCommand(const std::string& verb, const engine::Json& command, const engine::Json& answer);
  /// A windowed run: when the wall clock has run ahead of the game's clock by more than a
  /// second (a stalled or suspended window), the game's clock is set to it and that is recorded.
  void SyncWallClock();
  /// Writes the end line and closes the file.
  void Finish(const engine::Json& state, const engine::Json& prefs);
  /// False once a write failed; `failure()` says what failed.
  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return path_; }

  void OnFrame(int64_t frame, double seconds) override;
  void OnPointer(char kind, engine::Vector2 screen, int pointerId) override;
  void OnText(const std::string& utf8) override;
  void OnBackspace() override;
  void OnFocus(bool focused) override;
  void OnScreenSize(int width, int height) override;
  void OnSubmit(const std::string& path) override;
  void OnPhoneAnswer(const std::string& method) override;

 private:
  void Write(const engine::Json& line);
  void Close();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;
  double frameTime_ = 0;
  int64_t frame_ = 0;
  long long written_ = 0;  // bytes of whole lines in the file
  int commandDepth_ = 0;
  bool quiet_ = false;  // input of a direct change is being left out
  std::string buffer_;
};

}  // namespace parking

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
