// Driver command lines: each input is a few lines handed to the real program's driver, one at a
// time, on the game started headless with its own data folder. Every line must get one answer
// line holding a JSON object. "screenshot" lines are left out (they write files where told).

#include <cstdint>
#include <memory>
#include <string>

#include "apps/parking/GameApp.h"
#include "fuzz/FuzzSupport.h"

namespace {

parking::GameApp& Game() {
  static std::unique_ptr<parking::GameApp> app = [] {
    parking::Options o;
    o.headless = true;
    o.drive = true;
    o.hasSeed = true;
    o.seed = 1;
    o.utc = "2026-12-23T08:00:00Z";
    o.dataDir = fuzzing::Scratch("driver").string();
    auto a = std::make_unique<parking::GameApp>(o);
    fuzzing::Require(a->Setup(), "the game starts");
    return a;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietLog();
  parking::Driver& driver = Game().driver();
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    start = end + 1;
    if (line.find("screenshot") != std::string::npos) continue;
    std::string answer = driver.Handle(line);
    fuzzing::Require(answer.find('\n') == std::string::npos, "one answer line");
    engine::Json j = engine::Json::parse(answer, nullptr, false);
    fuzzing::Require(!j.is_discarded() && j.is_object(), "the answer is a JSON object");
  }
  return 0;
}
