/*
 * Renders notes into a stereo float mix from instruments described in JSON. ParseInstrument yields
 * an Instrument, and Mix::Play runs it through oscillator, envelope and filters, adding the result
 * to the dry buffers and a share of it to the send buffers. ApplyReverb folds the sends back into
 * the dry signal, so it belongs after the Play calls it is meant to cover. Nothing is limited
 * while notes pile up; Normalise scales a finished buffer to 16 bits at the end.
 */
#include "apps/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Band-limited step correction for the saw and square (polynomial BLEP).
double PolyBlep(double t, double dt) {
  // Here t is the phase in cycles, 0 to 1, and dt the phase step of one sample. Only the samples
  // within one step of the wrap are changed: a saw at phase 0 becomes -1 - (-1) = 0, the middle of
  // its jump.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(const Instrument& in, double phase, double dt, double modPhase, double fmIndex, Rng& rng) {
  const std::string& w = in.wave;
  if (w == "sine") {
    if (in.harmonics.empty()) return std::sin(kTwoPi * phase);
    // Dividing by the sum of magnitudes keeps the result within -1..1 whatever amplitudes are
    // given. A list of zeros gives silence instead of a division by zero.
    double sum = 0, norm = 0;
    for (size_t k = 0; k < in.harmonics.size(); ++k) {
      norm += std::abs(in.harmonics[k]);
      // With dt = 0.02, partial 22 (0.44 cycles per sample) is kept and partial 23 (0.46) ends the
      // loop.
      if (dt * static_cast<double>(k + 1) >= 0.45) break;  // above the Nyquist frequency: would fold back
      sum += in.harmonics[k] * std::sin(kTwoPi * phase * static_cast<double>(k + 1));
    }
    return norm > 0 ? sum / norm : 0;
  }
  if (w == "triangle") return 1 - 4 * std::abs(phase - 0.5);
  if (w == "saw") return 2 * phase - 1 - PolyBlep(phase, dt);
  if (w == "square") {
    // The square jumps up at phase 0 and down at 0.5. Shifting the phase by half a cycle brings
    // the falling edge to 0, so the same correction serves with the opposite sign.
    double v = phase < 0.5 ? 1 : -1;
    v += PolyBlep(phase, dt);
    v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    return v;
  }
  if (w == "fm") return std::sin(kTwoPi * phase + fmIndex * std::sin(kTwoPi * modPhase));
  return rng.Uniform() * 2 - 1;  // noise
}

float Num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  // A missing key and a value of the wrong type both keep the fallback without an error.
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

// The state advances by an odd constant, so it passes through all 2^64 values before repeating.
// The multiplications rely on unsigned wrap-around.
uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Use hz only when the result is true, as an out-of-range number is stored before it is refused.
// "Bb3" gives 11 - 1 = 10 semitones in octave 3, so MIDI note 12 * 4 + 10 = 58, about 233.1 Hz.
bool ParsePitch(const Json& j, double& hz) {
  if (j.is_number()) {
    hz = j.get<double>();
    return hz > 0 && hz < 20000;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s.size() < 2) return false;
  // Semitones above C, because octave numbers change at C and not at A.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = base[letter - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semitone;
    ++i;
  } else if (s[i] == 'b') {
    --semitone;
    ++i;
  }
  // The octave is required: "C#" ends here, and "C-" at the same test after the sign.
  if (i >= s.size()) return false;
  int octave = 0;
  bool negative = s[i] == '-';
  if (negative) ++i;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    octave = octave * 10 + (s[i] - '0');
  }
  if (negative) octave = -octave;
  hz = MidiToHz(12.0 * (octave + 1) + semitone);
  return true;
}

