// JSON numbers into C++ numbers: taken only when the field holds them; files read through the
// archive report the rest as wrong values and keep the field's old value.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Archive.h"
#include "engine/core/JsonNumber.h"

using engine::FitNumber;
using engine::Json;
using engine::NumberFit;

TEST(JsonNumber, ANumberIsTakenOnlyWhenItsTypeHoldsIt) {
  struct Case {
    const char* text;
    NumberFit asInt, asInt64, asUint32, asFloat;
  };
  const NumberFit F = NumberFit::Fits, W = NumberFit::NotWhole, R = NumberFit::OutOfRange, N = NumberFit::NotANumber;
  // Whole types take a number with a zero fraction and refuse one outside their range:
  // 9223372036854775807 is 2^63 - 1, the last int64, and one more is out of range. Float accepts
  // large whole numbers that it can only round, and refuses from 1e39, beyond its largest value of
  // about 3.4e38.
  const Case cases[] = {
      {"7", F, F, F, F},
      {"-1", F, F, R, F},
      {"2.0", F, F, F, F},
      {"1.5", W, W, W, F},
      {"2147483647", F, F, F, F},
      {"2147483648", R, F, F, F},
      {"-2147483649", R, F, R, F},
      {"4294967296", R, F, R, F},
      {"9223372036854775807", R, F, R, F},
      {"9223372036854775808", R, R, R, F},
      {"18446744073709551615", R, R, R, F},
      {"-9223372036854775808", R, F, R, F},
      {"9.3e18", R, R, R, F},
      {"-9.223372036854775808e18", R, F, R, F},
      {"1766476800000000000000000000958954", R, R, R, F},
      {"1e39", R, R, R, R},
      {"-1e300", R, R, R, R},
      {"\"3\"", N, N, N, N},
      {"true", N, N, N, N},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Json j = Json::parse(c.text);
    // No case holds 42, so finding it afterwards proves that a refused number left the target
    // untouched.
    int i = 42;
    int64_t l = 42;
    uint32_t u = 42;
    float f = 42;
    EXPECT_EQ(FitNumber(j, i), c.asInt);
    EXPECT_EQ(FitNumber(j, l), c.asInt64);
    EXPECT_EQ(FitNumber(j, u), c.asUint32);
    EXPECT_EQ(FitNumber(j, f), c.asFloat);
    EXPECT_EQ(i, c.asInt == F ? j.get<double>() : 42);  // taken exactly, or left alone
    if (c.asInt64 == F) {
      // Compared as doubles because 2^63 - 1 has no exact double; both sides round to 2^63.
      EXPECT_EQ(static_cast<double>(l), j.get<double>());
    }
  }
  int i = 0;
  EXPECT_EQ(FitNumber(Json::parse("2.0"), i, true), NumberFit::NotWhole);  // integer form asked for
}

TEST(JsonNumber, ArchiveFieldsRefuseNumbersTheyCannotHold) {
  engine::LogCapture log;
  // 4294967296 is 2^32 and would wrap to 0 in a 32-bit int. The two good fields are read last,
  // which shows that refused ones do not stop the chain.
  Json in = Json::parse(R"({"count": 1e300, "big": 4294967296, "scale": 1e39, "two": 2.0, "half": 0.5})");
  int count = 1, big = 1, two = 0;
  float scale = 1, half = 0;
  engine::ArchiveContext ctx;
  ctx.source = "inline";
  engine::Archive r(in, true, &ctx);
  r("count", count)("big", big)("scale", scale)("two", two)("half", half);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(big, 1);
  EXPECT_EQ(scale, 1);
  EXPECT_EQ(two, 2);
  EXPECT_EQ(half, 0.5f);
  for (const char* f : {"count", "big", "scale"}) EXPECT_TRUE(log.Contains(f, engine::LogLevel::Error)) << f;
}
