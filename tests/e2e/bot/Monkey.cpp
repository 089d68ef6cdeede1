/*
 * Feeds a running game with seeded random input and gathers what happens into one report. Run
 * works in episodes: Steer goes back to the menu and heads for a target, then Act and Look
 * alternate until the action count or the frame budget is used up. Act notes each action in the
 * trail before sending it, and Look afterwards adds the screens and error lines it finds. Random
 * choices draw from the one generator, rng_, so the number and order of draws are part of a
 * replay: one more Pick or Uniform shifts what follows for a seed.
 */
#include "tests/e2e/bot/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace e2e {

namespace {

// The screens an episode heads for, in the order a seed shuffles.
const char* const kTargets[] = {"main", "challenge",      "sea",  "block", "settings", "store",
                                "rank", "challenge-list", "skip", "win",   "lose"};

// Looks at the node's own components only; CollectButtons does the descent into the children.
bool HasButton(const Json& node) {
  if (!node.contains("components")) return false;
  for (const Json& c : node["components"])
    if (c.value("type", "") == "Button") return true;
  return false;
}

// Paths (below the template's root) of every object with a Button in a template.
void CollectButtons(const Json& node, const std::string& path, std::vector<std::string>& out) {
  // The root is reached with an empty path, so a button on the root itself is pushed as "", which
  // LoadButtons drops. Deeper ones start with a slash, as in "/Prop2_S/PropButton_N".
  if (HasButton(node)) out.push_back(path);
  if (node.contains("children"))
    for (const Json& c : node["children"]) CollectButtons(c, path + "/" + c.value("name", "?"), out);
}

}  // namespace

// Loading the buttons draws nothing from rng_, so the first draw of a seed is the shuffle of the
// targets in Run.
Monkey::Monkey(PlayBot& bot, uint64_t seed) : bot_(bot), rng_(seed) {
  report_.seed = seed;
  LoadButtons();
}

void Monkey::LoadButtons() {
  // Every button the game's templates declare, named by panel and name (the panel is the
  // template's root), so that buttons added later are clicked too. Templates instantiated
  // more than once (a challenge level, a skin tile) are named by what the screens call them.
  namespace fs = std::filesystem;
  const fs::path content = testsupport::GameContent();
  for (const char* folder : {"templates/ui", "templates/environments"}) {
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content / folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // Exceptions are off: text that does not parse gives a discarded value, which is no object
      // and is skipped below.
      Json t = Json::parse(in, nullptr, false);
      if (!t.is_object() || !t.contains("name")) continue;
      const std::string root = t["name"];
      if (root == "ChallengeLvButton" || root == "SkinTile" || root == "DemoPanel") continue;
      std::vector<std::string> paths;
      CollectButtons(t, "", paths);
      for (const std::string& p : paths) {
        if (p.empty()) continue;
        // A sub-group path ("Prop2_S/PropButton_N") keeps buttons of the same name apart.
        std::string name = p.substr(p.rfind('/') + 1);
        // The last "_S/" marks the innermost group. In "/Prop2_S/PropButton_N" it is found at 6,
        // the slash before it at 0, so start is 1 and the name becomes "Prop2_S/PropButton_N".
        const size_t group = p.rfind("_S/");
        if (group != std::string::npos) {
          const size_t start = p.rfind('/', group) + 1;
          name = p.substr(start, p.size() - start);
        }
        buttons_.push_back({root, name});
      }
    }
  }
  // Numbered from 1, as StartFromMenu builds the same names from its zero-based challenge index.
  for (int i = 1; i <= 24; ++i) buttons_.push_back({"ChallengeUI", "Level" + std::to_string(i)});
  for (int i = 0; i <= 20; ++i) buttons_.push_back({"SkinStoreUI", "Skin" + std::to_string(i)});
  // A directory is listed in no particular order. Sorting ties each index that ClickSomething
  // draws to the same button on every machine, without which a seed would not replay.
  std::sort(buttons_.begin(), buttons_.end(),
            [](const Button& a, const Button& b) { return a.panel + a.name < b.panel + b.name; });
}

