// soundgen: synthesises the game's sound clips and music loops from a recipes file.
//
//   soundgen content/sounds/recipes.json build/<dir>/sounds
//
// writes one 16-bit WAV per clip, named after the clip.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/soundgen/Synth.h"

int main(int argc, char** argv) {
  // Exit codes: 2 for wrong usage, 1 for a failure while running, 0 when every clip was written.
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen RECIPES.json OUTPUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  soundgen::Json recipes = soundgen::Json::parse(text.str(), nullptr, false);
  if (recipes.is_discarded() || !recipes.is_object()) {
    std::fprintf(stderr, "soundgen: %s is not a JSON object\n", argv[1]);
    return 1;
  }
  std::vector<engine::AudioClip> clips;
  std::string error;
  // All clips are rendered before the output folder is touched, so a faulty recipe writes no
  // files.
  if (!soundgen::RenderAll(recipes, clips, error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::error_code ec;
  // This overload does not throw, and a folder that already exists is no error.
  std::filesystem::create_directories(argv[2], ec);
  for (const engine::AudioClip& clip : clips) {
    std::string path = std::string(argv[2]) + "/" + clip.name + ".wav";
    // The first failed write ends the run; clips saved before it stay on disk.
    if (!engine::SaveWav(path, clip, error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    std::printf("%-24s %6.2f s  %s  peak %.2f\n", clip.name.c_str(), clip.length(),
                clip.channels == 2 ? "stereo" : "mono", clip.Peak());
  }
  return 0;
}
