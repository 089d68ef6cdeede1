#include "apps/parking/RunRecordFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/DriverArgs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace parking {

using engine::Json;

namespace {

// Pads to 16 digits, so 255 gives "00000000000000ff"; with the final NUL that is 17 of the 24
// bytes.
std::string Hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string Shown(const Json& v) { return ShownValue(v); }

// A data file's name as a recording may carry it: a plain name in the folder itself, never a
// path (a recording comes from someone else's machine).
bool PlainFileName(const std::string& name) {
  // Refusing a leading dot rules out "." and "..", and the loop below refuses slashes, backslashes
  // and colons: "../a" fails here, "a/b" fails at its slash.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

// Upper bound for both the header's utcTicks and the ticks of a utc event, so a larger number is
// refused while reading.
const int64_t kMaxUtcTicks = engine::DateTime::FromParts(9999, 12, 31).Ticks;

// Reading one line: every check names the line.
struct LineReader {
  // `path` and `error` refer to the arguments of Read, so a LineReader must not outlive that call;
  // Read makes a new one for each line.
  const std::string& path;
  int line;
  std::string& error;
  // Returns false in every case, so a check can report and leave in one statement: `return
  // r.Fail(...)`.
  bool Fail(const std::string& what) {
    error = path + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  // Keeps a misspelt optional field from being silently ignored: {"f":1,"Dt":0.5} is refused
  // instead of running with the default length.
  bool OnlyKeys(const Json& j, std::initializer_list<const char*> keys) {
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* key : keys) known = known || k == key;
      if (!known) return Fail("no field \"" + k + "\" in this kind of line");
    }
    return true;
  }
  bool Int(const Json& j, const char* key, int64_t min, int64_t max, int64_t& out, bool required = true) {
    // An absent optional field succeeds and leaves `out` untouched, so the caller must set its
    // default beforehand. The test also has to precede j[key], since a const Json may not be
    // indexed by a key it lacks.
    if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    const Json& v = j[key];
    if (!v.is_number_integer()) return Fail(std::string(key) + " must be a whole number, not " + Shown(v));
    // Must come before the conversion to int64_t: 9223372036854775808 is a valid unsigned value
    // but would turn negative there, and the message would show the wrong number.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return Fail(std::string(key) + " is out of range: " + Shown(v));
    int64_t n = v.get<int64_t>();
    if (n < min || n > max)
      return Fail(std::string(key) + " must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                  std::to_string(n));
    out = n;
    return true;
  }
  bool Number(const Json& j, const char* key, double min, double max, double& out, bool required = true) {
    if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    const Json& v = j[key];
    if (!v.is_number()) return Fail(std::string(key) + " must be a number, not " + Shown(v));
    double d = v.get<double>();
    // The finite test is needed beside the range: a NaN compares false with both bounds and would
    // pass them.
    if (!std::isfinite(d) || d < min || d > max)
      return Fail(std::string(key) + " must be from " + Shown(min) + " to " + Shown(max) + ", not " + Shown(v));
    out = d;
    return true;
  }
  bool Text(const Json& j, const char* key, std::string& out, bool required = true, bool mayBeEmpty = false) {
    if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    const Json& v = j[key];
    if (!v.is_string() || (!mayBeEmpty && v.get<std::string>().empty()))
      return Fail(std::string(key) + " must be a text" + (mayBeEmpty ? "" : " (not empty)") + ", not " + Shown(v));
    out = v.get<std::string>();
    return true;
  }
};

bool ReadHeader(const Json& j, RunRecordHeader& h, LineReader& r) {
  // The order of the tests matters: `format` may be read only once the line is known to be an
  // object that has it.
  if (!j.is_object() || !j.contains("format") || j["format"] != kRunRecordFormat)
    return r.Fail(std::string("not a recording of a run (the first line is the header {\"format\":\"") +
                  kRunRecordFormat + "\", ...})");
  if (!j.contains("version") || !j["version"].is_number_integer()) return r.Fail("the header has no version number");
  if (j["version"] != kRunRecordVersion)
    return r.Fail("version " + Shown(j["version"]) + " of the recording format; this program reads version " +
                  std::to_string(kRunRecordVersion));
  // Checked after the version, so a recording of another version is reported as such and not as
  // having an unknown field. `utc` is accepted but not read; the start time comes from `utcTicks`.
  if (!r.OnlyKeys(j, {"format", "version", "program", "utc", "utcTicks", "seed", "frameTime", "size", "safeArea", "dev",
                      "scene", "data", "skipped", "headless", "drive"}))
    return false;
  int64_t n = 0;
  if (!r.Text(j, "program", h.program, false, true)) return false;
  if (!r.Int(j, "utcTicks", 0, kMaxUtcTicks, n)) return false;
  h.utcTicks = n;
  // LineReader::Int stops at INT64_MAX, while a seed may use all 64 bits, so it is checked by
  // hand. Signed values are refused only when negative.
  if (!j.contains("seed") || !j["seed"].is_number_integer() || (!j["seed"].is_number_unsigned() && j["seed"] < 0))
    return r.Fail("seed must be a whole number from 0 to 18446744073709551615");
  h.seed = j["seed"].get<uint64_t>();
  // Required even when 0, which means that each frame line must bring its own `dt`.
  if (!r.Number(j, "frameTime", 0, 1, h.frameTime)) return false;
  if (!j.contains("size") || !j["size"].is_array() || j["size"].size() != 2 || !j["size"][0].is_number_integer() ||
      !j["size"][1].is_number_integer() || j["size"][0] < 16 || j["size"][1] < 16 || j["size"][0] > 8192 ||
      j["size"][1] > 8192)
    return r.Fail("size must be [width, height], each from 16 to 8192");
  h.width = j["size"][0].get<int>();
  h.height = j["size"][1].get<int>();
  if (j.contains("safeArea")) {
    const Json& a = j["safeArea"];
    bool good = a.is_array() && a.size() == 4;
    // Stops at the first bad entry; copying waits for a second loop, so safeInsets is filled only
    // from a list that passed whole.
    for (size_t i = 0; good && i < 4; ++i) good = a[i].is_number() && a[i] >= 0 && a[i] <= 100000;
    if (!good) return r.Fail("safeArea must be [left, top, right, bottom], each from 0 to 100000 pixels");
    for (size_t i = 0; i < 4; ++i) h.safeInsets[i] = a[i].get<float>();
  }
  if (j.contains("dev")) {
    if (!j["dev"].is_object()) return r.Fail("dev must be an object of developer settings");
    for (auto& [k, v] : j["dev"].items()) {
      if (k.empty() || !v.is_string()) return r.Fail("dev: the setting " + Shown(k) + " must hold a text");
      h.developer[k] = v.get<std::string>();
    }
  }
  if (!r.Text(j, "scene", h.scene, false, true)) return false;
  if (j.contains("data")) {
    if (!j["data"].is_object()) return r.Fail("data must be an object of file names and texts");
    for (auto& [k, v] : j["data"].items()) {
      if (!PlainFileName(k)) return r.Fail("data: " + Shown(k) + " is not a plain file name");
      if (!v.is_string()) return r.Fail("data: the file " + k + " must be a text");
      h.data[k] = v.get<std::string>();
    }
  }
  if (j.contains("skipped")) {
    if (!j["skipped"].is_array()) return r.Fail("skipped must be a list of names");
    // An entry that is not a text is passed over and does not fail the read.
    for (auto& v : j["skipped"])
      if (v.is_string()) h.skipped.push_back(v.get<std::string>());
  }
  h.headless = j.value("headless", false);
  h.drive = j.value("drive", false);
  return true;
}

bool ReadItem(const Json& j, RunRecordFile& f, RunRecordItem& it, LineReader& r) {
  if (!j.is_object()) return r.Fail("a line of a recording is a JSON object");
  int kinds = 0;
  // Exactly one marker must be present: {} counts 0 and {"f":1,"sync":{}} counts 2, and both are
  // refused. Once the other four kinds are ruled out below, the line is therefore sure to hold
  // `e`.
  for (const char* k : {"f", "e", "phone", "sync", "end"}) kinds += j.contains(k) ? 1 : 0;
  if (kinds != 1) return r.Fail("a line holds one of f (a frame), e (an event), phone, sync or end");
  int64_t n = 0;
  double d = 0;
  if (j.contains("f")) {
    it.kind = RunRecordItem::Kind::Frame;
    if (!r.OnlyKeys(j, {"f", "dt"})) return false;
    if (!r.Int(j, "f", 1, INT64_MAX, it.frame)) return false;
    // f.frames counts the frame lines accepted so far, so the first must be 1, and after frame 5
    // only 6 is taken; a gap or a repeat is refused.
    if (it.frame != f.frames + 1)
      return r.Fail("frame " + std::to_string(it.frame) + " follows frame " + std::to_string(f.frames) +
                    " (frames come one after another)");
    // Set before `dt` is read, because Number leaves the value alone when the field is absent.
    it.seconds = f.header.frameTime;
    if (!j.contains("dt") && !(f.header.frameTime > 0))
      return r.Fail("a frame of a run without a fixed frame time needs its length dt");
    if (!r.Number(j, "dt", 0, 1, it.seconds, false)) return false;
    // Counted only after every check on the line has passed; the next frame's number is compared
    // with this.
    ++f.frames;
    return true;
  }
  if (j.contains("phone")) {
    it.kind = RunRecordItem::Kind::Phone;
    return r.OnlyKeys(j, {"phone"}) && r.Text(j, "phone", it.text);
  }
  if (j.contains("sync")) {
    it.kind = RunRecordItem::Kind::Sync;
    if (!r.OnlyKeys(j, {"sync"})) return false;
    if (!j["sync"].is_object()) return r.Fail("sync must be an object");
    // Only the outer shape is checked; the digest's own fields are kept as they came.
    it.json = j["sync"];
    return true;
  }
  if (j.contains("end")) {
    it.kind = RunRecordItem::Kind::End;
    if (!r.OnlyKeys(j, {"end"})) return false;
    if (!j["end"].is_object()) return r.Fail("end must be an object");
    it.json = j["end"];
    return true;
  }
  std::string e;
  if (!r.Text(j, "e", e)) return false;
  if (e == "down" || e == "move" || e == "up") {
    it.kind = RunRecordItem::Kind::Pointer;
    // The three words differ in their first letter, which is the code that RunRecordItem::pointer
    // holds.
    it.pointer = e[0] == 'd' ? 'd' : e[0] == 'm' ? 'm' : 'u';
    if (!r.OnlyKeys(j, {"e", "x", "y", "p"})) return false;
    if (!r.Number(j, "x", -engine::kDriverMaxCoordinate, engine::kDriverMaxCoordinate, d)) return false;
    it.x = static_cast<float>(d);
    if (!r.Number(j, "y", -engine::kDriverMaxCoordinate, engine::kDriverMaxCoordinate, d)) return false;
    it.y = static_cast<float>(d);
    // RunRecorder leaves `p` out for pointer 0, and `n` is still 0 here, so an absent field gives
    // that id.
    if (!r.Int(j, "p", 0, 64, n, false)) return false;
    it.pointerId = static_cast<int>(n);
    return true;
  }
  if (e == "text") {
    it.kind = RunRecordItem::Kind::Text;
    // The field must be there but may be empty, unlike the path of a submit event.
    return r.OnlyKeys(j, {"e", "text"}) && r.Text(j, "text", it.text, true, true);
  }
  if (e == "back") {
    it.kind = RunRecordItem::Kind::Backspace;
    return r.OnlyKeys(j, {"e"});
  }
  if (e == "focus") {
    it.kind = RunRecordItem::Kind::Focus;
    if (!r.OnlyKeys(j, {"e", "focused"})) return false;
    if (!j.contains("focused") || !j["focused"].is_boolean()) return r.Fail("focused must be true or false");
    it.focused = j["focused"].get<bool>();
    return true;
  }
  if (e == "size") {
    it.kind = RunRecordItem::Kind::Size;
    if (!r.OnlyKeys(j, {"e", "w", "h"})) return false;
    if (!r.Int(j, "w", 1, 8192, n)) return false;
    it.width = static_cast<int>(n);
    if (!r.Int(j, "h", 1, 8192, n)) return false;
    it.height = static_cast<int>(n);
    return true;
  }
  if (e == "submit") {
    it.kind = RunRecordItem::Kind::Submit;
    return r.OnlyKeys(j, {"e", "path"}) && r.Text(j, "path", it.text);
  }
  if (e == "utc") {
    it.kind = RunRecordItem::Kind::Utc;
    return r.OnlyKeys(j, {"e", "ticks"}) && r.Int(j, "ticks", 0, kMaxUtcTicks, it.ticks);
  }
  if (e == "cmd") {
    it.kind = RunRecordItem::Kind::Command;
    if (!r.OnlyKeys(j, {"e", "cmd"})) return false;
    // The outer `cmd` is the event's field and the inner one the verb, as in
    // {"e":"cmd","cmd":{"cmd":"timeScale","value":2}}.
    if (!j.contains("cmd") || !j["cmd"].is_object() || !j["cmd"].contains("cmd") || !j["cmd"]["cmd"].is_string())
      return r.Fail("cmd must be a driver command {\"cmd\": verb, ...}");
    std::string verb = j["cmd"]["cmd"].get<std::string>();
    // Refused while reading, so a recording that names `quit`, for example, fails before any of
    // its items can be used.
    if (!DriverVerbReplayable(verb)) return r.Fail("a replay does not run the driver's " + Shown(verb));
    it.json = j["cmd"];
    return true;
  }
  return r.Fail("no event " + Shown(e) + " (down, move, up, text, back, focus, size, submit, utc, cmd)");
}

}  // namespace

// --- The file --------------------------------------------------------------------------------

Json RunRecordHeader::ToJson() const {
  // Starting from objects makes an empty map come out as {}; a default Json would be null, which
  // ReadHeader refuses.
  Json dev = Json::object(), files = Json::object();
  for (auto& [k, v] : developer) dev[k] = v;
  for (auto& [k, v] : data) files[k] = v;
  Json j = {{"format", kRunRecordFormat},
            {"version", kRunRecordVersion},
            {"program", program},
            {"utc", engine::DateTime{utcTicks}.ToString()},
            {"utcTicks", utcTicks},
            {"seed", seed},
            {"frameTime", frameTime},
            {"size", Json::array({width, height})},
            {"dev", dev},
            {"scene", scene},
            {"data", files},
            {"headless", headless},
            {"drive", drive}};
  // These last two fields are written only when they differ from the defaults, which ReadHeader
  // leaves in place when they are absent.
  if (!skipped.empty()) j["skipped"] = skipped;
  if (safeInsets != std::array<float, 4>{}) j["safeArea"] = safeInsets;
  return j;
}

bool RunRecordFile::Read(const std::string& path, RunRecordFile& f, std::string& error) {
  // Clears whatever the caller's object held before. After a failure it keeps the part read up to
  // the bad line, so its contents count only when Read returns true.
  f = RunRecordFile();
  f.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the recording: " + std::strerror(errno);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.empty()) {
    error = path + ":1: the recording is empty (no header line)";
    return false;
  }
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    ++line;
    size_t nl = text.find('\n', pos);
    LineReader r{path, line, error};
    // The recorder ends each line with a newline, so text after the last newline is treated as a
    // broken line even if it happens to parse.
    if (nl == std::string::npos)
      return r.Fail("the line is cut short (the file ends inside it: the recording was damaged or copied in part)");
    std::string s = text.substr(pos, nl - pos);
    // Moved on before the checks, so `continue` is enough to reach the next line. After the final
    // newline pos equals the text's size and the loop ends, without seeing an empty line there.
    pos = nl + 1;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (s.empty()) return r.Fail("an empty line");
    if (s.find('\0') != std::string::npos) return r.Fail("a NUL byte: this is not a text line");
    std::string problem = engine::DriverLineProblem(s);
    if (!problem.empty()) return r.Fail(problem);
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    Json j = Json::parse(s, nullptr, false);
    if (j.is_discarded()) return r.Fail("not JSON (garbage in the recording)");
    if (line == 1) {
      if (!ReadHeader(j, f.header, r)) return false;
      continue;
    }
    // The end line must be the last one, but it may be missing: `ended` then stays false and the
    // read still succeeds.
    if (f.ended) return r.Fail("a line after the end line");
    RunRecordItem it;
    it.line = line;
    if (!ReadItem(j, f, it, r)) return false;
    if (it.kind == RunRecordItem::Kind::End) f.ended = true;
    // A stretch of frames with nothing between them is kept as one item (most of a long run).
    if (it.kind == RunRecordItem::Kind::Frame && !f.items.empty()) {
      RunRecordItem& last = f.items.back();
      if (last.kind == RunRecordItem::Kind::Frame && last.seconds == it.seconds && last.line + last.count == it.line) {
        ++last.count;
        continue;
      }
    }
    f.items.push_back(std::move(it));
  }
  // A file with only a valid header also gets here, with no items and 0 frames.
  return true;
}