long Monkey::Frame() {
  // A game that stopped answering keeps the last frame it reported.
  Json t = bot_.Send({{"cmd", "time"}}, true);
  if (t.contains("frame")) lastFrame_ = t["frame"].get<long>();
  return lastFrame_;
}

// The first word of the text is the key of the count: "click GameUI/ShopButton" counts as "click",
// and "move", having no space, counts whole. Call it before the command is sent, since the trace
// prints the state as it is at this moment.
void Monkey::Note(const std::string& what) {
  ++report_.actionCounts[what.substr(0, what.find(' '))];
  report_.trail.push_back(std::to_string(report_.actions) + " " + what);
  if (std::getenv("PARKING_MONKEY_TRACE")) {
    // The state before the action, for following a run step by step.
    Json s = bot_.State();
    std::fprintf(stderr, "monkey %d: %s | frame %ld stage %s game %s type %s level %s clock %s\n", report_.actions,
                 what.c_str(), Frame(), s["stage"].dump().c_str(), s["isGameStage"].dump().c_str(),
                 s["levelType"].dump().c_str(), s["level"]["name"].dump().c_str(),
                 s["isActiveTimeCountDown"].dump().c_str());
  }
  if (report_.trail.size() > 80) report_.trail.erase(report_.trail.begin());
}

// Runs after steering as well as after each action, so an error that comes up while steering
// carries the number of the last action before it.
void Monkey::Look() {
  struct Screen {
    const char* name;
    const char* panel;
    const char* widget;
  };
  // Rows with the same name are different signs of one screen; seeing one of them is enough.
  static const Screen screens[] = {
      {"menu", "GameUI", "MainPlayButton"},
      {"win", "WinGameUI", "WinGameMain_N"},
      {"lose", "LoseGameUI", "LoseGameMain_N"},
      {"level-complete", "Parking", "GetNormalButton"},
      {"level-complete", "Sea", "GetNormalButton"},
      {"level-complete", "Snow", "GetNormalButton"},
      {"lucky-box", "LuckyBoxUI", "ForgetBoxButton_N"},
      {"settings", "SettingUI", "CloseSettingButton_N"},
      {"store", "SkinStoreUI", "CloseStoreButton_N"},
      {"challenge-list", "ChallengeUI", "CloseBtn_N"},
      {"rank", "RankPanel", "CloseRank_N"},
      {"video", "StandInVideo", "Close_N"},
      {"lack-of-stamina", "LackOfStrengthPanel", "GetStrengthByADButton_N"},
      {"offer", "GameStatesPanel", "NotGetAddStepPropButton_N"},
      {"offer", "GameStatesPanel", "NotGetAddTimeCountDownPropButton_N"},
      {"offer", "GameStatesPanel", "NotGetRemoveCarPropButton_N"},
      {"offer", "GameStatesPanel", "NotGetReducePropButton_N"},
      {"offer", "GameStatesPanel", "NotGetHyalinePropButton_N"},
      {"offer", "BlockModelPanel", "NotGetTipPropButton_N"},
      {"offer", "BlockModelPanel", "NotGetFreshPropButton_N"},
      {"offer", "BlockModelPanel", "NotGetAddTimeCountDownPropButton_N"},
      {"offer", "BlockModelPanel", "NotGetRisePropButton_N"},
      {"block-guide", "BlockModelPanel", "GuideCloseBtn_N"},
  };
  // A screen already in the set is not asked for again, which spares the driver a query per row;
  // the menu alone is asked for each time.
  for (const Screen& s : screens)
    if (!report_.screens.count(s.name) || std::string(s.name) == "menu")
      if (bot_.Shown(s.panel, s.widget)) report_.screens.insert(s.name);
  Json st = bot_.State();
  if (st["isGameStage"] == true && st["levelType"].is_string())
    report_.screens.insert("play-" + st["levelType"].get<std::string>());
  for (const std::string& e : bot_.ErrorLines())
    report_.errors.push_back("after action " + std::to_string(report_.actions) + ": " + e);
}

