/*
 * Copies log lines into a bounded buffer through a sink that lives as long as the object.
 */
#include "apps/parking/DriverLog.h"

namespace parking {

DriverLog::DriverLog(engine::Runtime&) {
  sink_ = engine::Log::AddSink([this](const engine::LogLine& l) {
    // Drops the oldest 500 together, so the front erase stays rare.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 10);
    lines_.push_back(l);
  });
}

DriverLog::~DriverLog() { engine::Log::RemoveSink(sink_); }

}  // namespace parking
