/*
 * Converts between calendar fields and ticks, and supplies the current time. FromParts, and
 * TryParse through it, count days with DaysFromCivil; the date getters go back through
 * CivilFromDays. The clock is a single state shared by the whole program: after SetFixed, Now
 * answers the start plus the seconds given to Advance, until UseSystem returns to real time.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>

namespace engine {
namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Gives the day of the March-based year: 1 March has month index 0 and yields 0, 1 April has
  // index 1 and yields 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}
void CivilFromDays(int64_t days0001, int& y, int& m, int& d) {
  int64_t z = days0001 - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the final term it would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Reverses the month formula: day 31 gives 157 / 153 = 1, which is April, and the line below
  // makes it day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
struct ClockState {
  bool fixed = false;
  DateTime start;
  double advanced = 0;
};
ClockState& Clock() {
  static ClockState c;
  return c;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return {days * TicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * TicksPerSecond};
}

DateTime DateTime::UtcNow() { return UtcClock::Now(); }

bool DateTime::TryParse(const std::string& text, DateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
  // sscanf returns the number of fields converted, so a time must be complete: "2026-12-23 08:30"
  // converts six and is refused. A trailing "Z" is simply not read.
  if (n == 3) {
    h = mi = s = 0;
  } else if (n != 7 || (sep != ' ' && sep != 'T')) {
    return false;
  }
  // Second 60 is let through for leap seconds and rolls over: 23:59:60 becomes midnight of the
  // next day.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0)
    return false;
  out = FromParts(y, mo, d, h, mi, s);
  return true;
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(Ticks / TicksPerDay, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(Ticks / TicksPerDay, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(Ticks / TicksPerDay, y, m, d);
  return d;
}

void UtcClock::SetFixed(DateTime start) { Clock() = {true, start, 0}; }
void UtcClock::UseSystem() { Clock() = {}; }
void UtcClock::Advance(double seconds) {
  if (Clock().fixed) Clock().advanced += seconds;
}
bool UtcClock::IsFixed() { return Clock().fixed; }
DateTime UtcClock::Now() {
  ClockState& c = Clock();
  // The elapsed time is kept as one sum and turned into ticks only here, so the truncation in
  // AddSeconds does not build up frame by frame.
  if (c.fixed) return c.start.AddSeconds(c.advanced);
  auto now = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks100 = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return {DateTime::UnixEpochTicks + ticks100};
}

}  // namespace engine
