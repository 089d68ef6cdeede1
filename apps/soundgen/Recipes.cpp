// Clips and music loops from their recipes.

#include <algorithm>
#include <cmath>

#include "apps/soundgen/Synth.h"

namespace soundgen {
namespace {

// Semitones above the tonic for the seven scale degrees.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// MIDI note of a scale degree (0 = the tonic; may be negative or above 6).
int DegreeToMidi(int tonic, int degree) {
  // Rounds down for negative degrees too, which keeps step in 0 to 6. Degree -1 gives octave -1
  // and step 6, so the note is tonic - 12 + 11, one semitone below the tonic.
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int step = degree - octave * 7;
  return tonic + 12 * octave + kMajor[step];
}

// The index in the table is the pitch class, so "Bb" gives 10. The match is exact and each pitch
// class has one spelling: "Db" fails where "C#" works.
bool ParseKey(const std::string& key, int& tonicPitchClass) {
  static const char* names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  for (int i = 0; i < 12; ++i)
    if (key == names[i]) {
      tonicPitchClass = i;
      return true;
    }
  return false;
}

// Scale degree of a chord numeral (I = 0 ... vii = 6).
bool ParseNumeral(const std::string& n, int& degree) {
  static const char* numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
  std::string upper;
  // Case is dropped, so "vi" and "VI" are the same chord. Whether it sounds major or minor follows
  // from the scale notes stacked on its degree.
  for (char c : n) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < 7; ++i)
    if (upper == numerals[i]) {
      degree = i;
      return true;
    }
  return false;
}

// One line of the music, as read by ReadPart. RenderMusic skips it while present is false.
struct Part {
  Instrument instrument;
  float gain = 1, pan = 0, send = 0;
  int octave = 4;
  std::string pattern, fill;
  double pitch = 0;  // drums: Hz
  bool present = false;
};

// A part that the recipe leaves out is no error: the call succeeds and out.present stays false.
bool ReadPart(const Json& parts, const char* name, const Json& instruments, Part& out, std::string& error) {
  if (!parts.contains(name)) return true;
  const Json& p = parts[name];
  if (!p.is_object() || !p.contains("instrument")) {
    error = std::string("part ") + name + ": an object with an instrument";
    return false;
  }
  if (!ResolveInstrument(p["instrument"], instruments, out.instrument, error)) {
    error = std::string("part ") + name + ": " + error;
    return false;
  }
  out.gain = p.value("gain", 1.0f);
  out.pan = p.value("pan", 0.0f);
  out.send = p.value("send", 0.0f);
  out.octave = p.value("octave", 4);
  out.pattern = p.value("pattern", std::string());
  // Without a fill of its own, a part repeats its normal pattern in the last bar, so the pattern
  // must be read first.
  out.fill = p.value("fill", out.pattern);
  if (p.contains("pitch") && !ParsePitch(p["pitch"], out.pitch)) {
    error = std::string("part ") + name + ": pitch is a note name or Hz";
    return false;
  }
  out.present = true;
  return true;
}

// One note of a rhythm. In the tables below at + length never exceeds 8, so no melody note is
// written past its bar.
struct Step {
  int at, length;  // in eighth notes of a bar
};

// Rhythms of one bar of melody, in eighths; the last ones close a phrase.
const std::vector<std::vector<Step>> kRhythms = {
    {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}},
    {{1, 1}, {2, 2}, {4, 3}, {7, 1}},
};
// Each of these finishes on a note of at least four eighths, which gives the phrase a resting
// point.
const std::vector<std::vector<Step>> kEndings = {{{0, 2}, {2, 6}}, {{0, 3}, {3, 1}, {4, 4}}, {{0, 6}}};

// A melody phrase of four bars: rhythms and scale-degree moves, fitted to chords later.
struct Phrase {
  std::vector<std::vector<Step>> rhythm;  // per bar
  std::vector<std::vector<int>> moves;    // per bar, per note
};

// Bars 0 to 2 draw from kRhythms and bar 3 from kEndings. Each bar gets one move per note, and
// RenderMusic indexes both lists with the same i, so their sizes must match. Changing the number
// or order of draws changes every later result of the same rng.
Phrase MakePhrase(Rng& rng) {
  Phrase p;
  // Four of the nine entries are single steps, which favours stepwise motion over leaps.
  // RenderMusic's range correction relies on no move being larger than 3.
  static const int moves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
  for (int bar = 0; bar < 4; ++bar) {
    const auto& r = bar == 3 ? kEndings[static_cast<size_t>(rng.Below(static_cast<int>(kEndings.size())))]
                             : kRhythms[static_cast<size_t>(rng.Below(static_cast<int>(kRhythms.size())))];
    p.rhythm.push_back(r);
    std::vector<int> m;
    for (size_t i = 0; i < r.size(); ++i) m.push_back(moves[rng.Below(9)]);
    p.moves.push_back(m);
  }
  // Bar 3 answers bar 1: the same rhythm makes the phrase easy to follow.
  p.rhythm[2] = p.rhythm[0];
  // The moves must be copied along with the rhythm, since the two bars may have had different note
  // counts.
  p.moves[2] = p.moves[0];
  return p;
}

