#pragma once
// Calendar time in UTC with 100-nanosecond ticks counted from 0001-01-01, and the engine's
// injectable UTC clock (`--utc 2026-12-23T08:00:00Z`).

#include <cstdint>
#include <string>

namespace engine {

/// A UTC moment as ticks of 100 ns since 0001-01-01 00:00:00.
struct DateTime {
  static constexpr int64_t TicksPerSecond = 10000000LL;
  static constexpr int64_t TicksPerDay = 864000000000LL;
  static constexpr int64_t UnixEpochTicks = 621355968000000000LL;

  int64_t Ticks = 0;

  /// The moment given by calendar fields (UTC); no validation beyond the arithmetic.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixSeconds(int64_t seconds) { return {UnixEpochTicks + seconds * TicksPerSecond}; }
  /// The clock's current moment (real time unless a fixed or offset time was injected).
  static DateTime UtcNow();
  /// Parses "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS" with an optional trailing "Z", or "YYYY-MM-DD".
  static bool TryParse(const std::string& text, DateTime& out);
  /// "YYYY-MM-DD HH:MM:SS" (whole seconds).
  std::string ToString() const;
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((Ticks / TicksPerSecond / 3600) % 24); }
  int Minute() const { return static_cast<int>((Ticks / TicksPerSecond / 60) % 60); }
  int Second() const { return static_cast<int>((Ticks / TicksPerSecond) % 60); }
  /// Seconds from `earlier` to this moment.
  double SecondsSince(DateTime earlier) const { return double(Ticks - earlier.Ticks) / double(TicksPerSecond); }
  DateTime AddSeconds(double s) const { return {Ticks + static_cast<int64_t>(s * double(TicksPerSecond))}; }
  bool operator==(const DateTime& o) const { return Ticks == o.Ticks; }
  bool operator<(const DateTime& o) const { return Ticks < o.Ticks; }
};

/// Where UtcNow comes from: the system clock, or a moment injected by tests and `--utc`.
class UtcClock {
 public:
  /// From now on UtcNow answers `start` plus the game time that passes (advanced by the engine).
  static void SetFixed(DateTime start);
  /// Back to the system clock.
  static void UseSystem();
  /// Moves an injected clock forward (the engine calls it once per frame with the frame time).
  static void Advance(double seconds);
  static bool IsFixed();
  static DateTime Now();
};

}  // namespace engine