// The target is kept for the whole episode because Act weighs its choices by it. The episode is
// counted before anything can fail, so Run moves on to the next target even when the menu is not
// reached.
void Monkey::Steer(const std::string& target) {
  episodeTarget_ = target;
  ++report_.episodes;
  report_.trail.push_back("-- episode " + std::to_string(report_.episodes) + ": " + target);
  if (!bot_.ReturnToMenu()) return;  // a stuck state: ReturnToMenu has recorded it
  if (target == "main") bot_.StartFromMenu(GameType::Main);
  if (target == "challenge") {
    // One of the levels open to the player (a locked one takes no press).
    const Json unlocked = bot_.State()["Unlock_ChallengeLevelId"];
    // With 5 unlocked, min(2, 5) is 2 and Pick(3) gives 0 to 2, that is Level1 to Level3. Without
    // a number it is Pick(1), so Level1.
    bot_.StartFromMenu(GameType::Challenge, Pick(1 + std::min(2, unlocked.is_number() ? unlocked.get<int>() : 0)));
  }
  if (target == "sea") bot_.StartFromMenu(GameType::Sea);
  if (target == "block") bot_.StartFromMenu(GameType::Block);
  // These presses may be refused without a recorded problem; the episode then simply acts from
  // where it is.
  if (target == "settings") bot_.Click("GameUI", "SettingButton", true);
  if (target == "store") bot_.Click("GameUI", "ShopButton", true);
  if (target == "rank") bot_.Click("GameUI", "RankButton", true);
  if (target == "challenge-list") bot_.Click("GameUI", "ChallengeButton", true);
  // For "win" and "lose" only the kind of game is chosen here. What pushes the episode towards its
  // result is the heavier "move" or "hurry" weight in Act.
  if (target == "skip" || target == "win" || target == "lose") {
    // The main series for a skip and for the results; a challenge for a quick win.
    bot_.StartFromMenu(target == "win" ? GameType::Challenge : GameType::Main, 0);
    if (target == "skip") {
      bot_.Send({{"cmd", "advance"}, {"seconds", 1.5}});
      bot_.Click("GameUI", "SkipButton", true);
    }
  }
  Look();
}

void Monkey::AnswerVideo() {
  const char* const kinds[] = {"watched", "closed", "failed", "error", "repeated"};
  const std::string kind = kinds[Pick(5)];
  Note("video " + kind);
  auto answer = [&](const char* method) {
    bot_.Send({{"cmd", "message"}, {"object", "MiniGameBase"}, {"method", method}}, true);
  };
  if (kind == "watched" || kind == "repeated") {
    bot_.Wait({{"gone", "StandInVideo"}}, 15);
    if (kind == "repeated") answer("SuccessCallback_RewardAd");
  } else if (kind == "closed") {
    bot_.Send({{"cmd", "advance"}, {"seconds", Uniform(0, 1.5)}});
    bot_.Click("StandInVideo", "Close_N", true);
  } else {
    // The phone says the video failed or could not be shown; the stand-in panel goes on and
    // answers once more at its end, as a late second answer would.
    answer(kind == "failed" ? "FailCallback_RewardAd" : "ErrorCallback_RewardAd");
  }
  bot_.Send({{"cmd", "step"}, {"frames", 2}});
}

