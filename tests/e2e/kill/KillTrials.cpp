#include "tests/e2e/kill/KillTrials.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

enum class Target { Boot, Tutorial, Coins, Stamina, Unlock, SkinBought, SkinChosen, Setting, Anywhere };

const char* TargetName(Target t) {
  switch (t) {
    case Target::Boot:
      return "start-up";
    case Target::Tutorial:
      return "tutorial";
    case Target::Coins:
      return "coins in play";
    case Target::Stamina:
      return "stamina spent";
    case Target::Unlock:
      return "challenge unlocked";
    case Target::SkinBought:
      return "skin bought";
    case Target::SkinChosen:
      return "skin put in use";
    case Target::Setting:
      return "switch flipped";
    case Target::Anywhere:
      return "anywhere";
  }
  return "?";
}

// --- Stored values, as the `prefs` verb answers them: {key: {"int"|"float"|"string": value}} ---

int IntOf(const Json& values, const std::string& key, int fallback) {
  if (!values.is_object() || !values.contains(key)) return fallback;
  const Json& v = values[key];
  return v.contains("int") && v["int"].is_number_integer() ? v["int"].get<int>() : fallback;
}

std::string TextOf(const Json& values, const std::string& key) {
  if (!values.is_object() || !values.contains(key)) return "";
  const Json& v = values[key];
  return v.contains("string") && v["string"].is_string() ? v["string"].get<std::string>() : "";
}

std::string KindOf(const Json& v) { return v.is_object() && !v.empty() ? v.begin().key() : "?"; }

/// The skins bought ("store.unlocked": "3,2").
std::set<int> Owned(const Json& values) {
  std::set<int> ids;
  std::stringstream list(TextOf(values, "store.unlocked"));
  for (std::string id; std::getline(list, id, ',');)
    if (!id.empty()) ids.insert(std::atoi(id.c_str()));
  return ids;
}

constexpr const char* kCoins = "settings.6";
constexpr const char* kCarSkin = "settings.4";  // the skins in use, as the game keeps them
constexpr const char* kEnvironmentSkin = "settings.5";
constexpr const char* kSwitches[] = {"Setting_BGM", "Setting_SoundEffect", "Setting_Vibrate"};

/// Keys the game sets anew at every start or keeps for the running session only (the level
/// numbers of the game in play, the stamina clock, the day counter): they must still be there,
/// holding the same kind, but their values may move.
bool Volatile(const std::string& key) {
  return key == "settings.2" || key == "settings.3" || key == "curRestoreStrengthTime" || key == "oldDateTime" ||
         key == "lastDay" || key == "dayNum";
}

/// What a stored value stands for, for the figures.
std::string ValueKind(const std::string& key) {
  if (key == kCoins) return "coins";
  if (key == "curStrength") return "stamina";
  if (key == "Unlock_ChallengeLevelId") return "unlocks";
  if (key == "store.unlocked") return "skins owned";
  if (key.rfind("store.selected.", 0) == 0 || key == kCarSkin || key == kEnvironmentSkin) return "skins in use";
  if (key.rfind("Setting_", 0) == 0) return "settings";
  if (key == "isAgree" || key == "DragCarTutorial" || key == "FirstBlockModel") return "consent and tutorials";
  return "other";
}

// --- Commands --------------------------------------------------------------------------------------

std::string Verb(const Json& c) { return c.value("cmd", ""); }

/// The name of the widget a click presses ("" for other commands).
std::string Clicked(const Json& c) {
  if (Verb(c) != "click") return "";
  const Json w = c.contains("widget") ? c["widget"] : c;
  if (w.is_string()) return w.get<std::string>();
  return w.is_object() && w.contains("name") && w["name"].is_string() ? w["name"].get<std::string>() : "";
}

bool RunsFrames(const Json& c) {
  static const std::set<std::string> verbs = {"step",  "advance", "waitFor", "waitCars", "waitBlock", "drag", "tap",
                                              "click", "press",   "release", "move",     "tapObject", "focus"};
  return verbs.count(Verb(c)) > 0;
}

/// The stored switch a click flips, or "".
std::string SwitchFlipped(const Json& c) {
  const std::string w = Clicked(c);
  if (w.rfind("BGMSlider", 0) == 0) return "Setting_BGM";
  if (w.rfind("SoundEffectSlider", 0) == 0) return "Setting_SoundEffect";
  if (w.rfind("VibrateSlider", 0) == 0) return "Setting_Vibrate";
  return "";
}

