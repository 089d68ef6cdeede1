#pragma once
// The engine's log: levelled lines to standard error, optionally to a file, and to capture
// sinks that tests read. Texts are written exactly as given (UTF-8).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

/// One line of the log.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// The process-wide log. Game code calls the Debug helpers below.
class Log {
 public:
  /// Writes one line at the given level to every sink.
  /// A line nobody reads (no console at its level, no file, no sink) costs nothing.
  static void Write(LogLevel level, std::string_view text);
  /// Lines below this level are not written to standard error (sinks still see them).
  static void SetConsoleLevel(LogLevel level);
  /// Turns standard-error output on or off (tests keep it off to stay quiet).
  static void SetConsole(bool on);
  /// Appends every line to a file; an empty path closes it. False when the file cannot be opened.
  static bool SetFile(const std::string& path);
  /// Adds a sink called for every line; returns a handle for RemoveSink.
  static int AddSink(std::function<void(const LogLine&)> sink);
  static void RemoveSink(int handle);
  /// Name of a level as written in the console ("info", "warning", "error", "exception").
  static const char* LevelName(LogLevel level);
};

/// Collects log lines while alive; tests read `lines`.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  /// True when some line at this level contains the text.
  bool Contains(const std::string& text, LogLevel level) const;
  /// True when some line of any level contains the text.
  bool Contains(const std::string& text) const;
  /// Number of lines containing the text.
  int Count(const std::string& text) const;
  void Clear() { lines.clear(); }
  std::vector<LogLine> lines;

 private:
  int handle_;
};

/// Game-facing log helpers with the usual names.
struct Debug {
  static void Log(std::string_view text) { engine::Log::Write(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { engine::Log::Write(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { engine::Log::Write(LogLevel::Error, text); }
  static void LogException(std::string_view text) { engine::Log::Write(LogLevel::Exception, text); }
};

}  // namespace engine
