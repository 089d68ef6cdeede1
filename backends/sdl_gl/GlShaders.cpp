/*
 * Holds the GLSL ES 3.00 sources for meshes, the sun's shadow map, particle quads and UI quads,
 * and turns a pair of sources into a linked program. The sources are plain strings; BuildProgram
 * compiles both stages through Compile, links them and hands the program to the caller, who then
 * owns it. A vertex and a fragment source meet only through the names and types of their shared
 * variables, and the vertex buffers through fixed attribute locations, so a change on one side has
 * to be made on the other. Building needs a current GL context.
 */
#include "backends/sdl_gl/GlShaders.h"

#include <vector>

namespace backends::sdl_gl {

// The per-instance buffer has to match locations 4 to 12, with one matrix column or one vec4 in
// each. The shadow coordinate comes from the same world position as the screen position and goes
// out undivided, because the fragment stage divides by w. Tint and extra are flat since they are
// the same over a whole instance.
const char* ShaderSources::SceneVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
// Per instance: where it stands, how its normals turn, its own colour values.
layout(location = 4) in mat4 a_model;         // 4-7
layout(location = 8) in mat3 a_normalMatrix;  // 8-10
layout(location = 11) in vec4 a_tint;         // _Color
layout(location = 12) in vec4 a_extra;        // _Albedo rgb x a, _GrayscaleIntensity
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_shadow;
flat out vec4 v_tint;
flat out vec4 v_extra;
void main() {
  vec4 world = a_model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = normalize(a_normalMatrix * a_normal);
  v_color = a_color;
  v_tint = a_tint;
  v_extra = a_extra;
  v_uv = a_uv;
  v_shadow = u_lightViewProj * world;
  gl_Position = u_viewProj * world;
}
)";
}