bool StartsAGame(const Json& c) {
  const std::string w = Clicked(c);
  return w == "MainPlayButton" || w == "SeaLvButton" || w == "BlockLvButton" || w == "NextLvButton_N" ||
         (w.rfind("Level", 0) == 0 && w.size() <= 7);
}

bool ChoosesASkin(const Json& c) {
  const std::string w = Clicked(c);
  return w == "RandomUnlockButton_N" || (w.rfind("Skin", 0) == 0 && w.size() > 4 && std::isdigit(w[4]));
}

// --- One kill --------------------------------------------------------------------------------------

struct Kill {
  int trial = 0;
  Target target = Target::Anywhere;
  Json command;
  Json before;  // stored values just before the command
  Json after;   // killed between commands: the stored values after its answer
  bool inFlight = false;
  int price = 0;  // the random unlock's price the store showed
};

struct Check {
  const Kill& kill;
  KillReport& report;
  void Fault(const std::string& what) const {
    std::string cmd = kill.command.dump();
    if (cmd.size() > 140) cmd = cmd.substr(0, 140) + "...";
    report.faults.push_back("trial " + std::to_string(kill.trial) + " (" + TargetName(kill.target) + ", killed " +
                            (kill.inFlight ? "during " : "after ") + cmd + "): " + what);
  }
};

std::string Shown(const Json& values, const std::string& key) {
  return values.contains(key) ? values[key].dump() : std::string("nothing");
}

/// The values read after the restart (`now`) against what the kill left stored.
void CheckAfterKill(const Kill& k, const Json& now, KillReport& report) {
  Check check{k, report};
  const Json& stored = k.inFlight ? k.before : k.after;
  // Nothing stored falls back to a default: every key is still there, holding its kind. Killed
  // between commands, everything confirmed stored is there exactly.
  for (const auto& [key, v] : stored.items()) {
    ++report.checked[ValueKind(key)];
    if (!now.contains(key)) {
      check.Fault(key + " was stored as " + v.dump() + " and is gone after the restart");
      continue;
    }
    if (KindOf(now[key]) != KindOf(v)) {
      check.Fault(key + " was stored as " + v.dump() + ", after the restart " + now[key].dump());
      continue;
    }
    if (!k.inFlight && !Volatile(key) && now[key] != v)
      check.Fault(key + " was stored as " + v.dump() + ", after the restart " + now[key].dump());
  }
  if (!k.inFlight) return;

  // Killed during a command: what it changed is stored whole or not at all, and nothing else
  // moved the wrong way.
  const Json& b = k.before;
  std::set<std::string> kept;
  for (const auto& [key, v] : now.items())
    if (!Volatile(key) && (!b.contains(key) || b[key] != v)) kept.insert(ValueKind(key));
  for (const std::string& kind : kept) ++report.keptChanges[kind];
  const int c0 = IntOf(b, kCoins, 0), c1 = IntOf(now, kCoins, 0);
  const std::set<int> o0 = Owned(b), o1 = Owned(now);
  for (int id : o0)
    if (!o1.count(id)) check.Fault("skin " + std::to_string(id) + " was owned and is not after the restart");
  std::vector<int> gained;
  for (int id : o1)
    if (!o0.count(id)) gained.push_back(id);
  const bool purchase = Clicked(k.command) == "RandomUnlockButton_N";
  if (purchase && gained.size() == 1) {
    if (c1 != c0 - k.price)
      check.Fault("skin " + std::to_string(gained[0]) + " was bought for " + std::to_string(k.price) +
                  " coins: the coins went from " + std::to_string(c0) + " to " + std::to_string(c1));
    if (IntOf(now, kCarSkin, -1) != gained[0] && IntOf(now, kEnvironmentSkin, -1) != gained[0])
      check.Fault("skin " + std::to_string(gained[0]) + " was bought and is not in use: " + Shown(now, kCarSkin) +
                  " / " + Shown(now, kEnvironmentSkin));
  } else if (!gained.empty()) {
    check.Fault(std::to_string(gained.size()) + " skins gained by this command: " + Shown(now, "store.unlocked"));
  } else if (c1 < c0) {
    check.Fault("the coins went from " + std::to_string(c0) + " to " + std::to_string(c1) +
                (purchase ? " and no skin was bought" : ""));
  }
  if (!ChoosesASkin(k.command))
    for (const std::string key : {"store.selected.0", "store.selected.1", kCarSkin, kEnvironmentSkin})
      if (Shown(now, key) != Shown(b, key))
        check.Fault("the skin in use " + key + " went from " + Shown(b, key) + " to " + Shown(now, key));
  const int u0 = IntOf(b, "Unlock_ChallengeLevelId", 0), u1 = IntOf(now, "Unlock_ChallengeLevelId", 0);
  if (u1 < u0 || u1 > u0 + 1)
    check.Fault("the challenge unlock went from " + std::to_string(u0) + " to " + std::to_string(u1));
  const std::string flipped = SwitchFlipped(k.command);
  for (const char* key : kSwitches)
    if (key != flipped && IntOf(now, key, 1) != IntOf(b, key, 1))
      check.Fault(std::string("the switch ") + key + " went from " + Shown(b, key) + " to " + Shown(now, key));
  for (const char* key : {"isAgree", "DragCarTutorial"})
    if (IntOf(now, key, 0) < IntOf(b, key, 0))
      check.Fault(std::string(key) + " went from " + Shown(b, key) + " to " + Shown(now, key));
  if (b.contains("FirstBlockModel") && Shown(now, "FirstBlockModel") != Shown(b, "FirstBlockModel"))
    check.Fault("FirstBlockModel went from " + Shown(b, "FirstBlockModel") + " to " + Shown(now, "FirstBlockModel"));
  // A command may start one level (a start, or the series going on by itself).
  const int s0 = IntOf(b, "curStrength", 20), s1 = IntOf(now, "curStrength", 20);
  if (s1 < s0 - (RunsFrames(k.command) ? 1 : 0))
    check.Fault("the stamina went from " + std::to_string(s0) + " to " + std::to_string(s1));
}

