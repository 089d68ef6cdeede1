/*
 * Supplies the small copyable types that positions, rotations, colours and rectangles are passed
 * around as. The Lerp functions clamp t through Mathf::Clamp01, while the LerpUnclamped ones
 * extrapolate. Degenerate input such as a zero-length vector mostly yields zero or identity
 * instead of NaN, so callers that need a real direction must test for that. Vectors and colours
 * compare exactly, but quaternions compare with a tolerance. Fields are public and unchecked, so
 * unit length and ranges are up to whoever writes them.
 */
#pragma once
// Value types of the engine: vectors, quaternions, colours and scalar helpers.
// World space is left-handed (x right, y up, z forward); euler angles are degrees applied
// Z, then X, then Y, and read back in [0, 360).

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

/// Scalar helpers with the names game code expects.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest normal float, fit for guarding a divisor against zero. It is far too small as a
  // tolerance between computed values; Approximately serves that purpose.
  static constexpr float Epsilon = 1.17549435e-38f;
  static constexpr float Infinity = INFINITY;

  // Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // The equality test avoids dividing by zero. A reversed range works too: (10, 0, 2.5) gives -7.5
  // / -10 = 0.75.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  /// True when the two floats differ by less than a small relative tolerance.
  static bool Approximately(float a, float b) {
    // The tolerance is 1e-6 for magnitudes up to 1 and grows with the larger value beyond that:
    // near 1000 it is about 0.001.
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f);
  }
  // Zero counts as positive, so the result is 1 or -1 and never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Abs(float v) { return std::fabs(v); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Sin(float v) { return std::sin(v); }
  static float Cos(float v) { return std::cos(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Pow(float b, float e) { return std::pow(b, e); }
  // In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // banker's rounding at .5
  // Rounds down for negatives as well: -0.5 gives -1, where a plain cast would give 0.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float Round(float v) { return std::nearbyint(v); }
  /// Wraps t into [0, length).
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  static float PingPong(float t, float length) {
    // A full cycle is up and back, twice the length. With length 3, t = 5 stays 5 and gives 3 - |5
    // - 3| = 1; t = 7 wraps to 1 and also gives 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  static float MoveTowards(float cur, float target, float maxDelta) {
    // Returning the target itself within the last step ends the motion exactly there, without
    // overshooting and swinging back. A negative maxDelta moves away from the target.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
  }
  /// Shortest signed difference between two angles in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Over half a turn is shorter the other way. From 350 to 10 the wrapped difference is 20; from
    // 10 to 350 it is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion eases in and out: t = 0.25
    // gives 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
};

/// Two-component float vector (screen points, grid points, UI sizes).
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison: results reached by different arithmetic may differ in the last bit and
  // compare unequal.
  constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become zero, which avoids dividing by almost nothing. The
    // result is therefore not guaranteed to have length 1.
    return m > 1e-5f ? *this / m : zero();
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

/// Two-component int vector (grid cells).
struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vector2Int& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vector2Int& o) const { return !(*this == o); }
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

/// Three-component float vector (world positions, directions, euler angles, scales).
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Deliberately usable as an implicit conversion: a Vector2 can be passed wherever a Vector3 is
  // expected, landing on the z = 0 plane.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }
  // No range check: an index other than 0 or 1 selects z, so callers keep i within 0 to 2.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root; compare it with a squared limit, such as 25 for a distance of 5.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Operand order sets the sign: right x up is forward, and up x right is back. LookRotation
    // depends on this order to build its axes.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  /// Moves cur towards target by at most maxDelta, never past it.
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    // The zero test matters when maxDelta is negative and cur is already at the target; the
    // division below would otherwise give NaN.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vector3 a, Vector3 b) {
    float den = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero-length vector has no direction, so the angle is reported as 0.
    if (den < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(a, b) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vector3 Project(Vector3 v, Vector3 n) {
    float d = Dot(n, n);
    // Dividing by n's squared length means n need not be a unit vector. For v = (3, 4, 0) and n =
    // (0, 2, 0), 8 / 4 = 2 gives (0, 4, 0).
    return d < Mathf::Epsilon ? zero() : n * (Dot(v, n) / d);
  }
  // Removes the part along n, leaving (3, 0, 0) in the Project example. A zero n removes nothing
  // and returns v.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
  // 3, 0).
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// Four-component float vector.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

/// Unit quaternion rotation.
struct Quaternion {
  // w starts at 1 so that a default quaternion is the identity; four zeros would not be a
  // rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  // Stores the values as given; the caller supplies unit length or calls normalized().
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation by the euler angles (degrees): Z first, then X, then Y.
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose forward is `forward` and whose up is as close as possible to `up`.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Negating the vector part inverts a unit quaternion only; at other lengths the result would
  // also be scaled.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // For unit quaternions this is the cosine of half the angle between them. A negative value means
  // they lie on opposite signs, which Lerp and Slerp correct by flipping b.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  Quaternion normalized() const;
  /// Euler angles (degrees) in [0, 360) that Euler() maps back to this rotation.
  Vector3 eulerAngles() const;
  // a * b rotates by b first and then by a, so swapping the operands generally changes the result.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
  // The absolute value makes q and -q equal, since both describe the same rotation. Both sides
  // should be unit length, and rotations within roughly 0.16 degrees of each other compare equal.
  bool operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

/// Linear RGBA colour with components in [0, 1].
struct Color {
  // Alpha defaults to 1, so a default colour is opaque black, unlike clear().
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure (1, 1, 0): ToHtml writes this one as #FFEB04FF.
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static Color LerpUnclamped(Color a, Color b, float t) {
    // With t outside 0 to 1 the components can leave the [0, 1] range; ToHtml clamps them when
    // writing.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  /// Parses "#rgb", "#rrggbb" or "#rrggbbaa" (the '#' is optional); false on anything else.
  static bool TryParseHtml(const std::string& text, Color& out);
  /// "#RRGGBBAA" in upper case.
  std::string ToHtml() const;
  // Exact, so a trip through ToHtml and TryParseHtml can break equality: 0.5 is written as 80 and
  // read back as 128 / 255, about 0.502.
  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

/// A half-line: origin and unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  // Normalizing here makes GetPoint's distance a true length in world units. A zero d stays zero,
  // and GetPoint then returns the origin for finite distances. Writing to direction directly
  // bypasses this step.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned rectangle (x, y is the minimum corner).
struct Rect {
  // Sizes are meant to be non-negative; with a negative width or height Contains is false for all
  // points.
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // The minimum edges are inside and the maximum edges outside, so adjoining rectangles don't both
  // claim a shared edge: (10, 5) is outside Rect(0, 0, 10, 10) but inside Rect(10, 0, 10, 10).
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace engine
