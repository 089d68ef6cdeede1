#pragma once
// Keeps the log lines for the driver's "logs" verb, from the moment the program starts.

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace parking {

/// Log lines since the last "logs" call; capped so a long run cannot grow without bound.
class DriverLog : public engine::RuntimeService {
 public:
  explicit DriverLog(engine::Runtime&);
  ~DriverLog() override;
  const std::vector<engine::LogLine>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  /// Lines said before this log was made (while the runtime started).
  void Keep(const std::vector<engine::LogLine>& earlier) {
    lines_.insert(lines_.begin(), earlier.begin(), earlier.end());
  }

 private:
  static constexpr size_t kMaxLines = 5000;
  std::vector<engine::LogLine> lines_;
  int sink_;
};

}  // namespace parking