/// Files a write cut off by the kill left in the data folder ("prefs.json.tmp1234").
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    const size_t at = name.rfind(".tmp");
    if (at != std::string::npos && at + 4 < name.size() &&
        std::all_of(name.begin() + static_cast<long>(at) + 4, name.end(), [](char c) { return std::isdigit(c); }))
      out.push_back(name);
    else if (name.find(".damaged") != std::string::npos)
      out.push_back(name);
  }
  return out;
}

/// How long each verb's commands took, so that a kill lands inside a command rather than after
/// it: the delay is a random share of one of that verb's recent durations.
struct Durations {
  std::map<std::string, std::vector<double>> seconds;
  double frameSeconds = 0;  // of `step` commands, per frame
  int frames = 0;
  void Add(const Json& c, double s) {
    std::vector<double>& v = seconds[Verb(c)];
    if (v.size() >= 32) v.erase(v.begin());
    v.push_back(s);
    if (Verb(c) == "step" && c.value("frames", 1) > 0) {
      frameSeconds += s;
      frames += c.value("frames", 1);
    }
  }
  double Delay(const Json& c, std::mt19937_64& rng) const {
    double d = 0.003;
    auto it = seconds.find(Verb(c));
    if (Verb(c) == "step" && frames > 0)
      d = c.value("frames", 1) * frameSeconds / frames;
    else if (it != seconds.end() && !it->second.empty())
      d = it->second[std::uniform_int_distribution<size_t>(0, it->second.size() - 1)(rng)];
    return std::uniform_real_distribution<double>(0, d)(rng);
  }
};

/// One trial's game with the kill armed: the hook passes every command on until the chosen
/// one, then kills the game there.
class Trial {
 public:
  Trial(int number, Target target, std::mt19937_64& rng, KillReport& report) : rng_(rng), report_(report) {
    kill_.trial = number;
    kill_.target = target;
  }

  /// The commands the kill may land on, and which of them (1 = the first).
  std::function<bool(const Json&, testsupport::DrivenGame&)> matches;
  int nth = 1;
  bool inFlight = true;
  /// The random unlock's price, as the store showed it before the press.
  int price = 0;
  /// What the kill sends in place of the chosen command (a run of frames of a random length),
  /// or nothing to send the command itself.
  std::function<Json(const Json&)> replace;