// The text has no #version line, so that BuildProgram can put the defines ahead of it; both MODE
// and SHADOWS are needed, as ES rejects an undefined name in #if. With 16 shadow taps, tap 5 sits
// at (1, 1) - 1.5 = (-0.5, -0.5) spacings from the centre, and taps 0, 3, 12 and 15 fall on the
// guide corners. A zero u_sunDir still gives a wrap of 0.25 / 1.25 = 0.2, so u_sunColor must be
// zero too for no sunlight. The tiny offset in h keeps normalize from a zero vector when l and v
// cancel.
const char* ShaderSources::SceneFragment() {
  // Compiled once per MODE (0 lit body, 1 parking pattern, 2 water, 3 unlit) and SHADOWS (0/1):
  // software GL runs both sides of every branch, so the variants are separate programs.
  return R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_shadow;
flat in vec4 v_tint;           // _Color
flat in vec4 v_extra;          // rgb: _Albedo (added light), a: _GrayscaleIntensity
uniform vec4 u_tiling;         // _Tiling
uniform float u_blend;         // _BlendCoef
uniform vec4 u_lineColor;      // _LineColor
uniform sampler2D u_mainTex;   // white when the material has none
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_sunDir;         // direction the light travels (zero: no sun)
uniform vec3 u_sunColor;
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform int u_shadowTaps;      // 16: the full kernel
uniform float u_shadowBias;    // in shadow depth units
uniform int u_pointCount;
uniform vec3 u_pointPos[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];
uniform float u_time;
out vec4 o_color;

#if SHADOWS
float Shadow(vec3 n) {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  float ndl = max(dot(n, -u_sunDir), 0.0);
  float bias = u_shadowBias * mix(2.5, 1.0, ndl);
  float z = p.z - bias;
  float spacing = 1.25 * u_shadowTexel;
  // 4 x 4 hardware-filtered taps give a soft edge a few texels wide, but only near an edge do
  // they differ. Five guide taps first, the kernel's corners and its centre: where they agree the
  // pixel is wholly lit or wholly shaded (a shadow a texel wide still meets one of them), and the
  // centre tap is the answer.
  float g = textureLod(u_shadowMap, vec3(p.xy, z), 0.0);
  float c0 = textureLod(u_shadowMap, vec3(p.xy + vec2(-1.5, -1.5) * spacing, z), 0.0);
  float c1 = textureLod(u_shadowMap, vec3(p.xy + vec2(1.5, -1.5) * spacing, z), 0.0);
  float c2 = textureLod(u_shadowMap, vec3(p.xy + vec2(-1.5, 1.5) * spacing, z), 0.0);
  float c3 = textureLod(u_shadowMap, vec3(p.xy + vec2(1.5, 1.5) * spacing, z), 0.0);
  float lo = min(min(min(c0, c1), min(c2, c3)), g);
  float hi = max(max(max(c0, c1), max(c2, c3)), g);
  // The full kernel near edges. Its length is a uniform so that it stays a loop: software GL then
  // skips it for every block of pixels that does not need it (an if would run for all of them).
  int first = hi - lo > 0.001 ? 0 : u_shadowTaps;
  float sum = 0.0;
  for (int i = first; i < u_shadowTaps; ++i) {
    vec2 o = (vec2(float(i % 4), float(i / 4)) - 1.5) * spacing;
    sum += textureLod(u_shadowMap, vec3(p.xy + o, z), 0.0);
  }
  float lit = first == 0 ? sum / float(u_shadowTaps) : g;
  // Outside the map nothing is shadowed.
  vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
  lit = mix(1.0, lit, inside.x * inside.y * step(p.z, 1.0));
  return mix(1.0, lit, u_shadowStrength);
}
#endif

vec3 Grey(vec3 c, float k) {
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  return mix(c, vec3(l), k);
}

void main() {
  vec3 n = normalize(v_normal);
  n = gl_FrontFacing ? n : -n;
  float alpha = v_tint.a;
#if MODE == 1
  // Parking bays: lines between u_tiling.x bays across and u_tiling.y rows along the ground.
  vec2 g = v_uv * max(u_tiling.xy, vec2(1.0));
  vec2 f = abs(fract(g + 0.5) - 0.5);
  vec2 w = fwidth(g) * 1.2;
  vec2 lineW = vec2(0.035, 0.02) * vec2(1.0, max(u_tiling.x, 1.0) / max(u_tiling.y, 1.0));
  vec2 edge = smoothstep(lineW + w, lineW, f);
  // Rows have no line across their middle: only the bays' side lines and the rows' ends.
  float line = max(edge.x * step(0.06, fract(g.y)) * step(fract(g.y), 0.94), edge.y);
  vec3 plain = v_color.rgb * v_tint.rgb;
  vec3 base = mix(mix(plain, u_lineColor.rgb, line * u_lineColor.a), plain, clamp(u_blend, 0.0, 1.0));
#elif MODE == 2
  // Water: two drifting ripples shading the colour, a little brighter on the crests.
  vec2 q = v_world.xz;
  float r = sin(q.x * 0.9 + u_time * 1.3) * sin(q.y * 0.7 - u_time * 1.1) +
            0.5 * sin((q.x + q.y) * 1.7 + u_time * 2.0);
  vec3 base = v_color.rgb * v_tint.rgb * (1.0 + 0.06 * r);
  n = normalize(n + vec3(0.08 * r, 0.0, 0.05 * r));
#else
  // Vertex alpha is the paint mask: 1 takes the material colour, 0 keeps the vertex colour.
  vec3 base = mix(v_color.rgb, v_color.rgb * v_tint.rgb, v_color.a);
#endif
  vec4 t = texture(u_mainTex, v_uv);
  base *= t.rgb;
  alpha *= t.a;
  base = Grey(base, clamp(v_extra.a, 0.0, 1.0));
#if MODE == 3
  vec3 color = base;
#else
  // Hemisphere ambient, a soft wrapped sun, gentle highlights, a faint rim.
  vec3 light = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  vec3 v = normalize(u_eye - v_world);
  vec3 l = -u_sunDir;
  float wrap = max((dot(n, l) + 0.25) / 1.25, 0.0);
#if SHADOWS
  float sh = Shadow(n);
#else
  float sh = 1.0;
#endif
  light += u_sunColor * wrap * sh;
  vec3 h = normalize(l + v + vec3(0.0, 1e-4, 0.0));
#if MODE == 2
  vec3 spec = u_sunColor * 0.5 * pow(max(dot(n, h), 0.0), 60.0) * sh;
#else
  vec3 spec = u_sunColor * 0.12 * pow(max(dot(n, h), 0.0), 24.0) * sh;
#endif
  for (int i = 0; i < 4; ++i) {
    if (i >= u_pointCount) break;
    vec3 d = u_pointPos[i] - v_world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_pointRange[i], 0.0, 1.0);
    light += u_pointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
  }
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
  vec3 color = base * light + spec + rim * u_sky;
#endif
  color += v_extra.rgb;
  o_color = vec4(color, alpha);
}
)";
}

// Reads the position and model matrix from the same locations as SceneVertex, so one mesh and
// instance layout serves both passes. The light matrix must be the one the scene pass gets, or the
// depths stored here would not line up with v_shadow there.
const char* ShaderSources::ShadowVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 4) in mat4 a_model;
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * a_model * vec4(a_pos, 1.0); }
)";
}

