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

 private:
  static constexpr size_t kMaxLines = 5000;
  std::vector<engine::LogLine> lines_;
  int sink_;
};

}  // namespace parking
