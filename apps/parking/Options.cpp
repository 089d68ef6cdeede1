/*
 * Turns the argument list into an Options value in one left-to-right pass, stopping at the first
 * bad option with a message in the error string. Options before the bad one have already been
 * stored by then, and a repeated option keeps its last value. Numbers are range-checked here, and
 * a default that depends on two options is settled after the loop.
 */
#include "apps/parking/Options.h"

#include <cstdlib>

namespace parking {

std::string Usage() {
  return "usage: parking [options]\n"
         "  --headless             run without a window (logic only)\n"
         "  --drive                read automation commands (JSON lines) on standard input\n"
         "  --scene NAME           start in this scene instead of the project's start scene\n"
         "  --frames N             run N frames, then exit\n"
         "  --screenshot PATH      after --frames N frames write a PNG and exit (needs a GL front end)\n"
         "  --data-dir DIR         folder for the player's files (default: XDG_DATA_HOME/parking)\n"
         "  --content DIR          folder of the game's content\n"
         "  --log-file PATH        append the log to a file\n"
         "  --utc TIME             start the UTC clock at TIME (2026-12-23T08:00:00Z); it then runs with the game\n"
         "  --seed N               seed the random source\n"
         "  --frame-time SECONDS   fixed frame time (headless default 1/60)\n"
         "  --size WxH             window or offscreen size (default 450x1000)\n"
         "  --help                 this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the option's value, so the loop does not read that value as an option. Whatever
    // follows is taken: "--scene --drive" asks for a scene called "--drive".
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
      o.help = true;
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
    } else if (a == "--frames" || a == "--seed" || a == "--frame-time" || a == "--size") {
      if (!value(v)) return false;
      char* end = nullptr;
      if (a == "--frames") {
        long n = std::strtol(v.c_str(), &end, 10);
        if (*end || n < 0) return error = "--frames needs a whole number >= 0", false;
        o.frames = static_cast<int>(n);
      } else if (a == "--seed") {
        unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the number, so the sign has to be caught in the
        // text.
        if (*end || v.empty() || v[0] == '-') return error = "--seed needs a whole number >= 0", false;
        o.seed = n;
        o.hasSeed = true;
      } else if (a == "--frame-time") {
        double d = std::strtod(v.c_str(), &end);
        // Written as !(d > 0) so that "nan", which strtod accepts, is refused too.
        if (*end || !(d > 0) || d > 1) return error = "--frame-time needs seconds in (0, 1]", false;
        o.frameTime = d;
      } else {
        long w = std::strtol(v.c_str(), &end, 10);
        // For "450x1000" the first parse stops at the x and the second reads 1000. Without an x, h
        // stays 0 and fails the minimum of 16.
        long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
        if (*end || w < 16 || h < 16 || w > 8192 || h > 8192) return error = "--size needs WxH, e.g. 450x1000", false;
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Waits until all arguments are read, so --frames may follow --screenshot. An explicit --frames
  // 0 is kept.
  if (o.frames < 0 && !o.screenshot.empty()) o.frames = 1;
  return true;
}

}  // namespace parking