// The scene shader compares against depth, which the rasteriser writes without help from this
// stage; the constant colour carries no information.
const char* ShaderSources::ShadowFragment() {
  return R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";
}

// There is no model matrix: the positions must already be in world space, with each quad's corners
// spread out before upload. The corner value is interpolated so that the fragment stage can take
// its length as the distance from the disc's centre.
const char* ShaderSources::ParticleVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_corner;
out vec4 v_color;
void main() {
  v_corner = a_corner;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";
}

// The colour goes out straight, with the fade in alpha alone, unlike UiFragment's premultiplied
// output, so the two need different blend functions.
const char* ShaderSources::ParticleFragment() {
  return R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_corner);
  float a = smoothstep(1.0, 0.35, r);
  if (a <= 0.003) discard;
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";
}

// The kind is flat and taken from one vertex of each triangle, so a quad's vertices should all
// carry the same value. Passing it per vertex lets solids, sprites and glyphs share one draw call.
const char* ShaderSources::UiVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_fill;   // radial (0/1), amount, origin, clockwise (0/1)
layout(location = 5) in float a_kind;  // 0 solid, 1 sprite, 2 glyph
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_fill;
flat out float v_kind;
void main() {
  v_kind = a_kind;
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_fill = a_fill;
  gl_Position = u_proj * vec4(a_pos, 1.0);
}
)";
}

// For the radial fill, origin 2 gives a start angle of pi * (1 - 0.5) = pi / 2, the top. Clockwise
// with amount 0.25, a pixel up and to the right at pi / 4 has swept pi / 4 and stays, while one on
// the left at pi has swept -pi / 2, which wraps to 3 pi / 2 and is discarded. Glyph coverage
// scales colour and alpha together, which keeps the result premultiplied; blending must therefore
// take the source colour at full weight.
const char* ShaderSources::UiFragment() {
  return R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_fill;
flat in float v_kind;      // 0 solid, 1 sprite, 2 glyph: one quad each, so one kind per primitive
uniform sampler2D u_tex;     // the sprite page (white for solids)
uniform sampler2D u_glyphs;  // glyph coverage
out vec4 o_color;
void main() {
  if (v_fill.x > 0.5) {
    // Radial fill around the centre, starting at the origin side (0 bottom, 1 right, 2 top,
    // 3 left), clockwise or counter-clockwise.
    vec2 d = v_local - 0.5;
    float start = 3.14159265 * (0.5 * v_fill.z - 0.5);  // angle of the origin side
    float a = atan(d.y, d.x);
    float swept = v_fill.w > 0.5 ? start - a : a - start;
    swept = mod(swept + 6.28318531, 6.28318531);
    if (swept > v_fill.y * 6.28318531) discard;
  }
  // Premultiplied out: sprite texels are stored premultiplied, the vertex colour is straight.
  vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
  if (v_kind > 1.5) c *= texture(u_glyphs, v_uv).r;
  else if (v_kind > 0.5) c *= texture(u_tex, v_uv);
  if (c.a <= 0.002) discard;
  o_color = c;
}
)";
}

namespace {
// Returns the shader, which the caller must delete, or 0 with the stage and the driver's log in
// `error`. On success `error` is left as it was, so the return value is the test, not the string.
GLuint Compile(GLenum kind, const char* src, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating zero. With no log it is 0, and the single zeroed
    // byte still makes an empty C string for the message below.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Returns 0 on failure, with nothing left for the caller to free. `defines` reaches only a
// fragment text without its own #version line; for the others it is ignored. Each define needs its
// own line, as in "#define MODE 1\n#define SHADOWS 0\n". Sampler uniforms start at texture unit 0,
// so a program with several needs its units set before drawing.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error, const std::string& defines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  std::string fsText = fragment;
  // ES 3.00 wants #version ahead of everything else, so the defines go between it and the body.
  // The test looks at position 0 only: a text that starts with a line break counts as having no
  // version.
  if (fsText.rfind("#version", 0) != 0) fsText = "#version 300 es\n" + defines + fsText;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), error);
  if (!fs) {
    // The vertex shader has already compiled and is not attached to a program yet, so it has to be
    // freed here.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once the program goes. From here on,
  // deleting the program is enough to clean up, on the failed link path too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    // The log is copied into `error` before the program it belongs to is deleted.
    error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace backends::sdl_gl
