#pragma once
// The game in a browser page (the WebAssembly build only): the data folder kept in IndexedDB,
// the frame function handed to the browser, and the automation driver reachable from the page.

#include <string>

#include "apps/parking/Options.h"

namespace parking {

/// Mounts the browser's storage at the data folder, waits for it to load, then makes the world
/// and starts the browser's frame loop. Returns at once; the game runs from the browser's
/// callbacks afterwards.
int RunInBrowser(const Options& options);

/// Shows the page's error instead of the game when the page parameters are not valid options
/// (the program cannot start with them).
void ReportBadOptions(const std::string& error);

}  // namespace parking
