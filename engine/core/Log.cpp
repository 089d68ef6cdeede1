/*
 * Sends each log line to the console, an optional file and the registered sinks, in that order.
 * All of them share one state object without a lock. The console level filters stderr alone; the
 * file and the sinks get every line. LogCapture is a sink that stores lines for as long as it
 * lives.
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
  // Ordered by handle, so sinks run in the order they were added.
  std::map<int, std::function<void(const LogLine&)>> sinks;
};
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

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // A string_view need not end in a NUL, so the length goes to "%.*s", which takes an int.
  const int n = static_cast<int>(text.size());
  if (s.console && level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), n, text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), n, text.data());
    // Flushed per line so that a crash afterwards does not lose it.
    std::fflush(s.file);
  }
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // A sink may remove itself; walk a snapshot of the handles (on the stack for the usual few).
  constexpr size_t kFew = 8;
  int few[kFew];
  std::vector<int> many;
  const int* handles = few;
  size_t count = 0;
  if (s.sinks.size() <= kFew) {
    for (auto& kv : s.sinks) few[count++] = kv.first;
  } else {
    for (auto& kv : s.sinks) many.push_back(kv.first);
    handles = many.data();
    count = many.size();
  }
  for (size_t i = 0; i < count; ++i) {
    // Looked up again because an earlier sink may have removed this one; a sink added during the
    // walk first gets the next line.
    auto it = s.sinks.find(handles[i]);
    if (it != s.sinks.end()) it->second(line);
  }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsole(bool on) { State().console = on; }

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // The old file is closed first, so an empty path just ends file logging, and a failed open
  // leaves it off.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

int Log::AddSink(std::function<void(const LogLine&)> sink) {
  LogState& s = State();
  // Handles count up and are not reused after removal, so removing a stale one does nothing.
  int h = s.nextHandle++;
  s.sinks[h] = std::move(sink);
  return h;
}

void Log::RemoveSink(int handle) { State().sinks.erase(handle); }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor has to unregister it.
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
  int n = 0;
  // Counts matching lines, not occurrences: "a a" adds one for "a".
  for (auto& l : lines)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