bool ParseInstrument(const Json& j, Instrument& out, std::string& error) {
  if (!j.is_object()) {
    error = "an instrument is an object";
    return false;
  }
  // Fields are read into a local that starts from the defaults, so a failed call leaves out
  // untouched.
  Instrument in;
  in.wave = j.value("wave", in.wave);
  static const char* waves[] = {"sine", "triangle", "square", "saw", "noise", "fm"};
  // Oscillator plays every name it does not know as noise, so a misspelt wave has to be caught
  // here.
  if (std::find(std::begin(waves), std::end(waves), in.wave) == std::end(waves)) {
    error = "unknown wave \"" + in.wave + "\"";
    return false;
  }
  if (j.contains("harmonics")) {
    if (!j["harmonics"].is_array()) {
      error = "harmonics is a list of numbers";
      return false;
    }
    for (const Json& h : j["harmonics"]) {
      if (!h.is_number()) {
        error = "harmonics is a list of numbers";
        return false;
      }
      in.harmonics.push_back(h.get<float>());
    }
  }
  in.ratio = Num(j, "ratio", in.ratio);
  in.index = Num(j, "index", in.index);
  in.indexDecay = Num(j, "indexDecay", in.indexDecay);
  in.attack = Num(j, "attack", in.attack);
  in.decay = Num(j, "decay", in.decay);
  in.sustain = Num(j, "sustain", in.sustain);
  in.release = Num(j, "release", in.release);
  in.glide = Num(j, "glide", in.glide);
  in.glideTime = Num(j, "glideTime", in.glideTime);
  in.vibratoRate = Num(j, "vibratoRate", in.vibratoRate);
  in.vibratoDepth = Num(j, "vibratoDepth", in.vibratoDepth);
  in.tremoloRate = Num(j, "tremoloRate", in.tremoloRate);
  in.tremoloDepth = Num(j, "tremoloDepth", in.tremoloDepth);
  in.lowpass = Num(j, "lowpass", in.lowpass);
  in.lowpassEnd = Num(j, "lowpassEnd", in.lowpassEnd);
  in.highpass = Num(j, "highpass", in.highpass);
  in.detune = Num(j, "detune", in.detune);
  in.gain = Num(j, "gain", in.gain);
  // A click-free voice needs a rise and a fall of a few milliseconds at least.
  if (in.attack < 0.002f || in.release < 0.005f || in.decay <= 0 || in.sustain < 0 || in.sustain > 1) {
    error = "attack >= 0.002 s, release >= 0.005 s, decay > 0 and sustain 0..1 are needed";
    return false;
  }
  // Play raises glide to a fractional power, which needs a positive base. Zero stays legal for
  // glideTime and the filters, where it selects the note's length or no filter.
  if (in.glide <= 0 || in.ratio <= 0 || in.glideTime < 0 || in.lowpass < 0 || in.highpass < 0 || in.gain < 0) {
    error = "glide, ratio and gain are positive; times and filters not negative";
    return false;
  }
  out = in;
  return true;
}

// The four buffers share one length and start silent. Play and ApplyReverb test only the size of
// left before they index the others, so they must not be resized separately.
Mix::Mix(int sampleRate, size_t frames)
    : left(frames), right(frames), sendLeft(frames), sendRight(frames), rate_(sampleRate) {}

void Mix::Play(const Instrument& in, const Note& n, uint64_t noiseSeed) {
  const double rate = rate_;
  // The lower limit also keeps the glide and filter sweep below from dividing by zero.
  const double duration = std::max(n.duration, 0.002);
  const size_t start = static_cast<size_t>(std::max(0.0, n.start) * rate + 0.5);
  const size_t noteFrames = static_cast<size_t>(duration * rate);
  const size_t releaseFrames = std::max<size_t>(1, static_cast<size_t>(in.release * rate));
  const size_t attackFrames = std::max<size_t>(1, static_cast<size_t>(in.attack * rate));
  const size_t total = noteFrames + releaseFrames;
  const double pan = std::clamp(static_cast<double>(n.pan), -1.0, 1.0);
  // Equal-power panning: the squares of the two gains add up to 1, so a centred note gets about
  // 0.707 on each side.
  const float gl = static_cast<float>(std::cos((pan + 1) * kPi / 4));
  const float gr = static_cast<float>(std::sin((pan + 1) * kPi / 4));
  const double amp = in.gain * n.velocity;

  const double glideSeconds = in.glideTime > 0 ? in.glideTime : duration;
  // A constant factor per frame makes the glide even in pitch: with glide 2, half the glide time
  // gives a factor of about 1.414.
  const double glideStep = in.glide != 1 ? std::pow(in.glide, 1.0 / (glideSeconds * rate)) : 1;
  const double glideFrames = glideSeconds * rate;
  // After decay seconds e^-5, about 0.7 %, of the way down to the sustain level is left.
  const double decayStep = std::exp(-5.0 / (in.decay * rate));
  const double detuneFactor = std::pow(2.0, in.detune / 1200.0);
  const double hpA = in.highpass > 0 ? 1 - std::exp(-kTwoPi * in.highpass / rate) : 0;

  Rng rng(noiseSeed);
  double phase = 0, phase2 = 0.25, modPhase = 0, glideFactor = 1, decayLevel = 1;
  double lp1 = 0, lp2 = 0, hp = 0, lpA = 1;
  double level = 0, levelAtOff = 0;
  // A note that runs past the end of the mix is cut there.
  for (size_t i = 0; i < total && start + i < left.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Envelope: a raised-cosine rise, an exponential fall to the sustain level, and a release that
    // reaches exactly zero with a flat end.
    if (i < noteFrames) {
      if (i < attackFrames) {
        level = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(attackFrames));
      } else {
        // decayLevel is still 1 on the first frame after the attack, so the level starts from 1
        // and joins the rise without a step.
        level = in.sustain + (1 - in.sustain) * decayLevel;
        decayLevel *= decayStep;
      }
      // The release starts from this level, so a note that ends during its attack does not jump.
      levelAtOff = level;
    } else {
      double x = static_cast<double>(i - noteFrames) / static_cast<double>(releaseFrames);
      level = levelAtOff * (1 - x) * (1 - x);
    }
    if (static_cast<double>(i) < glideFrames) glideFactor *= glideStep;
    double f = n.frequency * glideFactor;
    // The vibrato fades in over the first quarter of a second.
    if (in.vibratoDepth > 0)
      f *= std::pow(2.0, in.vibratoDepth / 12.0 * std::sin(kTwoPi * in.vibratoRate * t) * std::min(1.0, t * 4));
    const double dt = f / rate;
    const double fmIndex = in.index * (in.indexDecay > 0 ? std::exp(-in.indexDecay * t) : 1.0);
    double v = Oscillator(in, phase, dt, modPhase, fmIndex, rng);
    // Both oscillators share the modulator, and halving their sum keeps the level of a single one.
    if (in.detune != 0) v = 0.5 * (v + Oscillator(in, phase2, dt * detuneFactor, modPhase, fmIndex, rng));
    // Phases advance only after both oscillators have read them, and wrap to 0..1 because the wave
    // shapes and PolyBlep expect that range.
    phase += dt;
    phase -= std::floor(phase);
    phase2 += dt * detuneFactor;
    phase2 -= std::floor(phase2);
    modPhase += dt * in.ratio;
    modPhase -= std::floor(modPhase);

    if (in.lowpass > 0) {
      // The coefficient is renewed every 32 frames, frame 0 included, to save the costly pow and
      // exp. The cutoff moves by equal ratios: from 8000 to 2000 Hz it passes 4000 halfway through
      // note and release.
      if ((i & 31) == 0) {
        double fc = in.lowpass;
        if (in.lowpassEnd > 0) fc = in.lowpass * std::pow(in.lowpassEnd / in.lowpass, t / (duration + in.release));
        fc = std::min(fc, rate * 0.45);
        lpA = 1 - std::exp(-kTwoPi * fc / rate);
      }
      // Two one-pole stages in a row give a steeper slope than one.
      lp1 += lpA * (v - lp1);
      lp2 += lpA * (lp1 - lp2);
      v = lp2;
    }
    if (hpA > 0) {
      // The highpass subtracts a running lowpass of the signal from the signal itself.
      hp += hpA * (v - hp);
      v -= hp;
    }
    // Tremolo only lowers the level, starting from full and dipping to 1 - tremoloDepth.
    if (in.tremoloDepth > 0) v *= 1 - in.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * in.tremoloRate * t));
    const float s = static_cast<float>(v * level * amp);
    const size_t k = start + i;
    left[k] += s * gl;
    right[k] += s * gr;
    if (n.send > 0) {
      sendLeft[k] += s * gl * n.send;
      sendRight[k] += s * gr * n.send;
    }
  }
}

