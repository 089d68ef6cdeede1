#pragma once
// Command-line options of the game program.

#include <cstdint>
#include <string>
#include <vector>

namespace parking {

/// What the command line asked for.
struct Options {
  bool headless = false;
  bool drive = false;
  bool help = false;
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
};

/// Parses argv; on a bad option answers false and puts the message in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The usage text printed by --help.
std::string Usage();

}  // namespace parking