  void Arm(PlayBot& bot) {
    bot.SetCommandHook([this](const Json& c, testsupport::DrivenGame& game) { return Pass(c, game); });
  }
  /// Kills the game now, between commands, if the chosen command never came.
  void KillNow(PlayBot& bot) {
    matches = [](const Json&, testsupport::DrivenGame&) { return true; };
    nth = seen_ + 1;
    inFlight = false;
    bot.Send({{"cmd", "time"}});
  }
  bool killed() const { return killed_; }
  const Kill& kill() const { return kill_; }

 private:
  Json Pass(const Json& c, testsupport::DrivenGame& game) {
    if (!killed_ && matches && matches(c, game) && ++seen_ >= nth) {
      Stop(c, game);
      throw GameStopped{};
    }
    const auto t0 = Clock::now();
    Json r = game.Send(c);
    durations_.Add(c, std::chrono::duration<double>(Clock::now() - t0).count());
    return r;
  }

  void Stop(const Json& chosen, testsupport::DrivenGame& game) {
    const Json c = replace ? replace(chosen) : chosen;
    killed_ = true;
    kill_.command = c;
    kill_.price = price;
    kill_.inFlight = inFlight;
    // An error the game logged before the kill is a fault of its own.
    Json logs = game.Send({{"cmd", "logs"}, {"level", "error"}});
    if (logs.contains("lines"))
      for (const Json& l : logs["lines"])
        report_.faults.push_back("trial " + std::to_string(kill_.trial) + ": the game logged " + l.value("text", ""));
    // What the game has stored: the store's values, all on disk ("saved").
    const auto stored = [&](const char* when) {
      Json p = game.Send({{"cmd", "prefs"}});
      if (p["saved"] != true)
        report_.faults.push_back("trial " + std::to_string(kill_.trial) + ": the preferences are not all on disk " +
                                 when + " the kill's command: " + p.dump().substr(0, 200));
      return p["values"];
    };
    kill_.before = stored("before");
    if (!inFlight) {
      game.Send(c);
      kill_.after = stored("after");
      game.Kill();
      ++report_.betweenCommands;
      return;
    }
    const double delay = durations_.Delay(c, rng_);
    game.Post(c);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    if (game.AnswerWaiting(0))
      ++report_.betweenCommands;  // the command was quicker than that: the game waited for more
    else
      ++report_.inFlight;
    game.Kill();
  }

  std::mt19937_64& rng_;
  KillReport& report_;
  Kill kill_;
  Durations durations_;
  int seen_ = 0;
  bool killed_ = false;
};

// --- What the player does before the kill -----------------------------------------------------------

