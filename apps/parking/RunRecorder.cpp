#include "apps/parking/RunRecorder.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace parking {

using engine::Json;

RunRecorder::~RunRecorder() { Close(); }

void RunRecorder::Close() {
  if (engine::RunTape::listener() == this) engine::RunTape::SetListener(nullptr);
  if (file_) {
    if (std::fclose(file_) != 0 && failure_.empty())
      failure_ = "--record " + path_ + ": closing the file failed: " + std::strerror(errno);
    file_ = nullptr;
  }
}

bool RunRecorder::Open(const std::string& path, const RunRecordHeader& header, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "--record " + path + ": cannot create the file: " + std::strerror(errno);
    return false;
  }
  // Unbuffered: each line goes out in one write of its own, and nothing is left to go out later.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  frameTime_ = header.frameTime;
  Write(header.ToJson());
  if (!ok()) {
    error = failure_;
    return false;
  }
  engine::RunTape::SetListener(this);
  return true;
}

void RunRecorder::Write(const Json& line) {
  if (!file_ || !failure_.empty()) return;
  buffer_ = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  buffer_ += '\n';
  // One write per line, flushed at once: a crash or a kill leaves whole lines up to the last.
  errno = 0;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() && std::fflush(file_) == 0) {
    written_ += static_cast<long long>(buffer_.size());
  } else {
    int err = errno;
    // A line written in part (a full disk) is taken back, so that the file still ends on a whole
    // line and replays up to the last frame written.
    std::clearerr(file_);
    const bool trimmed = ftruncate(fileno(file_), static_cast<off_t>(written_)) == 0;
    failure_ = "--record " + path_ + ": writing failed at frame " + std::to_string(frame_) + ": " +
               (err ? std::strerror(err) : "short write") + "; the recording stops there" +
               (trimmed ? "" : " (and its last line could not be taken back)");
    // Said at once while the game runs (and again at its end); a header that cannot be
    // written is Open's error, which its caller reports.
    if (engine::RunTape::listener() == this) {
      std::fprintf(stderr, "parking: %s\n", failure_.c_str());
      engine::Log::Write(engine::LogLevel::Error, failure_);
    }
  }
}

void RunRecorder::OnFrame(int64_t frame, double seconds) {
  if (frame > 1 && (frame - 1) % kRunRecordSyncFrames == 0) Write(Json{{"sync", RunDigest(frame - 1)}});
  frame_ = frame;
  Json j{{"f", frame}};
  if (seconds != frameTime_) j["dt"] = seconds;
  Write(j);
}

void RunRecorder::OnPointer(char kind, engine::Vector2 p, int id) {
  if (quiet_) return;
  Json j{{"e", kind == 'd' ? "down" : kind == 'm' ? "move" : "up"}, {"x", p.x}, {"y", p.y}};
  if (id != 0) j["p"] = id;
  Write(j);
}

void RunRecorder::OnText(const std::string& utf8) {
  if (!quiet_) Write(Json{{"e", "text"}, {"text", utf8}});
}
void RunRecorder::OnBackspace() {
  if (!quiet_) Write(Json{{"e", "back"}});
}
void RunRecorder::OnFocus(bool focused) {
  if (!quiet_) Write(Json{{"e", "focus"}, {"focused", focused}});
}
void RunRecorder::OnScreenSize(int w, int h) {
  if (!quiet_) Write(Json{{"e", "size"}, {"w", w}, {"h", h}});
}
void RunRecorder::OnSubmit(const std::string& path) { Write(Json{{"e", "submit"}, {"path", path}}); }
void RunRecorder::OnPhoneAnswer(const std::string& method) { Write(Json{{"phone", method}}); }

void RunRecorder::BeginCommand(const std::string& verb, const Json& command) {
  if (commandDepth_++ == 0) quiet_ = DriverVerbRecording(verb, command) == DriverVerbRecord::Command;
}

void RunRecorder::EndCommand(const std::string& verb, const Json& command, const Json& answer) {
  if (--commandDepth_ > 0) return;
  bool record = quiet_ && answer.value("ok", false);
  quiet_ = false;
  if (!record) return;
  Json c = command;
  c.erase("id");
  Write(Json{{"e", "cmd"}, {"cmd", c}});
}

void RunRecorder::SyncWallClock() {
  engine::DateTime game = engine::UtcClock::Now();
  engine::UtcClock::UseSystem();
  engine::DateTime wall = engine::UtcClock::Now();
  engine::UtcClock::SetFixed(game);
  if (wall.SecondsSince(game) > 1.0 || wall.SecondsSince(game) < -1.0) {
    engine::UtcClock::SetFixed(wall);
    Write(Json{{"e", "utc"}, {"ticks", wall.Ticks}});
  }
}

void RunRecorder::Finish(const Json& state, const Json& prefs) {
  if (!file_) return;
  Write(Json{{"end", {{"frames", frame_}, {"state", state}, {"prefs", prefs}}}});
  Close();
}

}  // namespace parking
