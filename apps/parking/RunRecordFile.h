#pragma once
// The file of a recorded game run (`--record FILE`), read back whole and checked by `--replay FILE`.
//
// A recording is JSON lines (docs/automation.md, "Recording and replaying a run"): a header
// line with what the run started from (format version, program, start UTC, random seed, frame
// time, screen size, developer settings, start scene, the data folder's files), then, in the
// order they happened, one line per frame and one per thing that reached the game from outside
// (pointer events, typed text, focus, screen size, the driver's direct changes), check lines
// (the phone side's answers, a digest of the world every few seconds) and, when the run ended
// normally, an end line with the state record and the preferences. Each line is written and
// flushed as it happens, so a run that crashes or is killed leaves every frame up to the last.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Archive.h"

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
  std::array<float, 4> safeInsets{};  // left, top, right, bottom, in pixels (--safe-area)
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

/// A value as messages about a recording show it (cut to 60 characters).
std::string ShownValue(const engine::Json& value);

}  // namespace parking
