#pragma once
// The arguments of a driver verb, declared once: name, kind, range, required or optional, default.
// The registry checks every command against its verb's declaration before the verb runs, so a
// verb reads only values of the right kind and range, and a command with an unknown argument name
// is refused instead of silently ignored. The error texts name the verb and the argument.
//
//   REGISTER_DRIVER_VERB("step", "{frames}: runs frames",
//                        DriverArgSpec(DriverArg::Int("frames", 0, kDriverMaxFrames).Default(1)),
//                        [](const DriverArgs& a, Runtime& rt) { rt.Step(a.Int("frames")); ... });

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Math.h"

namespace engine {

/// Version of the driver's protocol, answered by "help". 2: arguments are checked, unknown names
/// refused, frames per command capped, blank lines answered.
inline constexpr int kDriverProtocolVersion = 2;
/// The most frames one command may run (an hour of game at 60 frames a second).
inline constexpr int kDriverMaxFrames = 216000;
/// The deepest nesting of brackets a command line may have; deeper lines are refused unread.
inline constexpr int kDriverMaxDepth = 64;

/// The largest coordinate a point or vector argument may have (kept well inside a float).
inline constexpr double kDriverMaxCoordinate = 1e9;

/// Kinds of value an argument takes; an argument may take several (Text | Object).
enum DriverArgKind : unsigned {
  kArgBool = 1u << 0,
  kArgInt = 1u << 1,     // a whole number (2 and 2.0; not 1.5 or "2")
  kArgNumber = 1u << 2,  // any finite number
  kArgText = 1u << 3,
  kArgObject = 1u << 4,
  kArgList = 1u << 5,
  kArgPoint = 1u << 6,    // [x, y] or {x, y}, numbers within kDriverMaxCoordinate
  kArgVector3 = 1u << 7,  // [x, y, z], numbers within kDriverMaxCoordinate
  kArgAny = 0xffffu,
};

/// One declared argument. Build with the static makers and chain Required / Default / OneOf.
struct DriverArg {
  std::string name;
  unsigned kinds = kArgAny;
  bool required = false;
  Json fallback;  // the value read when the argument is absent (null: none)
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool nonEmpty = false;             // Text: at least one character
  std::vector<std::string> choices;  // Text: the only values allowed

  static DriverArg Bool(std::string name);
  static DriverArg Int(std::string name, double min, double max);
  static DriverArg Number(std::string name, double min = -std::numeric_limits<double>::infinity(),
                          double max = std::numeric_limits<double>::infinity());
  /// A text; `nonEmpty` refuses "".
  static DriverArg Text(std::string name, bool nonEmpty = true);
  static DriverArg Object(std::string name);
  static DriverArg List(std::string name);
  static DriverArg Point(std::string name);
  static DriverArg Vector3(std::string name);
  /// Any JSON value (the value of a serialised field, say).
  static DriverArg Any(std::string name);
  /// An argument that takes any of several kinds (kArgText | kArgObject).
  static DriverArg Of(std::string name, unsigned kinds);

  DriverArg Required() const;
  DriverArg Default(Json value) const;
  DriverArg OneOf(std::vector<std::string> values) const;

  /// "a whole number from 0 to 216000", "one of info, warning", "a text or an object".
  std::string Expected() const;
};

/// The declared arguments of one verb (or of an object inside an argument).
class DriverArgSpec {
 public:
  DriverArgSpec() = default;
  template <class... A>
  explicit DriverArgSpec(A... args) : args_{std::move(args)...} {}

  /// Empty when `command` passes, else the error text, prefixed with `label` ("step: ...").
  /// "cmd" and "id" belong to the protocol and are always allowed (a verb may still declare "id").
  std::string Check(const Json& command, const std::string& label) const;
  /// The declaration, or nullptr.
  const DriverArg* Find(const std::string& name) const;
  const std::vector<DriverArg>& args() const { return args_; }
  /// The declaration as JSON for "help": [{name, kind, required, default, min, max, choices}].
  Json Describe() const;

 private:
  std::vector<DriverArg> args_;
};

/// A command that passed its verb's check: reads each declared argument, or its default.
/// Reading a name the verb did not declare is a bug in the verb and throws std::logic_error.
class DriverArgs {
 public:
  /// Checks `command` against `spec`; `label` starts every error ("click", "click: widget").
  DriverArgs(const DriverArgSpec& spec, const Json& command, std::string label);
  // The spec and the command are read in place: both must outlive the DriverArgs.
  DriverArgs(const DriverArgSpec& spec, Json&& command, std::string label) = delete;
  DriverArgs(DriverArgSpec&& spec, const Json& command, std::string label) = delete;

  explicit operator bool() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// The label the errors start with (the verb's name).
  const std::string& verb() const { return label_; }
  /// {"ok": false, "error": ...} for a refused command.
  Json Error() const;
  /// An error answer of this verb in its own words: "<verb>: <message>".
  Json Fail(const std::string& message) const;

  /// Whether the command gave the argument (a default does not count).
  bool Has(const char* name) const;
  /// The given value, else the default, else null.
  const Json& Get(const char* name) const;
  bool Bool(const char* name) const;
  int Int(const char* name) const;
  int64_t Int64(const char* name) const;
  double Number(const char* name) const;
  /// The number as a float; beyond a float's range it is that side's infinity.
  float Float(const char* name) const;
  std::string Text(const char* name) const;
  Vector2 Point(const char* name) const;
  engine::Vector3 Vector(const char* name) const;
  /// The whole command as sent.
  const Json& command() const { return command_; }

 private:
  const DriverArg& Declared(const char* name) const;
  const DriverArgSpec& spec_;
  const Json& command_;
  std::string label_;
  std::string error_;
};

/// Why a command line is refused before it is parsed (a NUL byte, brackets nested deeper than
/// kDriverMaxDepth outside strings), or "" when it may be parsed. Linear, no recursion.
std::string DriverLineProblem(const std::string& line);

}  // namespace engine
