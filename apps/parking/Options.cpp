/*
 * Turns command-line arguments into an Options value and supplies the version line, the help text
 * and the default content folder. ParseOptions goes through the arguments once, left to right,
 * storing each value as soon as it passes its own check and stopping at the first bad one with a
 * message. Rules that involve several options wait until the loop is done, so the order of options
 * on the command line does not matter to them. Usage asks DefaultContentDir for its answer, so the
 * help names the folder this very program would find.
 */
#include "apps/parking/Options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace parking {

#ifndef PARKING_VERSION
#define PARKING_VERSION "0"
#endif
#ifndef PARKING_INSTALLED_CONTENT
// Joined to the folder of the executable, so a relative value moves with the installation.
#define PARKING_INSTALLED_CONTENT "../share/parking"
#endif

std::string VersionLine() { return std::string("parking ") + PARKING_VERSION; }

// Looks for an installed copy first, and falls back to PARKING_CONTENT_DIR, which has no default
// here and must come from the build. The error_code overloads keep a failed lookup from throwing:
// without a readable /proc/self/exe the fallback is used.
std::string DefaultContentDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    // For /usr/bin/parking this gives /usr/bin/../share/parking, normalised to /usr/share/parking.
    fs::path installed = (exe.parent_path() / PARKING_INSTALLED_CONTENT).lexically_normal();
    // The folder counts as installed only if it holds project.json; a program run from a build
    // tree normally fails this and gets the fallback.
    if (fs::is_regular_file(installed / "project.json", ec)) return installed.string();
  }
  return PARKING_CONTENT_DIR;
}

std::string Usage() {
  return "usage: parking [options]\n"
         "  --headless             run without a window (logic only)\n"
         "  --drive                read automation commands (JSON lines) on standard input\n"
         "  --scene NAME           start in this scene instead of the project's start scene\n"
         "  --frames N             run N frames, then exit\n"
         "  --screenshot PATH      after --frames N frames write a PNG and exit (needs a GL front end)\n"
         "  --data-dir DIR         folder for the player's files (default: XDG_DATA_HOME/parking)\n"
         "  --content DIR          folder of the game's content (default: " +
         DefaultContentDir() +
         ")\n"
         "  --log-file PATH        append the log to a file\n"
         "  --utc TIME             start the UTC clock at TIME (2026-12-23T08:00:00Z); it then runs with the game\n"
         "  --seed N               seed the random source\n"
         "  --frame-time SECONDS   fixed frame time (headless default 1/60)\n"
         "  --size WxH             window or offscreen size (default 450x1000)\n"
         "  --safe-area L,T,R,B    insets of the screen's safe area in pixels (a phone's notch, home bar)\n"
         "  --dev NAME[=VALUE]     developer setting (repeatable; VALUE defaults to 1):\n"
         "                           NoAdModel      every rewarded video succeeds at once, without a video\n"
         "                           NoVideos       the stand-in phone side has no video to show\n"
         "                           VideoSeconds   length of the stand-in video (default 3)\n"
         "                           LoginDelay     seconds until the stand-in login answers (default 0.5)\n"
         "                           DevPanel       the menu's developer buttons (first, next, previous level)\n"
         "  --record FILE          write the run (input, clock, seed, settings) to FILE as it goes\n"
         "  --replay FILE          play a recorded run back headless; print its state record and preferences\n"
         "  --replay-until FRAME   stop the replay after that frame (with --drive the driver goes on from there)\n"
         "  -h, --help             this text\n"
         "  --version              print the program's version\n";
}

