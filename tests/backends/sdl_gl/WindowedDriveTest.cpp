// The windowed program driven over standard input: commands are read on a reader thread and
// handled by the frame loop, and the screenshot verb saves the last frame of the window. SDL's
// offscreen driver stands in for a display.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

TEST(WindowedDrive, CommandsRunInTheFrameLoopAndScreenshotsSaveTheWindow) {
  testsupport::TempDir dir;
  std::string in = dir.str() + "/in.txt", out = dir.str() + "/out.txt", shot = dir.str() + "/window.png";
  {
    std::ofstream f(in);
    f << R"({"cmd": "step", "frames": 3})"
      << "\n"
      << R"({"cmd": "screenshot", "path": ")" << shot << "\"}\n"
      << R"({"cmd": "quit"})"
      << "\n";
  }
  std::string cmd = "SDL_VIDEODRIVER=offscreen '" + testsupport::GameBinary() + "' --drive --content '" +
                    testsupport::FixtureContent() + "' --scene RenderDemo --size 240x400 < '" + in + "' > '" + out +
                    "' 2> '" + dir.str() + "/err.txt'";
  int status = std::system(cmd.c_str());
  std::ifstream err(dir.str() + "/err.txt");
  std::stringstream errText;
  errText << err.rdbuf();
  if (errText.str().find("cannot open the game window") != std::string::npos)
    GTEST_SKIP() << "no GL window can be made here: " << errText.str();
  ASSERT_EQ(status, 0) << errText.str();

  std::ifstream answers(out);
  std::vector<engine::Json> lines;
  for (std::string line; std::getline(answers, line);) lines.push_back(engine::Json::parse(line, nullptr, false));
  ASSERT_EQ(lines.size(), 3u);
  for (const engine::Json& a : lines) EXPECT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_EQ(lines[1].value("width", 0), 240);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n));
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 400);
}