namespace {

// A small Schroeder reverb of the Freeverb layout: eight damped combs and four all-passes per side.
class Reverb {
 public:
  // Line lengths are in samples at 44100 Hz and are scaled to keep the same delay times at other
  // rates. The spread lengthens every line of one side, so the two sides do not echo alike.
  Reverb(int rate, int spread) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int passes[] = {556, 441, 341, 225};
    double scale = rate / 44100.0;
    for (int c : combs) combs_.push_back(Line(static_cast<size_t>((c + spread) * scale)));
    for (int a : passes) passes_.push_back(Line(static_cast<size_t>((a + spread) * scale)));
  }
  float Process(float input) {
    float out = 0;
    for (Line& c : combs_) {
      // The slot holds the sample written one full buffer length ago; it must be read before it is
      // overwritten.
      float y = c.buf[c.pos];
      c.filter = y * (1 - kDamp) + c.filter * kDamp;
      // The damping filter has unit gain at most, so a feedback below 1 makes the echoes die away.
      c.buf[c.pos] = input * 0.015f + c.filter * kFeedback;
      c.pos = (c.pos + 1) % c.buf.size();
      out += y;
    }
    for (Line& a : passes_) {
      float b = a.buf[a.pos];
      a.buf[a.pos] = out + b * 0.5f;
      a.pos = (a.pos + 1) % a.buf.size();
      out = b - out;
    }
    return out;
  }

 private:
  static constexpr float kFeedback = 0.82f, kDamp = 0.3f;
  struct Line {
    // At least one sample, or the modulo in Process would divide by zero.
    explicit Line(size_t n) : buf(std::max<size_t>(n, 1)) {}
    std::vector<float> buf;
    size_t pos = 0;
    float filter = 0;
  };
  std::vector<Line> combs_, passes_;
};

}  // namespace

// The sends are not cleared, so a second call would add the reverb again. The tail stops at the
// end of the buffers.
void Mix::ApplyReverb(float wet) {
  if (wet <= 0) return;
  Reverb l(rate_, 0), r(rate_, 23);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] += wet * l.Process(sendLeft[i]);
    right[i] += wet * r.Process(sendRight[i]);
  }
}

std::vector<int16_t> Normalise(const std::vector<float>& samples, float peak) {
  float max = 0;
  for (float s : samples) max = std::max(max, std::abs(s));
  // Silence stays silent instead of dividing by zero. With peak 0.8 and a largest sample of 2.0
  // the scale is 0.4, and that sample becomes 26214.
  float scale = max > 0 ? peak / max : 0;
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace soundgen
