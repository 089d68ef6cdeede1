#pragma once
// The sound generator's synthesiser: instruments (oscillators, FM, envelopes, glides, filters)
// play notes into a stereo mix with a reverb send; clips and music loops are rendered from the
// recipes in content/sounds/recipes.json.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace soundgen {

using Json = nlohmann::json;

/// How one voice sounds. Every field has a quiet, click-free default.
struct Instrument {
  std::string wave = "sine";                   // sine, triangle, square, saw, noise, fm
  std::vector<float> harmonics;                // sine: amplitudes of partials 1, 2, 3, ... (empty = a pure sine)
  float ratio = 1, index = 0, indexDecay = 0;  // fm: modulator frequency ratio, depth, depth decay per second
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;  // seconds, sustain level
  float glide = 1;                          // pitch factor reached at the end of the glide (1 = none)
  float glideTime = 0;                      // seconds of the glide (0 = the note's length)
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  float lowpass = 0, lowpassEnd = 0;        // Hz at the start and the end of the note (0 = open)
  float highpass = 0;                       // Hz (0 = none)
  float detune = 0;                         // cents of a second, detuned oscillator (0 = none)
  float gain = 1;
};

/// Reads an instrument; unknown waves and negative times are errors.
bool ParseInstrument(const Json& j, Instrument& out, std::string& error);

/// A note: start and length in seconds, frequency in Hz, loudness 0..1, stereo position -1..1.
struct Note {
  double start = 0, duration = 0.1, frequency = 440;
  float velocity = 1, pan = 0, send = 0;
};

/// "A4" = 440 Hz, "C#5", "Bb3"; a number is taken as Hz. False for anything else.
bool ParsePitch(const Json& j, double& hz);
/// Equal-tempered frequency of a MIDI note number (69 = A4).
double MidiToHz(double midi);

/// A deterministic random source (the same numbers on every platform).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next();
  /// Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform integer in [0, n).
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }

 private:
  uint64_t state_;
};

/// A stereo float mix with a reverb send.
class Mix {
 public:
  Mix(int sampleRate, size_t frames);
  /// Adds one note played by an instrument.
  void Play(const Instrument& instrument, const Note& note, uint64_t noiseSeed = 1);
  /// Runs the send through the reverb and adds it to the dry signal at this level.
  void ApplyReverb(float wet);
  int sampleRate() const { return rate_; }
  size_t frames() const { return left.size(); }
  std::vector<float> left, right, sendLeft, sendRight;

 private:
  int rate_;
};

/// Renders a sound clip recipe: mono, trimmed after its last sound, faded in and out over a few
/// milliseconds, normalised to its "peak" (default 0.8).
bool RenderSound(const Json& recipe, const Json& instruments, int sampleRate, engine::AudioClip& out,
                 std::string& error);
/// Renders a music recipe: a stereo loop of whole bars that joins its end to its start without a
/// seam (it is cut from the second pass of two, so tails and reverb of the end sound at the
/// start), normalised to its "peak" (default 0.7).
bool RenderMusic(const Json& recipe, const Json& instruments, int sampleRate, engine::AudioClip& out,
                 std::string& error);
/// The instrument a recipe names: a name from the recipes' "instruments" table, or an object
/// with its own fields, optionally over a named "base".
bool ResolveInstrument(const Json& spec, const Json& instruments, Instrument& out, std::string& error);
/// Renders every clip of a recipes file, in its order.
bool RenderAll(const Json& recipes, std::vector<engine::AudioClip>& out, std::string& error);

/// Scales float samples to 16 bits with the largest at `peak` of full scale.
std::vector<int16_t> Normalise(const std::vector<float>& samples, float peak);

}  // namespace soundgen