// --- Which driver verbs are kept how ----------------------------------------------------------

DriverVerbRecord DriverVerbRecording(const std::string& verb, const Json& c) {
  // Verbs in these two sets are settled by name alone, without a look at the command's fields; the
  // sets share no verb, so their order does not matter.
  static const std::set<std::string> reads = {"time",   "find",  "get",    "components", "logs",       "raycast",
                                              "widget", "state", "levels", "cars",       "block",      "tutorial",
                                              "props",  "audio", "help",   "pointer",    "screenshot", "render"};
  static const std::set<std::string> below = {"step", "advance",  "focus",     "click",     "press",
                                              "move", "release",  "tap",       "tapObject", "drag",
                                              "type", "waitCars", "waitBlock", "waitFor",   "quit"};
  if (reads.count(verb)) return DriverVerbRecord::Reads;
  if (below.count(verb)) return DriverVerbRecord::Below;
  // From here the fields decide: `prefs` with "deleteAll": false only reads, as does `timeScale`
  // without a value.
  if (verb == "prefs")
    return c.contains("set") || c.contains("delete") || c.value("deleteAll", false) ? DriverVerbRecord::Command
                                                                                    : DriverVerbRecord::Reads;
  if (verb == "timeScale") return c.contains("value") ? DriverVerbRecord::Command : DriverVerbRecord::Reads;
  if (verb == "scene") return c.contains("name") ? DriverVerbRecord::Command : DriverVerbRecord::Reads;
  if (verb == "safeArea")
    return c.contains("left") || c.contains("top") || c.contains("right") || c.contains("bottom")
               ? DriverVerbRecord::Command
               : DriverVerbRecord::Reads;
  // For a Command, RunRecorder leaves out input heard while the verb runs and writes the command
  // itself if it succeeded.
  return DriverVerbRecord::Command;
}

bool DriverVerbReplayable(const std::string& verb) {
  // A new verb that changes the world must be added here too: DriverVerbRecording returns Command
  // for an unlisted name, but ReadItem refuses a recording that holds it.
  return verb == "set" || verb == "setActive" || verb == "message" || verb == "prefs" || verb == "timeScale" ||
         verb == "scene" || verb == "safeArea";
}

Json RunDigest(int64_t frames) {
  // Describes the world as it stands at the call. RunRecorder::OnFrame asks for it just before
  // writing frame 121, with `frames` 120.
  engine::Runtime& rt = engine::Runtime::Current();
  return Json{{"frame", frames},
              {"time", rt.time},
              {"random", Hex(engine::Random::Fingerprint())},
              {"objects", rt.AllObjects().size()}};
}

std::string ShownValue(const Json& v) {
  // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw while an error
  // message is being built.
  std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The length is that of the dumped form, so a text's quotes count towards the 60.
  return s.size() > 60 ? s.substr(0, 60) + "..." : s;
}

}  // namespace parking
