/*
 * Finds the content folders under the source tree, makes uniquely named temporary folders, and
 * builds and drops the Runtime around each fixture test.
 */
#include "tests/support/TestSupport.h"

#include <atomic>
#include <random>

#include <unistd.h>

namespace testsupport {

std::string FixtureContent() { return std::string(PARKING_SOURCE_DIR) + "/tests/fixtures/content"; }
std::string GameContent() { return std::string(PARKING_SOURCE_DIR) + "/content"; }

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path = std::filesystem::temp_directory_path() /
         ("parking-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void RuntimeTest::SetUp() {
  engine::Log::SetConsole(false);
  engine::RuntimeOptions o;
  o.contentDir = FixtureContent();
  o.dataDir = data.str();
  o.fixedFrameTime = 1.0 / 60.0;
  // Runs after the defaults are set and before the Runtime exists, so an override wins.
  Configure(o);
  rt_ = std::make_unique<engine::Runtime>(o);
}

void RuntimeTest::TearDown() { rt_.reset(); }

}  // namespace testsupport
