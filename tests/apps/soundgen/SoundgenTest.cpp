// The sound generator: pitches, instruments and recipes, and the clips the build ships.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "apps/soundgen/Synth.h"
#include "tests/support/TestSupport.h"

namespace {

using soundgen::Json;

// The tests take instruments and music parts from the shipped recipes, so a change to that file
// can affect them.
Json Recipes() {
  std::ifstream in(testsupport::GameContent() + "/sounds/recipes.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Frequency of a mono clip from its rising zero crossings where it is loud (the first to the last).
double Frequency(const engine::AudioClip& c) {
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = 1; i < c.samples.size(); ++i) {
    // A rise of more than 100 between neighbouring samples is needed, which leaves out the quiet
    // start and tail of a note, where a crossing is poorly defined. A 440 Hz sine at half scale
    // rises by about 1000 per sample at 44100 Hz.
    if (c.samples[i - 1] < 0 && c.samples[i] >= 0 && c.samples[i] - c.samples[i - 1] > 100) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  }
  // The first and last of n crossings are n - 1 periods apart. With 221 crossings over 22050
  // samples at 44100 Hz the result is 220 * 44100 / 22050 = 440. Fewer than two crossings give 0,
  // which also avoids dividing by zero.
  return crossings > 1 ? static_cast<double>(crossings - 1) * c.sampleRate / static_cast<double>(last - first) : 0;
}

TEST(SoundgenPitch, NoteNamesAndHertz) {
  // Names count in equal semitones from A4 = 440: C#5 is four above, 440 * 2^(4/12) = 554.365.
  // Letters may be lower case, and the minus in "c-1" belongs to the octave. A plain number is
  // taken as hertz and must not be negative. A missing octave or trailing text is refused.
  struct Case {
    Json pitch;
    bool ok;
    double hz;
  } cases[] = {
      {"A4", true, 440},    {"C4", true, 261.626}, {"C#5", true, 554.365}, {"Bb3", true, 233.082},
      {"c-1", true, 8.176}, {330.5, true, 330.5},  {"H2", false, 0},       {"C", false, 0},
      {"", false, 0},       {"A4x", false, 0},     {-5, false, 0},         {Json::array(), false, 0},
  };
  for (const Case& c : cases) {
    double hz = 0;
    EXPECT_EQ(soundgen::ParsePitch(c.pitch, hz), c.ok) << c.pitch.dump();
    // The frequency is compared for accepted pitches only; the test asks nothing of hz after a
    // refusal.
    if (c.ok) {
      EXPECT_NEAR(hz, c.hz, 0.01) << c.pitch.dump();
    }
  }
}

TEST(SoundgenRecipes, BadRecipesNameTheirFault) {
  // The one named instrument here, so "nope" cannot be found. A recipe may also give an instrument
  // inline and build on a named one through "base": the attack row takes its wave from "beep" and
  // fails on its attack of 0.
  Json instruments = {{"beep", {{"wave", "sine"}}}};
  struct Case {
    Json recipe;
    const char* error;
  } cases[] = {
      {Json{{"name", "x"}}, "needs layers"},
      {Json{{"layers", {{{"instrument", "nope"}, {"notes", {{0, "A4", 0.1}}}}}}}, "no instrument \"nope\""},
      {Json{{"layers", {{{"instrument", {{"wave", "violin"}}}, {"notes", {{0, "A4", 0.1}}}}}}}, "unknown wave"},
      {Json{{"layers", {{{"instrument", {{"base", "beep"}, {"attack", 0}}}, {"notes", {{0, "A4", 0.1}}}}}}},
       "attack >= 0.002"},
      {Json{{"layers", {{{"instrument", "beep"}, {"notes", {{0, "Q4", 0.1}}}}}}}, "a note is"},
      {Json{{"layers", {{{"instrument", "beep"}, {"notes", {{0, "A4", -1}}}}}}}, "lasts"},
  };
  for (const Case& c : cases) {
    engine::AudioClip clip;
    std::string error;
    EXPECT_FALSE(soundgen::RenderSound(c.recipe, instruments, 44100, clip, error)) << c.recipe.dump();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe.dump() << " -> " << error;
  }
  std::vector<engine::AudioClip> clips;
  std::string error;
  // Clip names become file names, as the loader for the shipped clips shows, so a name with a path
  // in it must be refused.
  EXPECT_FALSE(soundgen::RenderAll(Json{{"clips", {{{"name", "../evil"}}}}}, clips, error));
  EXPECT_NE(error.find("plain name"), std::string::npos) << error;
  EXPECT_FALSE(soundgen::RenderAll(Json{{"clips", {{{"name", "m"}, {"kind", "music"}, {"key", "H"}}}}}, clips, error));
  // The message starts with the clip's name, which tells the reader which entry of a long recipe
  // file is wrong.
  EXPECT_NE(error.find("m: key"), std::string::npos) << error;
}

TEST(SoundgenRecipes, ANoteSoundsAtItsPitchWithGlideAndIsNormalised) {
  // A sustain of 1 holds the tone at full level between attack and release, which gives Frequency
  // a long loud stretch to measure.
  Json instruments = {{"tone", {{"wave", "sine"}, {"attack", 0.01}, {"sustain", 1}, {"release", 0.05}}}};
  struct Case {
    Json note;
    Json instrument;
    double hz;
  } cases[] = {
      {{0, "A4", 0.5}, "tone", 440},
      {{0, "A5", 0.5}, "tone", 880},
      {{0.2, 300, 0.5}, {{"base", "tone"}, {"wave", "triangle"}}, 300},
      // A glide over its first 10 ms ends an octave up: nearly all of the note is at the new pitch.
      {{0, 220, 0.5}, {{"base", "tone"}, {"glide", 2}, {"glideTime", 0.01}}, 440},
  };
  for (const Case& c : cases) {
    Json recipe = {{"name", "t"}, {"peak", 0.5}, {"layers", {{{"instrument", c.instrument}, {"notes", {c.note}}}}}};
    engine::AudioClip clip;
    std::string error;
    ASSERT_TRUE(soundgen::RenderSound(recipe, instruments, 44100, clip, error)) << error;
    // One percent of 440 is 4.4 Hz, well inside the distance to the next semitone (about 6
    // percent), yet wide enough for the slower first periods of the glide.
    EXPECT_NEAR(Frequency(clip), c.hz, c.hz * 0.01) << c.note.dump();
    EXPECT_NEAR(clip.Peak(), 0.5, 0.001);
    // The first and last samples must be exactly 0, so that the clip neither starts nor ends with
    // a jump.
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
  }
}

TEST(SoundgenRecipes, MusicIsAWholeNumberOfBarsAndTheSameEveryTime) {
  Json recipes = Recipes();
  // The parts come from the last clip in the shipped recipes, so that entry has to stay a music
  // clip with parts.
  Json m = {{"name", "m"},
            {"kind", "music"},
            {"tempo", 120},
            {"bars", 2},
            {"key", "G"},
            {"seed", 3},
            {"progression", {"I", "IV"}},
            {"parts", recipes["clips"].back()["parts"]}};
  engine::AudioClip a, b;
  std::string error;
  ASSERT_TRUE(soundgen::RenderMusic(m, recipes["instruments"], 22050, a, error)) << error;
  ASSERT_TRUE(soundgen::RenderMusic(m, recipes["instruments"], 22050, b, error)) << error;
  EXPECT_EQ(a.channels, 2);
  // At tempo 120 a beat lasts 0.5 s: 2 bars * 4 beats * 0.5 s * 22050 = 88200 frames. There is no
  // tail beyond the last bar, which would delay the loop.
  EXPECT_EQ(a.frames(), static_cast<size_t>(2 * 4 * 0.5 * 22050));
  EXPECT_EQ(a.samples, b.samples);
}

// The clips the build wrote: one per field of the game's sound record, and the music loops.
class ShippedClips : public ::testing::Test {
 protected:
  // Uses EXPECT because gtest's ASSERT macros work only in functions that return void. After a
  // failed load the caller still gets a clip and has to cope with it.
  static engine::AudioClip Load(const std::string& name) {
    engine::AudioClip clip;
    std::string error;
    EXPECT_TRUE(engine::LoadAudioFile(std::string(PARKING_SOUNDS_DIR) + "/" + name + ".wav", clip, error))
        << name << ": " << error;
    return clip;
  }
  // Counts samples at either end of the 16-bit range; -32768 is included by the second comparison.
  static int FullScaleSamples(const engine::AudioClip& c) {
    int n = 0;
    for (int16_t s : c.samples) n += s >= 32767 || s <= -32767;
    return n;
  }
};

TEST_F(ShippedClips, EverySoundIsThereSoftAtBothEndsAndNeverClips) {
  const char* sounds[] = {"buttonSound",
                          "finishAudioClip",
                          "obstacleHitAudioClip",
                          "drivingAwayAudioClip",
                          "finalCoinCollectClip",
                          "bounceSpawnAudioClip",
                          "bounceHideAudioClip",
                          "hornShort",
                          "hornLong",
                          "win",
                          "lose",
                          "dif",
                          "StrikeFly",
                          "BlockClick",
                          "boatShort",
                          "boatLong",
                          "boatDrivingAway"};
  for (const char* name : sounds) {
    engine::AudioClip c = Load(name);
    // Has to stop the test, since front() and back() below are undefined on an empty clip.
    ASSERT_FALSE(c.samples.empty()) << name;
    EXPECT_EQ(c.channels, 1) << name;
    EXPECT_GT(c.Peak(), 0.3f) << name << ": too quiet";
    EXPECT_LT(c.Peak(), 0.9f) << name << ": no headroom";
    EXPECT_EQ(FullScaleSamples(c), 0) << name;
    EXPECT_LT(std::abs(c.samples.front()), 100) << name << ": starts with a click";
    EXPECT_LT(std::abs(c.samples.back()), 100) << name << ": ends with a click";
    EXPECT_GT(c.length(), 0.03f) << name;
    EXPECT_LT(c.length(), 3.0f) << name;
  }
}

TEST_F(ShippedClips, MusicLoopsRunTwentyToFortySecondsAndJoinWithoutASeam) {
  int tracks = 0;
  // Kept in a named variable because the loop refers to a part of it; looping over
  // Recipes()["clips"] directly could leave that reference dangling.
  const Json recipes = Recipes();
  for (const Json& c : recipes["clips"]) {
    // A clip without a kind reads as "" and is skipped like any other that is not music.
    if (c.value("kind", "") != "music") continue;
    ++tracks;
    std::string name = c["name"];
    engine::AudioClip m = Load(name);
    EXPECT_EQ(m.channels, 2) << name;
    EXPECT_GE(m.length(), 20.0f) << name;
    EXPECT_LE(m.length(), 40.0f) << name;
    EXPECT_GT(m.Peak(), 0.3f) << name;
    EXPECT_LT(m.Peak(), 0.9f) << name;
    EXPECT_EQ(FullScaleSamples(m), 0) << name;
    // The step from the last frame back to the first is no bigger than the steps inside the loop.
    double typical = 0;
    // Samples alternate left and right, so a distance of 2 compares the same channel. This
    // averages the left channel's steps, and the result serves as the scale for both channels.
    for (size_t i = 2; i < m.samples.size(); i += 2) typical += std::abs(m.samples[i] - m.samples[i - 2]);
    typical /= static_cast<double>(m.frames());
    for (int ch = 0; ch < 2; ++ch) {
      int wrap =
          std::abs(m.samples[m.samples.size() - 2 + static_cast<size_t>(ch)] - m.samples[static_cast<size_t>(ch)]);
      // With a typical step of 300 the join may jump by less than 4 * 300 + 50 = 1250. The
      // constant 50 leaves some room in very smooth loops, where the average step is close to 0.
      EXPECT_LT(wrap, 4 * typical + 50) << name << " channel " << ch;
    }
  }
  EXPECT_EQ(tracks, 2);
}

}  // namespace
