// Damaged content: one file of the game's content missing, cut short, garbage, or JSON of the
// wrong shape. The game says so in one error line naming the file and goes on without it,
// played through the driver from the consent to a main level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using e2e::GameType;
using e2e::Json;

namespace {

enum class Damage { Delete, Truncate, Garbage, WrongShape };

const char* DamageName(Damage d) {
  switch (d) {
    case Damage::Delete:
      return "deleted";
    case Damage::Truncate:
      return "truncated";
    case Damage::Garbage:
      return "garbage";
    case Damage::WrongShape:
      return "wrong shape";
  }
  return "?";
}

// What the game can still do without the file.
enum class Expect {
  PlaysMain,  // the menu shows and a main level starts
  MenuOnly,   // the menu shows; the main level cannot start, the game stays on the menu
  Stays,      // the game cannot get past where it is, and stays there answering
};

struct Case {
  const char* file;  // inside the content folder
  Damage damage;
  Expect expect;
  const char* wrongShape = "[1, 2, 3]";
};

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void DamageFile(const fs::path& path, const Case& c) {
  switch (c.damage) {
    case Damage::Delete:
      fs::remove(path);
      break;
    case Damage::Truncate: {
      std::ifstream in(path, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      Write(path, bytes.substr(0, bytes.size() / 2));
      break;
    }
    case Damage::Garbage: {
      std::string bytes;
      for (int i = 0; i < 700; ++i) bytes += static_cast<char>((i * 151 + 7) & 0xff);
      Write(path, bytes);
      break;
    }
    case Damage::WrongShape:
      Write(path, c.wrongShape);
      break;
  }
}

// A copy of the shipped content (under 2 MB) with one file damaged.
fs::path DamagedCopy(const fs::path& root, const Case& c) {
  fs::path content = root / "content";
  fs::copy(testsupport::GameContent(), content, fs::copy_options::recursive);
  // The game font is built next to the program, not shipped in content/: bring it along.
  if (std::string(c.file) == "fonts/GameFont.otf") {
    fs::path built = fs::path(testsupport::GameBinary()).parent_path() / "fonts/GameFont.otf";
    fs::create_directories(content / "fonts");
    if (fs::exists(built)) fs::copy_file(built, content / c.file);
  }
  DamageFile(content / c.file, c);
  return content;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

}  // namespace

TEST(DamagedContent, OneErrorLineNamesTheFileAndTheGameGoesOn) {
  const Case cases[] = {
      // A main level: left out of its chapter; the series still starts.
      {"levels/main/0-0.json", Damage::Delete, Expect::PlaysMain},
      {"levels/main/0-0.json", Damage::Truncate, Expect::PlaysMain},
      {"levels/main/0-0.json", Damage::Garbage, Expect::PlaysMain},
      {"levels/main/0-0.json", Damage::WrongShape, Expect::PlaysMain},
      {"levels/main/0-0.json", Damage::WrongShape, Expect::PlaysMain, R"({"movableObjects": 5, "maxStepRemain": "x"})"},
      // The level database: no levels at all, but the menu stays.
      {"levels/database.json", Damage::Garbage, Expect::MenuOnly},
      {"levels/database.json", Damage::WrongShape, Expect::MenuOnly},
      // The game's scene: the menu and the levels live in it, so the loading screen stays.
      {"scenes/SceneTest.json", Damage::Delete, Expect::Stays},
      {"scenes/SceneTest.json", Damage::Truncate, Expect::Stays},
      {"scenes/SceneTest.json", Damage::WrongShape, Expect::Stays},
      // A panel of the level's head-up display and a car.
      {"templates/ui/StepRemainPanel.json", Damage::Garbage, Expect::PlaysMain},
      {"templates/ui/StepRemainPanel.json", Damage::WrongShape, Expect::PlaysMain},
      {"templates/cars/classic/Car3x6.json", Damage::Truncate, Expect::PlaysMain},
      {"templates/cars/classic/Car3x6.json", Damage::WrongShape, Expect::PlaysMain, R"({"components": 7})"},
      // A sprite of the menu (the play button) and the sprite manifest.
      {"sprites/ButtonGreen.png", Damage::Delete, Expect::PlaysMain},
      {"sprites/ButtonGreen.png", Damage::Garbage, Expect::PlaysMain},
      {"sprites/ButtonGreen.png", Damage::Truncate, Expect::PlaysMain},
      {"sprites/sprites.json", Damage::Garbage, Expect::PlaysMain},
      {"sprites/sprites.json", Damage::WrongShape, Expect::PlaysMain, R"({"sprites": [{"name": 1}, 2]})"},
      // A sound clip in the content's sound folder (it is looked up before the built ones).
      {"sounds/buttonSound.wav", Damage::Garbage, Expect::PlaysMain},
      // The font the texts are drawn with (given by PARKING_FONT).
      {"fonts/GameFont.otf", Damage::Garbage, Expect::PlaysMain},
      {"fonts/GameFont.otf", Damage::Truncate, Expect::PlaysMain},
      // The project file: layers, tags and the first scene. Without it there is nothing to start.
      {"project.json", Damage::Delete, Expect::Stays},
      {"project.json", Damage::Garbage, Expect::Stays},
      {"project.json", Damage::WrongShape, Expect::Stays},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + " " + DamageName(c.damage);
    SCOPED_TRACE(what);
    testsupport::TempDir root;
    const fs::path content = DamagedCopy(root.path, c);
    const fs::path data = root.path / "data";
    fs::create_directories(data);
    const bool font = std::string(c.file).rfind("fonts/", 0) == 0;
    if (font) setenv("PARKING_FONT", (content / c.file).c_str(), 1);
    e2e::PlayBot bot({data.string(), 3, "2026-12-24T10:00:00Z", {"--content", content.string()}});
    if (font) unsetenv("PARKING_FONT");

    bool menu = false;
    if (c.expect == Expect::Stays) {
      bot.Send({{"cmd", "step"}, {"frames", 2}}, true);
      if (bot.Shown("Yinsi", "AgreeButton")) bot.Send({{"cmd", "click"}, {"widget", "AgreeButton"}}, true);
      bot.Send({{"cmd", "advance"}, {"seconds", 5}}, true);
    } else {
      menu = bot.Boot();
      EXPECT_TRUE(menu) << Joined(bot.problems());
    }
    bool started = false;
    // Sprite images and the font are read only where they are drawn: draw the menu once.
    bool drawn = true;
    const std::string ext = fs::path(c.file).extension().string();
    if (menu && (ext == ".png" || ext == ".otf")) {
      const Json shot = bot.Send({{"cmd", "screenshot"}, {"path", (root.path / "menu.png").string()}}, true);
      drawn = shot["ok"] == true;  // no GL here: nothing reads the image, nothing to say
    }
    if (menu) {
      if (c.expect == Expect::PlaysMain) {
        started = bot.StartFromMenu(GameType::Main) && bot.WaitForParkingBoard(20);
      } else {
        bot.Click("GameUI", "MainPlayButton", true);
        bot.Send({{"cmd", "advance"}, {"seconds", 3}});
      }
    }
    const std::vector<std::string> errors = bot.ErrorLines();
    // Still answering, whatever happened.
    const Json alive = bot.Send({{"cmd", "time"}}, true);
    EXPECT_EQ(alive["ok"], true) << alive;
    if (c.expect == Expect::PlaysMain) {
      EXPECT_TRUE(started) << Joined(bot.problems()) << Joined(errors);
    } else if (c.expect == Expect::MenuOnly) {
      EXPECT_TRUE(bot.MenuShown()) << "the game left the menu without its content";
    }

    const std::string name = fs::path(c.file).filename().string();
    int naming = 0;
    for (const std::string& e : errors) {
      if (e.find(name) != std::string::npos) ++naming;
      EXPECT_EQ(e.find("json.exception"), std::string::npos) << e;
    }
    if (drawn) {
      EXPECT_GE(naming, 1) << "no error line names " << name << "; the errors were:\n" << Joined(errors);
    }
    EXPECT_EQ(bot.Close(), 0);
  }
}