bool Monkey::ClickSomething() {
  // Buttons in a seeded order until one shows and takes clicks.
  for (int tries = 0; tries < 40; ++tries) {
    // Draws may hit the same button twice, and the number of draws depends on what is on screen.
    // The list cannot be empty, as LoadButtons adds the numbered levels and skins whatever the
    // folders hold.
    const Button& b = buttons_[static_cast<size_t>(Pick(static_cast<int>(buttons_.size())))];
    Json w = bot_.Send({{"cmd", "widget"}, {"panel", b.panel}, {"name", b.name}}, true);
    // A widget that reports no "enabled" field passes, since only an explicit false rules it out;
    // "shown" has to be true.
    if (w["ok"] != true || w["shown"] != true || w["enabled"] == false) continue;
    Note("click " + b.panel + "/" + b.name);
    // A covered button refuses the click: that is the game's answer, not a fault.
    bot_.Click(b.panel, b.name, true);
    // True means that a button was found and pressed, even if the game refused the click.
    return true;
  }
  return false;
}

void Monkey::Act() {
  // In about three of ten cases an open video is left alone and an ordinary action goes on under
  // it.
  if (bot_.Shown("StandInVideo", "Close_N") && Uniform(0, 1) < 0.7) {
    AnswerVideo();
    return;
  }
  const bool win = episodeTarget_ == "win", lose = episodeTarget_ == "lose";
  struct Choice {
    const char* name;
    double weight;
  };
  // The weights add up to 84, so "move" comes about once in ten actions. Heading for a win it is
  // 40 of 116, about a third; heading for a loss "hurry" is 20 of 100.
  const Choice choices[] = {
      {"tap", 10},  {"drag", 8},  {"car", 10},  {"click", 25}, {"move", win ? 40.0 : 8.0}, {"hurry", lose ? 20.0 : 4.0},
      {"wait", 10}, {"stray", 2}, {"focus", 2}, {"cell", 5},
  };
  double total = 0;
  for (const Choice& c : choices) total += c.weight;
  // Each weight is taken off r until r falls inside one. With r = 30: tap leaves 20, drag 12, car
  // 2, and 2 is below 25, so "click". The preset "wait" stands if rounding carries r past the last
  // weight.
  double r = Uniform(0, total);
  std::string pick = "wait";
  for (const Choice& c : choices) {
    if (r < c.weight) {
      pick = c.name;
      break;
    }
    r -= c.weight;
  }
  const double w = 450, h = 1000;  // the driver's default screen
  if (pick == "tap") {
    const double x = Uniform(0, w), y = Uniform(0, h);
    Note("tap " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    bot_.Send({{"cmd", "tap"}, {"x", x}, {"y", y}});
  } else if (pick == "drag") {
    // Values in a braced list are evaluated left to right, so x is drawn before y with any
    // compiler and the replay holds.
    Json from = {Uniform(0, w), Uniform(0, h)}, to = {Uniform(0, w), Uniform(0, h)};
    Note("drag " + from.dump() + " " + to.dump());
    bot_.Send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 1 + Pick(20)}});
  } else if (pick == "car") {
    Json cars = bot_.Send({{"cmd", "cars"}}, true)["cars"];
    // Without cars another action is drawn. Nothing has been noted yet, so it still counts as one
    // action.
    if (!cars.is_array() || cars.empty()) return Act();
    const Json& c = cars[static_cast<size_t>(Pick(static_cast<int>(cars.size())))];
    if (!c["screen"].is_array()) return;
    const double len = Uniform(20, 220);
    const int d = Pick(4);
    const double x = c["screen"][0], y = c["screen"][1];
    // Directions 0 to 3 are +x, -x, +y and -y. A car at (200, 500) with d = 1 and a length of 100
    // is dragged to (100, 500).
    Json to = {x + (d == 0 ? len : d == 1 ? -len : 0), y + (d == 2 ? len : d == 3 ? -len : 0)};
    Note("car " + c["name"].get<std::string>() + " " + to.dump());
    bot_.Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", to}, {"frames", 1 + Pick(12)}});
  } else if (pick == "click") {
    if (!ClickSomething()) {
      Note("click (nothing shown)");
      bot_.Send({{"cmd", "step"}, {"frames", 5}});
    }
  } else if (pick == "move") {
    Note("move");
    bot_.PlayOneMove();
  } else if (pick == "hurry") {
    const double seconds = Uniform(0.5, 3);
    Note("hurry " + std::to_string(seconds));
    bot_.Send({{"cmd", "timeScale"}, {"value", 10}});
    bot_.Send({{"cmd", "advance"}, {"seconds", seconds}});
    // Back to normal speed before the next action, which would otherwise run ten times as fast.
    bot_.Send({{"cmd", "timeScale"}, {"value", 1}});
  } else if (pick == "wait") {
    const int frames = 1 + Pick(90);
    Note("wait " + std::to_string(frames));
    bot_.Send({{"cmd", "step"}, {"frames", frames}});
  } else if (pick == "stray") {
    const char* const methods[] = {"SuccessCallback_RewardAd", "FailCallback_RewardAd", "ErrorCallback_RewardAd"};
    const char* m = methods[Pick(3)];
    Note(std::string("stray ") + m);
    // Sent whether or not a video was asked for; a refusal is not recorded as a problem.
    bot_.Send({{"cmd", "message"}, {"object", "MiniGameBase"}, {"method", m}}, true);
  } else if (pick == "focus") {
    Note("focus lost and back");
    bot_.Send({{"cmd", "focus"}, {"focused", false}});
    bot_.Send({{"cmd", "step"}, {"frames", 1 + Pick(60)}});
    // Focus is given back within the same action, so the next one does not start on an unfocused
    // game.
    bot_.Send({{"cmd", "focus"}, {"focused", true}});
  } else if (pick == "cell") {
    Json b = bot_.Send({{"cmd", "block"}}, true);
    if (b["board"] != true || !b["cells"].is_array() || b["cells"].empty()) return Act();
    const Json& cell = b["cells"][static_cast<size_t>(Pick(static_cast<int>(b["cells"].size())))];
    // Four of the five values drag the cell along an axis, the fifth taps it.
    const int d = Pick(5);
    const double x = cell["screen"][0], y = cell["screen"][1], len = Uniform(30, 200);
    if (d == 4) {
      Note("cell tap " + cell["x"].dump() + "," + cell["y"].dump());
      bot_.Send({{"cmd", "tap"}, {"x", x}, {"y", y}});
    } else {
      Json to = {x + (d == 0 ? len : d == 1 ? -len : 0), y + (d == 2 ? len : d == 3 ? -len : 0)};
      Note("cell drag " + cell["x"].dump() + "," + cell["y"].dump() + " " + to.dump());
      bot_.Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", to}, {"frames", 1 + Pick(10)}});
    }
  }
}

