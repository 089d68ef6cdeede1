#pragma once
// Command-line options of the game program.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace parking {

/// What the command line asked for.
struct Options {
  bool headless = false;
  bool drive = false;
  bool help = false;
  bool version = false;
  std::string scene;       // "" = the project's start scene
  std::string screenshot;  // write a PNG after `frames` frames and exit
  int frames = -1;         // run this many frames and exit (-1: until quit)
  std::string dataDir;
  std::string contentDir;
  std::string logFile;
  std::string utc;  // fixed start of the UTC clock, e.g. 2026-12-23T08:00:00Z
  bool hasSeed = false;
  uint64_t seed = 0;
  double frameTime = 0;  // fixed frame time; headless defaults to 1/60 s
  int width = 450, height = 1000;
  // Insets of the screen's safe area in pixels (left, top, right, bottom), as a phone with a
  // notch has them; none by default.
  float safeInsets[4] = {0, 0, 0, 0};
  std::map<std::string, std::string> developer;  // --dev NAME[=VALUE]
  std::string record;                            // write the run's inputs to this file as they happen
  std::string replay;                            // play a recorded run back (headless) and answer its end state
  int64_t replayUntil = -1;                      // stop the replay after this frame (-1: the whole recording)
};

/// Parses argv; on a bad option answers false and puts the message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The usage text printed by --help; names the content folder a run without --content reads.
std::string Usage();
/// "parking <version>", printed by --version.
std::string VersionLine();
/// The content folder a run without --content reads: share/parking beside the program's bin/
/// when the game is installed (found from the program's own location), else the source tree's.
std::string DefaultContentDir();

}  // namespace parking
