// The driver's guard around verbs: a verb with a bug that throws answers in our words, keeps the
// command's id, and leaves the library's text to the log.

#include <gtest/gtest.h>

#include "apps/parking/Driver.h"
#include "engine/core/DriverRegistry.h"
#include "tests/support/TestSupport.h"

using engine::Json;

class DriverGuard : public testsupport::RuntimeTest {};

TEST_F(DriverGuard, AVerbThatThrowsAnswersInOurWordsAndLogsWhy) {
  engine::DriverRegistry::Register(
      "throwsForTest", engine::DriverArgSpec(),
      [](const engine::DriverArgs&, engine::Runtime&) -> Json { return Json::parse("not json"); }, "a verb with a bug");
  parking::Driver driver(rt());
  Json a = Json::parse(driver.Handle(R"({"cmd":"throwsForTest","id":5})"));
  EXPECT_EQ(a["ok"], false);
  EXPECT_EQ(a["id"], 5);
  EXPECT_EQ(a["error"], "throwsForTest: the command failed inside the game (the log has the details)");
  EXPECT_TRUE(log.Contains("driver: throwsForTest failed: [json.exception.parse_error", engine::LogLevel::Error));
  // The driver goes on.
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"time"})"))["ok"], true);
}