MonkeyReport Monkey::Run(long frames) {
  // Shuffled on the first Run only. A later Run goes on in the same order from the episode count.
  if (targets_.empty()) {
    targets_.assign(std::begin(kTargets), std::end(kTargets));
    std::shuffle(targets_.begin(), targets_.end(), rng_);
  }
  const long start = Frame();
  // The budget includes the frames spent on steering and is checked between actions, so a run can
  // end somewhat past it. When the game stops answering, Frame stands still and Alive ends the
  // loop after at most one episode's actions.
  while (Frame() - start < frames && bot_.Alive()) {
    Steer(targets_[static_cast<size_t>(report_.episodes) % targets_.size()]);
    const int actions = 12 + Pick(30);
    for (int i = 0; i < actions && Frame() - start < frames; ++i) {
      // Counted first, so that Note and Look write the number of the action under way.
      ++report_.actions;
      Act();
      Look();
    }
  }
  // Taken before the last check, whose frames are therefore not in the total.
  report_.frames += Frame() - start;
  // The last check: the menu is reachable and a new game starts from it.
  report_.trail.push_back("-- end: back to the menu");
  report_.menuAtEnd = bot_.ReturnToMenu() && bot_.StartFromMenu(GameType::Main);
  Look();
  return report_;
}

}  // namespace e2e
