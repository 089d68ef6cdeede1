/*
 * Declares, checks and reads the arguments of driver commands. A DriverArg says which kinds and
 * limits one argument accepts, and a DriverArgSpec holds a command's declarations, checks a JSON
 * command against them and can describe them as JSON. DriverArgs runs that check when constructed,
 * keeps the error text, and then hands out typed values by declared name, taking the declared
 * fallback where the command lacks one. DriverLineProblem stands apart and examines the raw text
 * of a line without parsing it.
 */
#include "engine/core/DriverArgs.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/DriverRegistry.h"

namespace engine {
namespace {

// Whole values print without a fraction, so a limit of 5.0 reads "5"; 0.5 goes through the JSON
// writer and stays "0.5". The 1e15 bound also keeps the cast within int64_t.
std::string NumberText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
  Json j = v;
  return j.dump();
}

// A short picture of a value for an error text: scalars as they are (long texts cut), containers
// by their kind, so an error never echoes a large or deep value.
std::string Shown(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::string: {
      const std::string& s = v.get_ref<const std::string&>();
      // The cut counts bytes and can split a UTF-8 character. The replace handler substitutes the
      // broken bytes, where the default handler would throw while an error text is being built.
      Json cut = s.size() > 40 ? s.substr(0, 40) + "..." : s;
      return cut.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::null:
      return "null";
    default:
      return v.dump();
  }
}

bool FiniteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
bool Coordinate(const Json& v) { return FiniteNumber(v) && std::fabs(v.get<double>()) <= kDriverMaxCoordinate; }

// The result tells whether the kind fits and inRange whether the limits do, so 12 for a whole
// number up to 10 returns true with inRange false. Kinds are tried in turn, and the first that
// fits decides. An explicit null fits none of them, so it is refused and not treated as a missing
// argument.
bool Matches(const DriverArg& a, const Json& v, bool& inRange) {
  inRange = true;
  if ((a.kinds & kArgBool) && v.is_boolean()) return true;
  if ((a.kinds & kArgInt) && v.is_number()) {
    double d = v.get<double>();
    // Unsigned values above 2^63 and floats with a fraction are not whole numbers of our range.
    if (std::isfinite(d) && d == std::floor(d)) {
      // 3.0 counts as the whole number 3, while 3.5 falls through and can still match if
      // kArgNumber is also set.
      inRange = d >= a.min && d <= a.max;
      return true;
    }
  }
  if ((a.kinds & kArgNumber) && v.is_number()) {
    if (!FiniteNumber(v)) return false;
    double d = v.get<double>();
    inRange = d >= a.min && d <= a.max;
    return true;
  }
  if ((a.kinds & kArgText) && v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (a.nonEmpty && s.empty()) inRange = false;
    // An empty choice list allows any text; otherwise the text must equal one entry exactly,
    // including case.
    if (!a.choices.empty()) {
      bool known = false;
      for (const std::string& c : a.choices) known = known || c == s;
      inRange = inRange && known;
    }
    return true;
  }
  if ((a.kinds & kArgObject) && v.is_object()) return true;
  if ((a.kinds & kArgList) && v.is_array()) return true;
  if ((a.kinds & kArgPoint) && v.is_array() && v.size() == 2 && Coordinate(v[0]) && Coordinate(v[1])) return true;
  // The object form needs exactly x and y, so an extra key such as z is refused. The contains
  // tests must come before the lookups, because operator[] on a const Json requires the key to
  // exist.
  if ((a.kinds & kArgPoint) && v.is_object() && v.size() == 2 && v.contains("x") && v.contains("y") &&
      Coordinate(v["x"]) && Coordinate(v["y"]))
    return true;
  if ((a.kinds & kArgVector3) && v.is_array() && v.size() == 3 && Coordinate(v[0]) && Coordinate(v[1]) &&
      Coordinate(v[2]))
    return true;
  return false;
}

// An infinite limit means no limit on that side: 0 and 10 give " from 0 to 10", 0 and infinity
// give " of 0 or more". The leading space lets the caller append it directly.
std::string Range(double min, double max) {
  bool lo = std::isfinite(min), hi = std::isfinite(max);
  if (lo && hi) return " from " + NumberText(min) + " to " + NumberText(max);
  if (lo) return " of " + NumberText(min) + " or more";
  if (hi) return " of " + NumberText(max) + " or less";
  return "";
}

}  // namespace