// Expects the arguments without the program's name, since args[0] is already read as an option. A
// repeated option overwrites the earlier one. On failure `o` keeps what was stored before the bad
// argument.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with "--", and moves `i`
    // past it so the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--drive") {
      o.drive = true;
    } else if (a == "--help" || a == "-h") {
      // Only sets a flag: parsing goes on, so a bad option after --help still fails.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--log-file") {
      if (!value(o.logFile)) return false;
    } else if (a == "--utc") {
      if (!value(o.utc)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
      // The comma expression stores the message and then returns false. An empty name is refused
      // because an empty string means "not given" in the checks below.
      if (o.record.empty()) return error = "--record needs a file name", false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
      if (o.replay.empty()) return error = "--replay needs a file name", false;
    } else if (a == "--replay-until") {
      if (!value(v)) return false;
      char* end = nullptr;
      // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
      // number.
      errno = 0;
      long long n = std::strtoll(v.c_str(), &end, 10);
      // With no digits `end` stays at the start, so "abc" fails on *end; an empty string needs its
      // own test.
      if (*end || v.empty() || n < 0 || errno == ERANGE)
        return error = "--replay-until needs a frame number (0 or more)", false;
      o.replayUntil = n;
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      const char* at = v.c_str();
      for (int k = 0; k < 4; ++k) {
        char* end = nullptr;
        double d = std::strtod(at, &end);
        const char want = k < 3 ? ',' : '\0';
        // The first three numbers must end at a comma and the fourth at the end of the text. For
        // "0,88,0,68", `at` moves to "88,0,68", then "0,68", then "68". Writing !(d >= 0) also
        // turns away NaN.
        if (end == at || *end != want || !(d >= 0) || d > 100000)
          return error = "--safe-area needs four insets in pixels, left,top,right,bottom (e.g. 0,88,0,68)", false;
        o.safeInsets[k] = static_cast<float>(d);
        at = end + (k < 3 ? 1 : 0);
      }
    } else if (a == "--dev") {
      if (!value(v)) return false;
      size_t eq = v.find('=');
      std::string name = v.substr(0, eq);
      if (name.empty()) return error = "--dev needs NAME or NAME=VALUE", false;
      // Splits at the first '=': "VideoSeconds=5" stores "5", "NoVideos" stores "1", and
      // "NoVideos=" stores an empty value.
      o.developer[name] = eq == std::string::npos ? "1" : v.substr(eq + 1);
    } else if (a == "--frames" || a == "--seed" || a == "--frame-time" || a == "--size") {
      if (!value(v)) return false;
      char* end = nullptr;
      if (a == "--frames") {
        long n = std::strtol(v.c_str(), &end, 10);
        // A count past an int would wrap to a small one (4294967297 frames would run 1).
        if (*end || v.empty() || n < 0 || n > std::numeric_limits<int>::max())
          return error = "--frames needs a whole number from 0 to 2147483647", false;
        o.frames = static_cast<int>(n);
      } else if (a == "--seed") {
        errno = 0;
        unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps, so "-1" would become 18446744073709551615.
        if (*end || v.empty() || v[0] == '-' || errno == ERANGE)
          return error = "--seed needs a whole number >= 0 (at most 18446744073709551615)", false;
        o.seed = n;
        // Zero is a valid seed, so a separate flag tells whether one was given.
        o.hasSeed = true;
      } else if (a == "--frame-time") {
        double d = std::strtod(v.c_str(), &end);
        // Zero must be refused because it stands for "no fixed frame time"; this also catches an
        // empty value, which strtod reads as 0.
        if (*end || !(d > 0) || d > 1) return error = "--frame-time needs seconds in (0, 1]", false;
        o.frameTime = d;
      } else {
        long w = std::strtol(v.c_str(), &end, 10);
        // "450x1000" stops at 'x' with w = 450, then reads h = 1000. Without the 'x', h is 0 and
        // fails the minimum of 16.
        long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
        if (*end || w < 16 || h < 16 || w > 8192 || h > 8192) return error = "--size needs WxH, e.g. 450x1000", false;
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
      }
    } else {
      // Plain words and the "--seed=5" form end up here too, since options are compared whole.
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.replayUntil >= 0 && o.replay.empty()) return error = "--replay-until goes with --replay FILE", false;
  if (!o.replay.empty()) {
    // A replay starts as the recorded run started: those settings come from its file.
    for (auto [given, name] : {std::pair{!o.utc.empty(), "--utc"},
                               {o.hasSeed, "--seed"},
                               {o.frameTime > 0, "--frame-time"},
                               {!o.developer.empty(), "--dev"},
                               {!o.scene.empty(), "--scene"},
                               {o.frames >= 0, "--frames"},
                               {!o.screenshot.empty(), "--screenshot"},
                               {!o.record.empty(), "--record"},
                               {o.width != 450 || o.height != 1000, "--size"}})
      if (given)
        return error = std::string(name) +
                       " cannot go with --replay: the replay takes the recorded run's clock, seed, "
                       "settings and size from its file",
               false;
    o.headless = true;
  }
  // A screenshot without --frames is taken after one frame; an explicit --frames 0 is kept.
  if (o.frames < 0 && !o.screenshot.empty()) o.frames = 1;
  return true;
}

}  // namespace parking
