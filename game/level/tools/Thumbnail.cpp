/*
 * Paints a level from above into an RGBA buffer using nothing but filled rectangles.
 * RenderThumbnail scales cell coordinates to pixels, shifts them by the one-cell margin and hands
 * each rectangle to Fill, which rounds and clips it. Later rectangles overwrite earlier ones, so
 * the drawing order decides what stays visible: ground, lines, obstacles, walker paths, then cars.
 */
#include "game/level/tools/Thumbnail.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelFiles.h"

namespace game {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBorder{52, 58, 64};
constexpr Rgb kGround{120, 128, 136};
constexpr Rgb kLine{150, 158, 166};
constexpr Rgb kObstacle{40, 40, 44};
constexpr Rgb kWalker{250, 210, 90};
constexpr Rgb kCars[] = {{230, 80, 70}, {70, 150, 230}, {250, 170, 60}, {110, 200, 120}, {190, 110, 220}};

// The right and bottom edges are exclusive, so rectangles sharing an edge neither overlap nor
// leave a gap. One that is empty or wholly outside the picture paints nothing.
void Fill(Picture& p, float x0, float y0, float x1, float y1, Rgb c) {
  int a = std::max(0, static_cast<int>(std::lround(x0))), b = std::max(0, static_cast<int>(std::lround(y0)));
  int e = std::min(p.width, static_cast<int>(std::lround(x1))),
      f = std::min(p.height, static_cast<int>(std::lround(y1)));
  for (int y = b; y < f; ++y)
    for (int x = a; x < e; ++x) {
      uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
    }
}

Rgb Darker(Rgb c) { return {uint8_t(c.r * 0.55f), uint8_t(c.g * 0.55f), uint8_t(c.b * 0.55f)}; }

}  // namespace

Picture RenderThumbnail(const Level& level, int s) {
  s = std::max(1, s);
  Picture p;
  // Fractional lots round up before the margins are added: a width of 10.5 gives 13 cells, or 52
  // pixels at 4 per cell.
  int cw = static_cast<int>(std::ceil(level.size.x)) + 2, ch = static_cast<int>(std::ceil(level.size.y)) + 2;
  p.width = cw * s;
  p.height = ch * s;
  p.rgba.assign(size_t(p.width) * p.height * 4, 255);
  Fill(p, 0, 0, float(p.width), float(p.height), kBorder);
  float ox = float(s), oy = float(s), fs = float(s);
  Fill(p, ox, oy, ox + level.size.x * fs, oy + level.size.y * fs, kGround);
  // Parking lines every three cells.
  for (int x = 3; x < static_cast<int>(level.size.x); x += 3)
    Fill(p, ox + x * fs, oy, ox + x * fs + std::max(1.0f, fs / 4), oy + level.size.y * fs, kLine);
  for (const auto& o : level.obstacles) {
    if (!o.element) continue;
    GridRect r = Footprint(o, level.size.y);
    Fill(p, ox + r.x0 * fs, oy + r.y0 * fs, ox + r.x1 * fs, oy + r.y1 * fs, kObstacle);
  }
  for (const auto& m : level.movements) {
    if (m.isDefault) continue;
    // Writing the test as i + 1 keeps an empty list from wrapping below zero; a single point draws
    // nothing.
    for (size_t i = 0; i + 1 < m.positions.size(); ++i) {
      auto a = m.positions[i], b = m.positions[i + 1];
      Fill(p, ox + (std::min(a.x, b.x) + 0.3f) * fs, oy + (std::min(a.y, b.y) + 0.3f) * fs,
           ox + (std::max(a.x, b.x) + 0.7f) * fs, oy + (std::max(a.y, b.y) + 0.7f) * fs, kWalker);
    }
  }
  for (size_t i = 0; i < level.movableObjects.size(); ++i) {
    const auto& c = level.movableObjects[i];
    if (!c.element) continue;
    GridRect r = Footprint(c, level.size.y);
    // The colour follows the index in the level's list, so the sixth entry repeats the first
    // colour.
    Rgb col = kCars[i % (sizeof kCars / sizeof kCars[0])];
    // At least half a pixel, so that rounding still leaves a gap between cars in touching cells.
    // At 4 pixels per cell, a car over cells 2 to 5 fills columns 13 to 23.
    float inset = std::max(0.5f, fs * 0.12f);
    float x0 = ox + r.x0 * fs + inset, y0 = oy + r.y0 * fs + inset, x1 = ox + r.x1 * fs - inset,
          y1 = oy + r.y1 * fs - inset;
    Fill(p, x0, y0, x1, y1, col);
    // The windscreen at the front end (yaw 0 faces the far edge, at the top).
    int a = ((c.angle % 360) + 360) % 360;
    float band = fs * 1.2f;
    Rgb d = Darker(col);
    if (a == 0) Fill(p, x0, y0 + band * 0.5f, x1, y0 + band, d);
    if (a == 180) Fill(p, x0, y1 - band, x1, y1 - band * 0.5f, d);
    if (a == 90) Fill(p, x1 - band, y0, x1 - band * 0.5f, y1, d);
    if (a == 270) Fill(p, x0 + band * 0.5f, y0, x0 + band, y1, d);
  }
  return p;
}

}  // namespace game
