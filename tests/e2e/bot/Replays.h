#pragma once
// Replaying a recorded run (`parking --replay FILE`) from tests and the soak program, and where
// the bot's runs keep their recordings.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Archive.h"

namespace e2e {

/// What one `parking --replay` run gave.
struct ReplayOutcome {
  int status = -1;          // exit status (-1: it did not end by itself)
  engine::Json report;      // its JSON line on standard output (null when there was none)
  std::string errorOutput;  // standard error
  /// The log's error lines ("[error] ...", "[exception] ...") on standard error.
  std::vector<std::string> ErrorLines() const;
};

/// Runs `parking --replay FILE --data-dir DATADIR` plus `extra`, up to `timeoutSeconds`.
ReplayOutcome Replay(const std::string& file, const std::string& dataDir, const std::vector<std::string>& extra = {},
                     double timeoutSeconds = 300);

/// Every file of a folder (not below it) with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& dir);

/// A recording path for one bot run under the temporary folder (`name` names the run); the
/// caller removes it when the run passed and names it in the failure message when it did not.
std::string RecordingPath(const std::string& name);

}  // namespace e2e