int Pick(std::mt19937_64& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

void PlayAGame(PlayBot& bot, GameType type, std::mt19937_64& rng) {
  int challenge = 0;
  if (type == GameType::Challenge) {
    const Json unlocked = bot.State()["Unlock_ChallengeLevelId"];
    challenge = Pick(rng, 1 + std::min(unlocked.is_number_integer() ? unlocked.get<int>() : 0, 5));
  }
  if (!bot.StartFromMenu(type, challenge)) return;
  bot.Play(type, Goal::Win);
  bot.ReturnToMenu();
}

GameType AnyType(std::mt19937_64& rng) {
  const GameType types[] = {GameType::Main, GameType::Challenge, GameType::Sea, GameType::Block};
  return types[Pick(rng, 4)];
}

/// The store: videos for coins until the random unlock is affordable, the unlock, a skin owned
/// put in use, and the store closed.
void Shop(PlayBot& bot, Trial& trial, std::mt19937_64& rng, bool buy) {
  if (!bot.MenuOpen()) bot.ReturnToMenu();
  if (!bot.Click("GameUI", "ShopButton")) return;
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  for (int i = 0; i < 10; ++i) {
    const Json shown = bot.Send({{"cmd", "widget"}, {"panel", "SkinStoreUI"}, {"name", "RandomPriceText_N"}});
    trial.price = std::atoi(shown.value("text", "0").c_str());  // "已全部解锁" (all bought) reads 0
    if (trial.price <= 0 || bot.State()["CoinsCount"].get<int>() >= trial.price) break;
    bot.Click("SkinStoreUI", "VideoCoinsButton_N");
    bot.Send({{"cmd", "step"}, {"frames", 3}});
  }
  if (buy && trial.price > 0) {
    bot.Click("SkinStoreUI", "RandomUnlockButton_N");
    bot.Send({{"cmd", "step"}, {"frames", 3}});
  }
  // An owned skin (the defaults are always owned) put in use from its tab.
  std::set<int> owned = Owned(bot.Send({{"cmd", "prefs"}})["values"]);
  owned.insert({1, 10});
  std::vector<int> ids(owned.begin(), owned.end());
  const int id = ids[static_cast<size_t>(Pick(rng, static_cast<int>(ids.size())))];
  bot.Click("SkinStoreUI", id >= 10 && id < 20 ? "EnvironmentTab_N" : "CarTab_N");
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  bot.Click("SkinStoreUI", "Skin" + std::to_string(id), true);
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  bot.Click("SkinStoreUI", "CloseStoreButton_N");
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
}

/// The settings panel from the menu: one to three switches flipped.
void FlipSwitches(PlayBot& bot, std::mt19937_64& rng) {
  if (!bot.MenuOpen()) bot.ReturnToMenu();
  if (!bot.Click("GameUI", "SettingButton")) return;
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  static const char* kWidgets[] = {"BGMSliderImage_N",          "BGMSliderButton_N",    "SoundEffectSliderImage_N",
                                   "SoundEffectSliderButton_N", "VibrateSliderImage_N", "VibrateSliderButton_N"};
  for (int i = 0, n = 1 + Pick(rng, 3); i < n; ++i) {
    bot.Click("SettingUI", kWidgets[Pick(rng, 6)]);
    bot.Send({{"cmd", "step"}, {"frames", 2}});
  }
  bot.Click("SettingUI", "CloseSettingButton_N");
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
}

/// The stamina panel's video (five more).
void StaminaVideo(PlayBot& bot) {
  if (!bot.MenuOpen()) bot.ReturnToMenu();
  bot.Click("StrengthPanel", "RestoreStrengthByWatchADButton_N", true);
  bot.Send({{"cmd", "step"}, {"frames", 3}});
}

// --- The restart --------------------------------------------------------------------------------

/// The game the trial starts: a fixed clock, so that no stamina is earned across a restart and
/// every stored value is comparable, and videos that answer at once.
GameOptions Options(const std::string& folder, uint64_t seed) {
  return {folder, seed, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=0", "--dev", "LoginDelay=0"}};
}

/// After the menu shows: the game's own view of what was stored.
void CheckTheGameShowsIt(PlayBot& bot, const Json& stored, int trial, KillReport& report) {
  auto fault = [&](const std::string& what) {
    report.faults.push_back("start before trial " + std::to_string(trial) + ": " + what);
  };
  const Json s = bot.State();
  if (s["CoinsCount"] != IntOf(stored, kCoins, 0))
    fault("the game has " + s["CoinsCount"].dump() + " coins, stored " + Shown(stored, kCoins));
  if (s["Unlock_ChallengeLevelId"] != IntOf(stored, "Unlock_ChallengeLevelId", 0))
    fault("the game has challenge unlock " + s["Unlock_ChallengeLevelId"].dump() + ", stored " +
          Shown(stored, "Unlock_ChallengeLevelId"));
  // The skins the player chose in the store (the defaults: the classic cars, the parking lot).
  if (s["characterSkinProduct"] != IntOf(stored, "store.selected.0", 1) ||
      s["environmentSkinProduct"] != IntOf(stored, "store.selected.1", 10))
    fault("the game wears skins " + s["characterSkinProduct"].dump() + " and " + s["environmentSkinProduct"].dump() +
          ", chosen " + Shown(stored, "store.selected.0") + " and " + Shown(stored, "store.selected.1"));
  const Json audio = bot.Send({{"cmd", "audio"}});
  const bool music = IntOf(stored, "Setting_BGM", 1) != 0, sound = IntOf(stored, "Setting_SoundEffect", 1) != 0,
             vibration = IntOf(stored, "Setting_Vibrate", 1) != 0;
  if ((audio["music"]["volume"].get<double>() > 0) != music || (audio["sound"]["volume"].get<double>() > 0) != sound ||
      audio["vibration"].get<bool>() != vibration)
    fault("the sound switches are not as stored: " + audio["music"].dump() + " " + audio["sound"].dump() +
          " vibration " + audio["vibration"].dump() + "; stored " + Shown(stored, "Setting_BGM") + " " +
          Shown(stored, "Setting_SoundEffect") + " " + Shown(stored, "Setting_Vibrate"));
  // The stamina panel ("12/20", or "20" when full); a refill may have come during the start.
  const std::string text =
      bot.Send({{"cmd", "widget"}, {"panel", "StrengthPanel"}, {"name", "StrengthText_N"}}).value("text", "");
  const int shown = std::atoi(text.c_str()), count = IntOf(stored, "curStrength", 20);
  if (shown != count && shown != count + 1)
    fault("the stamina panel shows \"" + text + "\", stored " + Shown(stored, "curStrength"));
}

/// Starts the game on the folder a kill left and checks what it finds; answers the stored values.
Json Restart(PlayBot& bot, const std::filesystem::path& folder, const Kill* kill, int trial, KillReport& report) {
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  const Json stored = bot.Send({{"cmd", "prefs"}})["values"];
  if (kill) {
    ++report.restarts;
    CheckAfterKill(*kill, stored, report);
  }
  for (const std::string& t : Temporaries(folder))
    report.faults.push_back("start before trial " + std::to_string(trial) + ": " + t + " is left in the data folder");
  for (const std::string& e : bot.ErrorLines())
    report.faults.push_back("start before trial " + std::to_string(trial) + ": the game logged " + e);
  return stored;
}

}  // namespace

KillReport RunKillTrials(const KillOptions& o) {
  KillReport report;
  const auto t0 = Clock::now();
  std::unique_ptr<testsupport::TempDir> folder;
  std::optional<Kill> last;
  const int perFolder = std::max(1, o.perFolder);
  for (int t = 0; t <= o.trials; ++t) {
    const bool fresh = t % perFolder == 0;
    if ((fresh || t == o.trials) && folder && last) {
      // The folder's last kill: one more start checks it, and the game quits cleanly.
      PlayBot bot(Options(folder->str(), o.seed * 7919 + static_cast<uint64_t>(t)));
      const Json stored = Restart(bot, folder->path, &*last, t, report);
      if (bot.Boot()) CheckTheGameShowsIt(bot, stored, t, report);
      for (const std::string& e : bot.ErrorLines()) report.faults.push_back("last start: the game logged " + e);
      for (const std::string& p : bot.problems()) report.faults.push_back("last start: bot: " + p);
      const int status = bot.Close();
      if (status != 0) report.faults.push_back("last start: the game ended with status " + std::to_string(status));
      last.reset();
    }
    if (t == o.trials) break;
    if (fresh) {
      folder = std::make_unique<testsupport::TempDir>();
      ++report.folders;
    }
    std::mt19937_64 rng(o.seed * 1000003 + static_cast<uint64_t>(t));
    // What the kill aims at: the first trial of a player at the tutorial, then at random.
    Target target = Target::Tutorial;
    if (!fresh) {
      static const Target kTargets[] = {Target::Coins,   Target::Coins,      Target::Stamina,    Target::Unlock,
                                        Target::Unlock,  Target::SkinBought, Target::SkinBought, Target::SkinChosen,
                                        Target::Setting, Target::Setting,    Target::Boot,       Target::Anywhere,
                                        Target::Anywhere};
      target = kTargets[Pick(rng, static_cast<int>(std::size(kTargets)))];
    }
    ++report.targets[TargetName(target)];

    PlayBot bot(Options(folder->str(), o.seed * 7919 + static_cast<uint64_t>(t)));
    Trial trial(t, target, rng, report);
    trial.inFlight = Pick(rng, 10) < 7;
    const auto any = [](const Json&, testsupport::DrivenGame&) { return true; };
    const auto frames = [](const Json& c, testsupport::DrivenGame&) { return RunsFrames(c); };
    Json stored = Json::object();
    try {
      if (!fresh) stored = Restart(bot, folder->path, last ? &*last : nullptr, t, report);
      if (target == Target::Boot) {
        trial.matches = any;
        trial.nth = 1 + Pick(rng, 16);
        trial.Arm(bot);
      }
      if (bot.Boot() && !fresh && target != Target::Boot) CheckTheGameShowsIt(bot, stored, t, report);
      switch (target) {
        case Target::Boot:
          break;
        case Target::Tutorial:
          trial.matches = [](const Json& c, testsupport::DrivenGame&) {
            return Verb(c) == "drag" || Verb(c) == "waitCars";
          };
          trial.nth = 1 + Pick(rng, 4);
          trial.Arm(bot);
          PlayAGame(bot, GameType::Main, rng);
          break;
        case Target::Coins:
          trial.matches = frames;
          trial.nth = 1 + Pick(rng, 120);
          trial.Arm(bot);
          PlayAGame(bot, AnyType(rng), rng);
          break;
        case Target::Stamina:
          trial.matches = [](const Json& c, testsupport::DrivenGame&) { return StartsAGame(c); };
          trial.Arm(bot);
          PlayAGame(bot, AnyType(rng), rng);
          break;
        case Target::Unlock:
          // Once the last car of a challenge level is on its way, the level's end (the board
          // hidden, then the next level unlocked and the win screen's coins) runs for a second or
          // so: the kill comes at a random frame of it.
          trial.matches = [](const Json& c, testsupport::DrivenGame& game) {
            if (!RunsFrames(c)) return false;
            const Json s = game.Send({{"cmd", "state"}})["state"];
            return s["levelType"] == "challenge" && s["isGameStage"] == true && s["remainingCars"] == 0;
          };
          trial.replace = [frames = 1 + Pick(rng, 150)](const Json&) {
            return Json{{"cmd", "step"}, {"frames", frames}};
          };
          trial.Arm(bot);
          PlayAGame(bot, GameType::Challenge, rng);
          break;
        case Target::SkinBought:
        case Target::SkinChosen:
          trial.matches = [target](const Json& c, testsupport::DrivenGame&) {
            const std::string w = Clicked(c);
            return target == Target::SkinBought ? w == "RandomUnlockButton_N" : ChoosesASkin(c) && w[0] == 'S';
          };
          trial.Arm(bot);
          Shop(bot, trial, rng, true);
          break;
        case Target::Setting:
          trial.matches = [](const Json& c, testsupport::DrivenGame&) { return !SwitchFlipped(c).empty(); };
          trial.nth = 1 + Pick(rng, 2);
          trial.Arm(bot);
          FlipSwitches(bot, rng);
          break;
        case Target::Anywhere:
          trial.matches = any;
          trial.nth = 1 + Pick(rng, 250);
          trial.Arm(bot);
          for (int i = 0; i < 6; ++i) {
            switch (Pick(rng, 5)) {
              case 0:
                Shop(bot, trial, rng, Pick(rng, 2) == 0);
                break;
              case 1:
                FlipSwitches(bot, rng);
                break;
              case 2:
                StaminaVideo(bot);
                break;
              default:
                PlayAGame(bot, AnyType(rng), rng);
                break;
            }
          }
          break;
      }
      // The chosen command never came (a start that went another way): kill between commands.
      if (!trial.killed()) {
        trial.Arm(bot);
        trial.KillNow(bot);
      }
    } catch (const GameStopped&) {
    }
    for (const std::string& p : bot.problems())
      report.faults.push_back("trial " + std::to_string(t) + " (" + TargetName(target) + "): bot: " + p);
    if (!Temporaries(folder->path).empty()) ++report.midWrite;
    if (trial.killed()) {
      ++report.trials;
      last = trial.kill();
    }
    if (o.verbose)
      std::printf("trial %d: %s, killed %s %s\n", t, TargetName(target), trial.kill().inFlight ? "during" : "after",
                  trial.kill().command.dump().substr(0, 100).c_str());
  }
  report.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return report;
}

void PrintKillReport(const KillReport& r, std::FILE* out) {
  std::fprintf(out, "kill trials: %d kills in %d data folders, %d restarts checked, %.1f s\n", r.trials, r.folders,
               r.restarts, r.seconds);
  std::fprintf(out, "  killed during a command: %d (inside a preference write: %d); between commands: %d\n", r.inFlight,
               r.midWrite, r.betweenCommands);
  std::fprintf(out, "  aimed at:");
  for (const auto& [name, n] : r.targets) std::fprintf(out, " %s %d,", name.c_str(), n);
  std::fprintf(out, "\n  stored values checked after restarts:");
  for (const auto& [name, n] : r.checked) std::fprintf(out, " %s %d,", name.c_str(), n);
  std::fprintf(out, "\n  kills during a command that kept some of its changes:");
  for (const auto& [name, n] : r.keptChanges) std::fprintf(out, " %s %d,", name.c_str(), n);
  std::fprintf(out, "\n");
  for (const std::string& f : r.faults) std::fprintf(out, "FAULT %s\n", f.c_str());
  std::fprintf(out, "%s\n", r.faults.empty() ? "nothing lost, no crash, every restart clean" : "FAULTS FOUND");
}

}  // namespace e2e
