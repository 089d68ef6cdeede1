#pragma once
// Writes a run down as it goes (`--record FILE`): the header, then every frame and everything
// the run tape hears, one flushed line each (the format: RunRecordFile.h).

#include <cstdint>
#include <cstdio>
#include <string>

#include "apps/parking/RunRecordFile.h"
#include "engine/core/RunTape.h"

namespace parking {

/// Writes the run as it goes (`--record FILE`).
class RunRecorder : public engine::RunTapeListener {
 public:
  RunRecorder() = default;
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  /// Creates the file, writes the header and starts listening; false with `error`.
  bool Open(const std::string& path, const RunRecordHeader& header, std::string& error);
  /// A driver command is about to run: input the tape hears while a direct change runs is its
  /// consequence, not the player's, and is left out.
  void BeginCommand(const std::string& verb, const engine::Json& command);
  /// The command ran: a direct change that succeeded is recorded.
  void EndCommand(const std::string& verb, const engine::Json& command, const engine::Json& answer);
  /// A windowed run: when the wall clock has run ahead of the game's clock by more than a
  /// second (a stalled or suspended window), the game's clock is set to it and that is recorded.
  void SyncWallClock();
  /// Writes the end line and closes the file.
  void Finish(const engine::Json& state, const engine::Json& prefs);
  /// False once a write failed; `failure()` says what failed.
  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return path_; }

  void OnFrame(int64_t frame, double seconds) override;
  void OnPointer(char kind, engine::Vector2 screen, int pointerId) override;
  void OnText(const std::string& utf8) override;
  void OnBackspace() override;
  void OnFocus(bool focused) override;
  void OnScreenSize(int width, int height) override;
  void OnSubmit(const std::string& path) override;
  void OnPhoneAnswer(const std::string& method) override;

 private:
  void Write(const engine::Json& line);
  void Close();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;
  double frameTime_ = 0;
  int64_t frame_ = 0;
  long long written_ = 0;  // bytes of whole lines in the file
  int commandDepth_ = 0;
  bool quiet_ = false;  // input of a direct change is being left out
  std::string buffer_;
};

}  // namespace parking