DriverArg DriverArg::Of(std::string name, unsigned kinds) {
  DriverArg a;
  a.name = std::move(name);
  a.kinds = kinds;
  return a;
}
DriverArg DriverArg::Bool(std::string name) { return Of(std::move(name), kArgBool); }
DriverArg DriverArg::Int(std::string name, double min, double max) {
  DriverArg a = Of(std::move(name), kArgInt);
  a.min = min;
  a.max = max;
  return a;
}
DriverArg DriverArg::Number(std::string name, double min, double max) {
  DriverArg a = Of(std::move(name), kArgNumber);
  a.min = min;
  a.max = max;
  return a;
}
DriverArg DriverArg::Text(std::string name, bool nonEmpty) {
  DriverArg a = Of(std::move(name), kArgText);
  a.nonEmpty = nonEmpty;
  return a;
}
DriverArg DriverArg::Object(std::string name) { return Of(std::move(name), kArgObject); }
DriverArg DriverArg::List(std::string name) { return Of(std::move(name), kArgList); }
DriverArg DriverArg::Point(std::string name) { return Of(std::move(name), kArgPoint); }
DriverArg DriverArg::Vector3(std::string name) { return Of(std::move(name), kArgVector3); }
DriverArg DriverArg::Any(std::string name) { return Of(std::move(name), kArgAny); }

// Like Default and OneOf, changes a copy and returns it, so calls can be chained onto a factory:
// DriverArg::Int("n", 0, 9).Required().
DriverArg DriverArg::Required() const {
  DriverArg a = *this;
  a.required = true;
  return a;
}
// The value is stored unchecked, and Check looks only at what the command holds, so a fallback
// must suit the declared kinds by itself.
DriverArg DriverArg::Default(Json value) const {
  DriverArg a = *this;
  a.fallback = std::move(value);
  return a;
}
DriverArg DriverArg::OneOf(std::vector<std::string> values) const {
  DriverArg a = *this;
  a.choices = std::move(values);
  return a;
}

std::string DriverArg::Expected() const {
  if (kinds == kArgAny) return "a value";
  std::vector<std::string> parts;
  if (kinds & kArgBool) parts.push_back("true or false");
  if (kinds & kArgInt) parts.push_back("a whole number" + Range(min, max));
  if (kinds & kArgNumber) parts.push_back("a number" + Range(min, max));
  if (kinds & kArgText) {
    if (!choices.empty()) {
      std::string list;
      for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
      parts.push_back("one of " + list);
    } else {
      parts.push_back(nonEmpty ? "a text (not empty)" : "a text");
    }
  }
  if (kinds & kArgObject) parts.push_back("an object");
  if (kinds & kArgList) parts.push_back("a list");
  // The text spells out 1e9 while Coordinate tests kDriverMaxCoordinate, so a change to one needs
  // the other looked at.
  if (kinds & kArgPoint) parts.push_back("a point [x, y] of numbers within 1e9");
  if (kinds & kArgVector3) parts.push_back("a vector [x, y, z] of numbers within 1e9");
  std::string out;
  // Joins as "A", "A or B" or "A, B or C".
  for (size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : i + 1 == parts.size() ? " or " : ", ") + parts[i];
  return out;
}

const DriverArg* DriverArgSpec::Find(const std::string& name) const {
  for (const DriverArg& a : args_)
    if (a.name == name) return &a;
  return nullptr;
}

// Returns the first problem found, or "" when the command is acceptable. Members that are present
// are checked before missing required ones are looked for.
std::string DriverArgSpec::Check(const Json& command, const std::string& label) const {
  if (!command.is_object()) return label + ": give the arguments as an object";
  for (auto it = command.begin(); it != command.end(); ++it) {
    const DriverArg* a = Find(it.key());
    if (!a) {
      // These two may appear in a command undeclared. A spec that declares one of them has it
      // checked like any other argument, since Find runs first.
      if (it.key() == "cmd" || it.key() == "id") continue;
      std::string known;
      for (const DriverArg& d : args_) known += (known.empty() ? "" : ", ") + d.name;
      Json name = it.key().size() > 40 ? it.key().substr(0, 40) + "..." : it.key();
      return label + ": no argument " + name.dump(-1, ' ', false, Json::error_handler_t::replace) +
             (known.empty() ? " (it takes none)" : " (it takes " + known + ")");
    }
    bool inRange = true;
    // Matches must run first because it sets inRange. Wrong kind and broken limit share one
    // message, such as "n must be a whole number from 0 to 10, not 12".
    if (!Matches(*a, it.value(), inRange) || !inRange)
      return label + ": " + a->name + " must be " + a->Expected() + ", not " + Shown(it.value());
  }
  for (const DriverArg& a : args_)
    if (a.required && !command.contains(a.name)) return label + ": give " + a.name + " (" + a.Expected() + ")";
  return "";
}