// The chord-tone degree nearest to `degree` (chord root `root`: root, third, fifth).
int NearestChordTone(int degree, int root) {
  // Candidates are tried from low to high and only a strictly nearer one replaces the best, so a
  // tie goes to the lower tone: degree 1 over root 0 lies between 0 and 2 and becomes 0.
  int best = degree, bestDistance = 100;
  for (int octave = -2; octave <= 3; ++octave)
    for (int t : {0, 2, 4}) {
      int d = root + t + 7 * octave;
      if (std::abs(d - degree) < bestDistance) {
        bestDistance = std::abs(d - degree);
        best = d;
      }
    }
  return best;
}

}  // namespace

// Accepts a name from the instruments table, or an inline object that may start from a named base.
// The merged settings go to ParseInstrument. Only one level is resolved here: a "base" inside a
// table entry is not looked up.
bool ResolveInstrument(const Json& spec, const Json& instruments, Instrument& out, std::string& error) {
  Json merged;
  if (spec.is_string()) {
    std::string name = spec.get<std::string>();
    if (!instruments.is_object() || !instruments.contains(name)) {
      error = "no instrument \"" + name + "\"";
      return false;
    }
    merged = instruments[name];
  } else if (spec.is_object()) {
    if (spec.contains("base")) {
      const Json& base = spec["base"];
      if (!base.is_string() || !instruments.is_object() || !instruments.contains(base.get<std::string>())) {
        error = "base names an instrument: " + base.dump();
        return false;
      }
      // This is a copy, so the overrides below leave the shared table as it was.
      merged = instruments[base.get<std::string>()];
    } else {
      merged = Json::object();
    }
    // Overrides replace whole top-level values. A nested object in spec displaces the base's
    // nested object instead of merging with it.
    for (auto it = spec.begin(); it != spec.end(); ++it)
      if (it.key() != "base") merged[it.key()] = it.value();
  } else {
    error = "an instrument is a name or an object";
    return false;
  }
  return ParseInstrument(merged, out, error);
}

