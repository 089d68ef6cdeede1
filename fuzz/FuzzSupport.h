#pragma once
// What the fuzz targets share: a quiet log, a scratch folder of their own, and a check that
// stops the run (libFuzzer saves the input) when a property the game relies on does not hold.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace fuzzing {

/// The log off the console: a fuzz run writes millions of error lines.
inline void QuietLog() {
  static bool done = [] {
    engine::Log::SetConsole(false);
    return true;
  }();
  (void)done;
}

/// A folder for this process under the system's temporary folder, made once.
inline const std::filesystem::path& Scratch(const char* name) {
  static const std::filesystem::path dir = [name] {
    auto p =
        std::filesystem::temp_directory_path() / (std::string("parking-fuzz-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

/// Empties a folder (keeps the folder itself).
inline void Clear(const std::filesystem::path& dir) {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

/// Writes bytes to a file whole.
inline void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

/// Stops the run with a message when `ok` is false.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