Json DriverArgSpec::Describe() const {
  // Entry i names the flag 1 << i, so the order must follow the kArg flags, and a new kind needs
  // both an entry here and a higher loop bound.
  static const char* kNames[] = {"bool", "int", "number", "text", "object", "list", "point", "vector3"};
  Json out = Json::array();
  for (const DriverArg& a : args_) {
    Json kinds = Json::array();
    if (a.kinds == kArgAny)
      kinds.push_back("any");
    else
      for (unsigned i = 0; i < 8; ++i)
        if (a.kinds & (1u << i)) kinds.push_back(kNames[i]);
    // A single kind is written as a plain text, several as a list.
    Json d{{"name", a.name}, {"kind", kinds.size() == 1 ? kinds[0] : kinds}, {"required", a.required}};
    if (!a.fallback.is_null()) d["default"] = a.fallback;
    if (std::isfinite(a.min)) d["min"] = a.min;
    if (std::isfinite(a.max)) d["max"] = a.max;
    if (!a.choices.empty()) d["choices"] = a.choices;
    out.push_back(std::move(d));
  }
  return out;
}

// A failed check is only recorded, not thrown, so values can still be read afterwards; the typed
// readers below therefore test the JSON type again and return a neutral value on a mismatch.
DriverArgs::DriverArgs(const DriverArgSpec& spec, const Json& command, std::string label)
    : spec_(spec), command_(command), label_(std::move(label)) {
  error_ = spec_.Check(command_, label_);
}

Json DriverArgs::Error() const { return DriverError(error_); }
// Adds the label here because the message comes without it, whereas error_ already carries it from
// Check.
Json DriverArgs::Fail(const std::string& message) const { return DriverError(label_ + ": " + message); }

// Has and Get both pass through here, so reading a name missing from the spec throws: that is a
// mistake in the command's code, not in its input.
const DriverArg& DriverArgs::Declared(const char* name) const {
  const DriverArg* a = spec_.Find(name);
  if (!a) throw std::logic_error(label_ + " reads the undeclared argument " + name);
  return *a;
}

// Looks at the command alone; a declared fallback does not count as present.
bool DriverArgs::Has(const char* name) const {
  Declared(name);
  return command_.is_object() && command_.contains(name);
}

// Returns a reference into the command or the declaration, so it must not be kept longer than they
// live.
const Json& DriverArgs::Get(const char* name) const {
  const DriverArg& a = Declared(name);
  if (command_.is_object()) {
    auto it = command_.find(name);
    if (it != command_.end()) return *it;
  }
  return a.fallback;
}

bool DriverArgs::Bool(const char* name) const {
  const Json& v = Get(name);
  return v.is_boolean() && v.get<bool>();
}

int64_t DriverArgs::Int64(const char* name) const {
  const Json& v = Get(name);
  if (!v.is_number()) return 0;
  // Stored integers skip the double, which would round values beyond 2^53.
  if (v.is_number_integer()) return v.get<int64_t>();
  double d = v.get<double>();
  // Checked against the declared range already; the clamp only guards a careless declaration.
  if (!(d >= -9.2e18 && d <= 9.2e18)) return 0;
  // NaN fails both comparisons above and has already returned 0; a fraction is dropped, so 3.7
  // gives 3.
  return static_cast<int64_t>(d);
}

int DriverArgs::Int(const char* name) const {
  int64_t v = Int64(name);
  // Out of range gives 0, not the nearest limit: 3000000000 reads as 0.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(v);
}

double DriverArgs::Number(const char* name) const {
  const Json& v = Get(name);
  return v.is_number() ? v.get<double>() : 0.0;
}

float DriverArgs::Float(const char* name) const {
  double d = Number(name);
  constexpr double kMax = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined in C++, so 1e39 is turned into infinity
  // explicitly.
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string DriverArgs::Text(const char* name) const {
  const Json& v = Get(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Accepts the same two forms as Matches, [x, y] and {"x": .., "y": ..}; anything else gives a
// default-constructed vector.
Vector2 DriverArgs::Point(const char* name) const {
  const Json& v = Get(name);
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<float>(), v[1].get<float>()};
  if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number())
    return {v["x"].get<float>(), v["y"].get<float>()};
  return {};
}

engine::Vector3 DriverArgs::Vector(const char* name) const {
  const Json& v = Get(name);
  if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return {};
}

// Returns "" when the line passes. Brackets inside strings do not count towards the depth, and
// unbalanced brackets are not reported.
std::string DriverLineProblem(const std::string& line) {
  if (line.find('\0') != std::string::npos) return "a command line must not hold a NUL byte";
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : line) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // early and expose its brackets to the count.
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      // Exactly kDriverMaxDepth levels pass; the first opening bracket beyond that ends the scan.
      if (++depth > kDriverMaxDepth)
        return "a command may nest lists and objects " + std::to_string(kDriverMaxDepth) + " deep at most";
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      // Surplus closing brackets are ignored; a negative depth would let later text nest deeper
      // than the limit.
      --depth;
    }
  }
  return "";
}

}  // namespace engine