// Works in two stages: all layers are checked and collected as voices first, because the mix
// buffer can only be sized once the latest note end is known. The voices are then mixed, trimmed,
// faded and scaled into a mono clip.
bool RenderSound(const Json& recipe, const Json& instruments, int sampleRate, engine::AudioClip& out,
                 std::string& error) {
  const Json layers = recipe.value("layers", Json::array());
  if (!layers.is_array() || layers.empty()) {
    error = "a sound needs layers";
    return false;
  }
  struct Voice {
    Instrument instrument;
    Note note;
    uint64_t seed;
  };
  std::vector<Voice> voices;
  double end = 0;
  uint64_t seed = recipe.value("seed", 1u);
  for (const Json& layer : layers) {
    Instrument in;
    if (!layer.is_object()) {
      error = "a layer is an object with an instrument and notes";
      return false;
    }
    // A layer without an instrument passes null, which ResolveInstrument refuses with its own
    // message.
    if (!ResolveInstrument(layer.value("instrument", Json()), instruments, in, error)) return false;
    for (const Json& n : layer.value("notes", Json::array())) {
      Note note;
      if (!n.is_array() || n.size() < 3 || !n[0].is_number() || !n[2].is_number() ||
          !ParsePitch(n[1], note.frequency)) {
        error = "a note is [start, pitch, length, loudness?, pan?]: " + n.dump();
        return false;
      }
      note.start = n[0].get<double>();
      note.duration = n[2].get<double>();
      if (n.size() > 3 && n[3].is_number()) note.velocity = n[3].get<float>();
      if (n.size() > 4 && n[4].is_number()) note.pan = n[4].get<float>();
      note.send = layer.value("send", 0.0f);
      if (note.start < 0 || note.duration <= 0) {
        error = "a note starts at 0 or later and lasts: " + n.dump();
        return false;
      }
      // The release sounds after the note's length, so it counts towards the end.
      end = std::max(end, note.start + note.duration + in.release);
      // Seeds count up from the recipe's seed in note order. Inserting a note therefore shifts the
      // seeds of those after it.
      voices.push_back(Voice{in, note, seed++});
    }
  }
  float reverb = recipe.value("reverb", 0.0f);
  // Seconds kept after the last release, longer when a reverb has to ring out.
  double tail = reverb > 0 ? 0.6 : 0.02;
  Mix mix(sampleRate, static_cast<size_t>((end + tail) * sampleRate) + 1);
  for (const Voice& v : voices) mix.Play(v.instrument, v.note, v.seed);
  mix.ApplyReverb(reverb);

  // The clip is mono and takes the left channel. Being a reference, s edits the mix buffer in
  // place.
  std::vector<float>& s = mix.left;
  // Trim the silence after the last sound, then fade both ends over a few milliseconds.
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  if (peak <= 0) {
    error = "the sound is silent";
    return false;
  }
  // Ends up one past the last sample that reaches a ten-thousandth of the peak, which is 80 dB
  // below it.
  size_t last = s.size();
  while (last > 0 && std::abs(s[last - 1]) < peak * 1e-4f) --last;
  s.resize(std::min(s.size(), last + static_cast<size_t>(0.005 * sampleRate)));
  // Limiting each fade to a quarter of the clip keeps the two from overlapping. At 44100 Hz a
  // 400-sample clip fades in over 88 samples and out over 100.
  size_t fadeIn = std::min(s.size() / 4, static_cast<size_t>(0.002 * sampleRate));
  size_t fadeOut = std::min(s.size() / 4, static_cast<size_t>(0.010 * sampleRate));
  for (size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  for (size_t i = 0; i < fadeOut; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);

  out.name = recipe.value("name", "");
  out.sampleRate = sampleRate;
  out.channels = 1;
  out.samples = Normalise(s, recipe.value("peak", 0.8f));
  return true;
}

// Reads and checks the whole recipe before making any sound, then writes the loop twice in a row
// into one mix. The kept second pass opens with the first pass's last notes still ringing, just as
// it will when the clip repeats.
bool RenderMusic(const Json& recipe, const Json& instruments, int sampleRate, engine::AudioClip& out,
                 std::string& error) {
  double tempo = recipe.value("tempo", 110.0);
  int bars = recipe.value("bars", 16);
  int tonicClass = 0;
  if (!(tempo >= 40 && tempo <= 240) || bars < 1 || bars > 256) {
    error = "tempo 40-240 and 1-256 bars";
    return false;
  }
  if (!ParseKey(recipe.value("key", "C"), tonicClass)) {
    error = "key is a major key such as C, F or Bb";
    return false;
  }
  std::vector<int> chords;
  for (const Json& c : recipe.value("progression", Json::array({"I"}))) {
    int degree = 0;
    if (!c.is_string() || !ParseNumeral(c.get<std::string>(), degree)) {
      error = "progression: chord numerals such as I, IV, V, vi";
      return false;
    }
    chords.push_back(degree);
  }
  if (chords.empty()) {
    error = "progression: at least one chord";
    return false;
  }
  const Json parts = recipe.value("parts", Json::object());
  Part pad, bass, lead, arp, kick, snare, hat;
  const std::pair<const char*, Part*> named[] = {{"pad", &pad},   {"bass", &bass},   {"lead", &lead}, {"arp", &arp},
                                                 {"kick", &kick}, {"snare", &snare}, {"hat", &hat}};
  for (auto [name, part] : named)
    if (!ReadPart(parts, name, instruments, *part, error)) return false;

  // A bar has four beats. At tempo 120 a beat is 0.5 s and a bar 2 s, so 16 bars last 32 s, or
  // 1411200 frames at 44100 Hz.
  const double beat = 60.0 / tempo, eighth = beat / 2, sixteenth = beat / 4, barLength = beat * 4;
  const size_t loopFrames = static_cast<size_t>(std::lround(bars * barLength * sampleRate));
  // Recomputed from the rounded frame count so that the second pass starts on the frame where the
  // copy at the end begins.
  const double loopSeconds = static_cast<double>(loopFrames) / sampleRate;
  // Shared by the phrases and the drum loudness, in that order. A new section letter therefore
  // changes the drum hits as well.
  Rng rng(recipe.value("seed", 1u));
  uint64_t noiseSeed = 7;

  // The melody: a phrase per letter of "sections" (A, B, ...), repeated as the letters repeat.
  std::string sections = recipe.value("sections", std::string("AABA"));
  std::map<char, Phrase> phrases;
  for (char c : sections)
    if (!phrases.count(c)) phrases[c] = MakePhrase(rng);

  // Two passes of the loop; the second is kept (see RenderMusic in Synth.h).
  Mix mix(sampleRate, 2 * loopFrames + static_cast<size_t>(sampleRate));
  // Sends one note to the mix. A midiOrZero of 0 means that hz gives the frequency, as the drums
  // do. Every call uses up a noise seed, so adding a part shifts the seeds of later notes.
  auto play = [&](const Part& p, double start, double length, int midiOrZero, double hz, float velocity, float pan) {
    Note n;
    n.start = start;
    n.duration = length;
    n.frequency = midiOrZero ? MidiToHz(midiOrZero) : hz;
    n.velocity = velocity * p.gain;
    n.pan = std::clamp(p.pan + pan, -1.0f, 1.0f);
    n.send = p.send;
    mix.Play(p.instrument, n, noiseSeed++);
  };
  const int tonic = 12 * (4 + 1) + tonicClass - 12;  // MIDI of the tonic in octave 3 (C3 = 48)
  for (int pass = 0; pass < 2; ++pass) {
    const double offset = pass * loopSeconds;
    int melodyDegree = 4;
    for (int bar = 0; bar < bars; ++bar) {
      const double t0 = offset + bar * barLength;
      // One chord per bar, starting over when the progression runs out.
      const int root = chords[static_cast<size_t>(bar) % chords.size()];
      const bool lastBar = bar == bars - 1;
      auto chordMidi = [&](int octave, int tone) {  // tone 0 root, 1 third, 2 fifth, 3 octave
        static const int steps[] = {0, 2, 4, 7};
        // Steps are scale degrees, so the chord stays in the key. In C at octave 3, vi (root 5)
        // gives degrees 5, 7 and 9, which are MIDI 57, 60 and 64: A minor.
        return DegreeToMidi(tonic + 12 * (octave - 3), root + steps[tone]);
      };
      if (pad.present) {
        for (int tone = 0; tone < 3; ++tone) {
          int m = chordMidi(pad.octave, tone);
          if (root >= 4) m -= 12;  // keep the chords close together (smooth voice leading)
          play(pad, t0, barLength * 0.98, m, 0, 0.8f, (tone - 1) * 0.35f);
        }
      }
      if (bass.present && !bass.pattern.empty()) {
        const std::string& pat = bass.pattern;
        // One character per eighth, with short patterns repeating. The digits 1, 3, 5 and 8 pick a
        // chord tone, and other characters start no note.
        for (size_t i = 0; i < 8; ++i) {
          char c = pat[i % pat.size()];
          int tone = c == '1' ? 0 : c == '3' ? 1 : c == '5' ? 2 : c == '8' ? 3 : -1;
          if (tone < 0) continue;
          // Each '.' after a note holds it for another eighth, up to the bar line. "1..5" plays
          // the root for three eighths and the fifth for one, twice per bar.
          size_t next = i + 1;
          while (next < 8 && pat[next % pat.size()] == '.') ++next;
          play(bass, t0 + i * eighth, (next - i) * eighth * 0.85, chordMidi(bass.octave, tone), 0, 0.9f, 0);
        }
      }
      if (arp.present && !arp.pattern.empty()) {
        for (size_t i = 0; i < 16; ++i) {
          char c = arp.pattern[i % arp.pattern.size()];
          // Same digits as the bass, but per sixteenth, and here '.' is simply a rest.
          int tone = c == '1' ? 0 : c == '3' ? 1 : c == '5' ? 2 : c == '8' ? 3 : -1;
          if (tone < 0) continue;
          float accent = i % 4 == 0 ? 1.0f : 0.7f;
          play(arp, t0 + i * sixteenth, sixteenth * 0.9, chordMidi(arp.octave, tone), 0, accent,
               (i % 2 ? 0.25f : -0.25f));
        }
      }
      if (lead.present) {
        // Each letter covers four bars: with "AABA", bars 8 to 11 play B, and bar 16 starts again
        // at the first A.
        const Phrase& ph = phrases[sections[static_cast<size_t>(bar / 4) % sections.size()]];
        const bool phraseEnd = bar % 4 == 3;
        const auto& rhythm = ph.rhythm[static_cast<size_t>(bar % 4)];
        const auto& moves = ph.moves[static_cast<size_t>(bar % 4)];
        // Every phrase starts from its own note, so a repeated letter repeats the tune exactly.
        const char letter = sections[static_cast<size_t>(bar / 4) % sections.size()];
        // The first move is added before the first note sounds, so the tune need not open on this
        // degree.
        if (bar % 4 == 0) melodyDegree = letter == 'A' ? 4 : 6;
        for (size_t i = 0; i < rhythm.size(); ++i) {
          melodyDegree += moves[i];
          // Stay within about an octave and a half; bounce off the edges.
          if (melodyDegree > 9) melodyDegree -= 3;
          // Moves are at most 3, so a single correction is enough to stay in 0 to 9: 9 + 3 = 12
          // returns to 9, and 0 - 3 = -3 returns to 0.
          if (melodyDegree < 0) melodyDegree += 3;
          // Only this copy is fitted to the chord. The walk itself goes on unfitted, so its
          // outline does not depend on the progression.
          int degree = melodyDegree;
          // Notes on the beat, long notes and the last note of a phrase are chord tones; the
          // others pass between them.
          bool strong = rhythm[i].at % 4 == 0;
          // The test for strong picks eighths 0 and 4, the first and third beats. Notes elsewhere
          // are fitted only if they last three eighths or more, or close the phrase.
          bool held = rhythm[i].length >= 3 || (phraseEnd && i + 1 == rhythm.size());
          if (strong || held) degree = NearestChordTone(degree, root);
          float velocity = strong ? 1.0f : 0.8f;
          play(lead, t0 + rhythm[i].at * eighth, rhythm[i].length * eighth * 0.92,
               DegreeToMidi(tonic + 12 * (lead.octave - 3), degree), 0, velocity, 0);
        }
      }
      auto drums = [&](const Part& p) {
        if (!p.present) return;
        // The fill replaces the pattern in the last bar of the loop, in both passes.
        const std::string& pat = lastBar ? p.fill : p.pattern;
        if (pat.empty()) return;
        for (size_t i = 0; i < 16; ++i) {
          char c = pat[i % pat.size()];
          // 'x' is a full hit and 'o' a soft one; any other character is a rest.
          if (c != 'x' && c != 'o') continue;
          float velocity = (c == 'x' ? 1.0f : 0.55f) * static_cast<float>(0.9 + 0.1 * rng.Uniform());
          play(p, t0 + i * sixteenth, sixteenth, 0, p.pitch > 0 ? p.pitch : 100, velocity, 0);
        }
      };
      // The order matters for repeatable output, as every hit draws from the shared rng and takes
      // a noise seed.
      drums(kick);
      drums(snare);
      drums(hat);
    }
  }
  // Applied before the cut, so the reverb of the first pass also carries over into the kept one.
  mix.ApplyReverb(recipe.value("reverb", 0.25f));

  std::vector<float> interleaved(loopFrames * 2);
  for (size_t i = 0; i < loopFrames; ++i) {
    // Skips the first pass: output frame 0 is mix frame loopFrames.
    interleaved[2 * i] = mix.left[loopFrames + i];
    interleaved[2 * i + 1] = mix.right[loopFrames + i];
  }
  out.name = recipe.value("name", "");
  out.sampleRate = sampleRate;
  out.channels = 2;
  out.samples = Normalise(interleaved, recipe.value("peak", 0.7f));
  return true;
}

// Renders the clips in order and stops at the first failure, with the clip's name before the
// reason. Clips finished by then remain in out.
bool RenderAll(const Json& recipes, std::vector<engine::AudioClip>& out, std::string& error) {
  int rate = recipes.value("sampleRate", 44100);
  if (rate < 8000 || rate > 96000) {
    error = "sampleRate 8000-96000";
    return false;
  }
  const Json instruments = recipes.value("instruments", Json::object());
  const Json clips = recipes.value("clips", Json::array());
  if (!clips.is_array() || clips.empty()) {
    error = "no clips";
    return false;
  }
  for (const Json& c : clips) {
    std::string name = c.is_object() ? c.value("name", "") : "";
    // An entry that is not an object has an empty name and is refused here, before c.value below
    // would throw on it.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
      error = "every clip has a plain name: " + c.dump().substr(0, 80);
      return false;
    }
    engine::AudioClip clip;
    std::string why;
    std::string kind = c.value("kind", "sound");
    // For an unknown kind the comma expression stores the message and yields false.
    bool ok = kind == "music"   ? RenderMusic(c, instruments, rate, clip, why)
              : kind == "sound" ? RenderSound(c, instruments, rate, clip, why)
                                : (why = "kind is sound or music", false);
    if (!ok) {
      error = name + ": " + why;
      return false;
    }
    out.push_back(std::move(clip));
  }
  return true;
}

}  // namespace soundgen
