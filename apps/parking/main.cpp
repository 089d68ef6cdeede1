// The parking puzzle game.

#include <cstdio>
#include <string>
#include <vector>

#include "apps/parking/GameApp.h"
#include "apps/parking/Options.h"
#ifdef __EMSCRIPTEN__
#include "apps/parking/WebHost.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  parking::Options options;
  std::string error;
  if (!parking::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "parking: %s\nTry 'parking --help' for the options.\n", error.c_str());
#ifdef __EMSCRIPTEN__
    parking::ReportBadOptions(error);  // the page would otherwise wait for a start that never comes
#endif
    return 2;
  }
  if (options.help) {
    std::fputs(parking::Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(parking::VersionLine().c_str());
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: main returns and the game goes on in its frame callbacks.
  return parking::RunInBrowser(options);
#else
  parking::GameApp app(options);
  return app.Run();
#endif
}
