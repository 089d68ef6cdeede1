/*
 * Sends each line to standard error, to an optional file and to the registered sinks, all driven
 * by one shared state object. LogCapture is a sink tied to an object's lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  int nextHandle = 1;
  std::map<int, std::function<void(const LogLine&)>> sinks;
};
// Built on first use, so code running during static initialization can already log.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  // The level threshold applies to standard error alone; the file receives every line.
  if (s.console && level >= s.consoleLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  if (s.file) {
    std::fprintf(s.file, "[%s] %s\n", LevelName(level), text.c_str());
    // Flushed line by line, so earlier lines are not stuck in the buffer if the process aborts.
    std::fflush(s.file);
  }
  if (s.sinks.empty()) return;
  LogLine line{level, text};
  // A sink may remove itself; walk a snapshot of the handles.
  std::vector<int> handles;
  handles.reserve(s.sinks.size());
  for (auto& kv : s.sinks) handles.push_back(kv.first);
  for (int h : handles) {
    // Looked up again because an earlier sink in this walk may have removed it. A sink added
    // during the walk is not in the snapshot and first sees the next line.
    auto it = s.sinks.find(h);
    if (it != s.sinks.end()) it->second(line);
  }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsole(bool on) { State().console = on; }

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // The old file closes first, so a failed open leaves file logging off.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

int Log::AddSink(std::function<void(const LogLine&)> sink) {
  LogState& s = State();
  int h = s.nextHandle++;
  s.sinks[h] = std::move(sink);
  return h;
}

void Log::RemoveSink(int handle) { State().sinks.erase(handle); }

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay at its address until the destructor removes the
  // sink.
  handle_ = Log::AddSink([this](const LogLine& l) { lines.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(handle_); }

bool LogCapture::Contains(const std::string& text, LogLevel level) const {
  for (auto& l : lines)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }
int LogCapture::Count(const std::string& text) const {
  // Counts lines, not occurrences: a line "aaaa" adds 1 for "aa".
  int n = 0;
  for (auto& l : lines)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
