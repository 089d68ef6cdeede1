#pragma once
// Helpers shared by the tests: a fixture with a fresh Runtime on the test content, a captured
// log, and temporary folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testsupport {

/// The small content tree the engine tests load (tests/fixtures/content).
std::string FixtureContent();
/// The game's own content tree.
std::string GameContent();

/// A folder under the system's temporary folder, removed with everything in it at the end.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
  std::string str() const { return path.string(); }
};

/// A fresh Runtime with a fixed 1/60 s frame on the fixture content; the log is captured and
/// kept off the console.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Override to change the options before the Runtime is made.
  virtual void Configure(engine::RuntimeOptions& options) {}
  engine::Runtime& rt() { return *rt_; }

  engine::LogCapture log;
  TempDir data;
  std::unique_ptr<engine::Runtime> rt_;
};

}  // namespace testsupport
