/*
 * Builds the list of UI sprites and holds the code that paints them. AllSprites only fills in
 * names, sizes, borders and callbacks; no pixel is touched until a caller runs a sprite's paint on
 * a Canvas. The painters combine distance functions into shapes and fill them back to front, so
 * the order of the Fill calls decides what hides what. Sticker, StoreCard, CarSide and BoatSide
 * carry the shared looks, and small marks and badges go on top. Most positions are fractions of
 * the canvas width, but outlines and some shapes are in fixed pixels, so a sprite's size and its
 * painter belong together.
 */
#include "apps/spritegen/Sprites.h"

#include <cmath>

namespace spritegen {
namespace {

constexpr float kPi = 3.14159265f;
// Both colours are set by a call to Hex during start-up, and the painters read them when they run.
// Painting from another source file's static initialiser could therefore see them before they are
// set.
const Rgba kOutline = Hex("#3a2f5b");
const Rgba kWhite = Hex("#ffffff");

/// A box turned by `angle` radians about its centre.
Sdf RotBox(P c, P half, float radius, float angle) {
  // The box is built around the origin and the query point is turned by minus `angle` instead.
  // Turning keeps lengths, so the result is still a distance in pixels. With y down a positive
  // angle turns clockwise on screen: at a quarter turn the point one pixel below the centre maps
  // to (1, 0), on the box's own x axis.
  Sdf b = RoundBox({0, 0}, half, radius);
  float cs = std::cos(angle), sn = std::sin(angle);
  // Captures by value because the returned function outlives this call and its locals.
  return [=](P p) {
    float x = p.x - c.x, y = p.y - c.y;
    return b({x * cs + y * sn, -x * sn + y * cs});
  };
}

/// The casual "sticker" look: a soft drop shadow, a dark outline, a vertical gradient and a
/// glossy highlight over the upper part.
void Sticker(Canvas& c, const Sdf& shape, Rgba fill, float outline, float top, float bottom) {
  // The shadow has to be painted first, as the outline and the fill then cover all but its lower
  // fringe. With an outline of 4 it sits 3.6 pixels lower and its edge is 3.6 pixels soft.
  c.Fill(Moved(Grow(shape, outline), {0, outline * 0.9f}), Hex("#00000040"), outline * 0.9f);
  c.Fill(Grow(shape, outline), kOutline);
  // `top` and `bottom` are canvas rows given by the caller, not measured from the shape. If they
  // don't roughly match its extent, the gradient and the gloss line below land in the wrong place.
  c.FillGradient(shape, Shade(fill, 1.18f), Shade(fill, 0.86f), top, bottom);
  float h = bottom - top;
  Sdf gloss = Intersect(Grow(shape, -outline * 0.6f), [=](P p) { return p.y - (top + h * 0.42f); });
  c.Fill(gloss, WithAlpha(kWhite, 0.22f));
}

void Button(Canvas& c, Rgba color) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The lip is the button's lower side and the face lies on it. At 160 x 104 the lip spans rows 14
  // to 98 and the face rows 8 to 90, so the last 8 rows of lip stay visible as a darker edge.
  Sdf lip = RoundBox({w / 2, h / 2 + 4}, {w / 2 - 6, h / 2 - 10}, 30);
  Sdf face = RoundBox({w / 2, h / 2 - 3}, {w / 2 - 6, h / 2 - 11}, 30);
  c.Fill(Moved(Grow(lip, 2), {0, 3}), Hex("#00000038"), 4);
  c.Fill(Grow(lip, 3), kOutline);
  c.Fill(lip, Shade(color, 0.7f));
  c.FillGradient(face, Shade(color, 1.2f), color, 8, h - 16);
  // Rows 13 to 27 at any canvas height. That is inside the 44 pixel top border AllSprites gives
  // the buttons, so nine-slice stretching doesn't make the shine taller.
  Sdf shine = RoundBox({w / 2, 20}, {w / 2 - 22, 7}, 7);
  c.Fill(shine, WithAlpha(kWhite, 0.35f));
}

void Panel(Canvas& c, Rgba fill, Rgba edge, float radius) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // At 128 x 128 the box covers columns 10 to 118 and rows 10 to 114. With a radius of 36 the
  // upper left corner ends at 46 on both axes, inside the borders of 52 and 48; a larger radius
  // needs larger borders.
  Sdf box = RoundBox({w / 2, h / 2 - 2}, {w / 2 - 10, h / 2 - 12}, radius);
  c.Fill(Moved(box, {0, 5}), Hex("#00000030"), 6);
  c.Fill(Grow(box, 4), edge);
  c.FillGradient(box, Shade(fill, 1.05f), fill, 10, h - 10);
}

/// A car seen from the side, facing right, centred at `m`, `s` pixels per unit (about 4 x 2).
void CarSide(Canvas& c, P m, float s, Rgba body, float alpha = 1) {
  // Every colour of the car passes through `alpha`. Below 1 the layers show through each other,
  // since the outline is a full silhouette under the body: at 0.5 the two together reach an
  // opacity of 0.75.
  Rgba o = WithAlpha(kOutline, alpha);
  // The lower body runs from 0.4 s above `m.y` to 0.7 s below it. The cabin's base at -0.3 s lies
  // inside that range, so the union has no gap.
  Sdf lower = RoundBox({m.x, m.y + 0.15f * s}, {2.0f * s, 0.55f * s}, 0.45f * s);
  Sdf cabin = Polygon({{m.x - 1.2f * s, m.y - 0.3f * s},
                       {m.x - 0.8f * s, m.y - 1.1f * s},
                       {m.x + 0.6f * s, m.y - 1.1f * s},
                       {m.x + 1.3f * s, m.y - 0.3f * s}});
  Sdf shape = Union(lower, Grow(cabin, 0.12f * s));
  // The outline is grown from the joined shape and filled whole, so it must come before the body
  // that covers its middle.
  c.Fill(Grow(shape, 0.14f * s), o);
  c.FillGradient(shape, WithAlpha(Shade(body, 1.15f), alpha), WithAlpha(Shade(body, 0.85f), alpha), m.y - s,
                 m.y + 0.7f * s);
  // The windows stop at -0.05 s and start again at 0.1 s, and the strip of body colour between
  // them reads as the door post.
  Sdf win1 = Polygon({{m.x - 1.0f * s, m.y - 0.3f * s},
                      {m.x - 0.7f * s, m.y - 0.9f * s},
                      {m.x - 0.05f * s, m.y - 0.9f * s},
                      {m.x - 0.05f * s, m.y - 0.3f * s}});
  Sdf win2 = Polygon({{m.x + 0.1f * s, m.y - 0.3f * s},
                      {m.x + 0.1f * s, m.y - 0.9f * s},
                      {m.x + 0.55f * s, m.y - 0.9f * s},
                      {m.x + 1.05f * s, m.y - 0.3f * s}});
  c.Fill(Union(win1, win2), WithAlpha(Hex("#bfe8ff"), alpha));
  // Each wheel is three concentric discs, largest first, as each one covers the middle of the one
  // before. Their centres lie on the bottom edge of the body, 0.7 s below `m.y`.
  for (float x : {-1.15f, 1.15f}) {
    c.Fill(Circle({m.x + x * s, m.y + 0.7f * s}, 0.5f * s), o);
    c.Fill(Circle({m.x + x * s, m.y + 0.7f * s}, 0.38f * s), WithAlpha(Hex("#4a4f5c"), alpha));
    c.Fill(Circle({m.x + x * s, m.y + 0.7f * s}, 0.17f * s), WithAlpha(Hex("#dfe4ec"), alpha));
  }
  // The headlight ends at 1.99 s, just inside the body's front edge at 2.0 s.
  c.Fill(RoundBox({m.x + 1.85f * s, m.y + 0.05f * s}, {0.14f * s, 0.12f * s}, 0.06f * s),
         WithAlpha(Hex("#fff3b0"), alpha));
}

/// A boat seen from the side, bow to the right.
void BoatSide(Canvas& c, P m, float s, Rgba hull) {
  Sdf h = Polygon({{m.x - 2.0f * s, m.y - 0.1f * s},
                   {m.x + 2.2f * s, m.y - 0.1f * s},
                   {m.x + 1.4f * s, m.y + 0.8f * s},
                   {m.x - 1.7f * s, m.y + 0.8f * s}});
  Sdf cabin = RoundBox({m.x - 0.3f * s, m.y - 0.6f * s}, {0.9f * s, 0.5f * s}, 0.15f * s);
  // One silhouette behind both parts; hull and cabin are filled over it afterwards. The cabin's
  // bottom and the hull's top meet at -0.1 s.
  c.Fill(Grow(Union(h, cabin), 0.14f * s), kOutline);
  c.Fill(cabin, kWhite);
  c.Fill(RoundBox({m.x - 0.3f * s, m.y - 0.65f * s}, {0.65f * s, 0.22f * s}, 0.08f * s), Hex("#bfe8ff"));
  c.FillGradient(h, Shade(hull, 1.15f), Shade(hull, 0.85f), m.y - 0.1f * s, m.y + 0.8f * s);
  // The lambda is a horizontal band, negative within 0.1 s of its centre line. Intersecting it
  // with the hull cuts the stripe's ends along the slanted sides.
  c.Fill(Intersect(h, [=](P p) { return std::fabs(p.y - (m.y + 0.12f * s)) - 0.1f * s; }), kWhite);
  // The water line is the widest part of the boat, reaching 2.52 s to each side with its round
  // ends. Check it first against the canvas edge when changing a boat's scale.
  c.Fill(Capsule({m.x - 2.4f * s, m.y + 1.05f * s}, {m.x + 2.4f * s, m.y + 1.05f * s}, 0.12f * s), Hex("#8fdcff"));
}

/// A small round badge in a corner (plus, cross, ...), drawn by `mark` inside a circle.
void Badge(Canvas& c, P at, float r, Rgba fill, const std::function<void(P, float)>& mark) {
  // The dark rim is always 3 pixels, so a badge takes up r + 3 around `at`.
  c.Fill(Circle(at, r + 3), kOutline);
  c.FillGradient(Circle(at, r), Shade(fill, 1.15f), Shade(fill, 0.9f), at.y - r, at.y + r);
  // The mark is called before Badge returns, which is why callers can pass lambdas that capture
  // their canvas by reference.
  mark(at, r);
}

void PlusMark(Canvas& c, P at, float r) {
  c.Fill(Union(RoundBox(at, {r * 0.55f, r * 0.16f}, r * 0.08f), RoundBox(at, {r * 0.16f, r * 0.55f}, r * 0.08f)),
         kWhite);
}

// `r0` is the radius of the tips and `r1` that of the notches between them.
Sdf Star(P c, float r0, float r1) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart, alternate between the radii. They start at -90 degrees, which
    // is straight up with y down. For centre (64, 68) and radii 54 and 24 the first tip is (64,
    // 14) and the next notch about (78.1, 48.6).
    float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 ? r1 : r0;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(pts);
}

Sdf Gear(P c, float r, int teeth) {
  Sdf g = Circle(c, r);
  for (int i = 0; i < teeth; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(teeth);
    // A tooth is centred on the rim and turned by its own angle, so its long side points outwards.
    // It reaches from 0.7 r to 1.3 r, so the finished gear is wider than `r` suggests: 38.4 gives
    // a reach of about 49.9.
    g = Union(g, RotBox({c.x + std::cos(a) * r, c.y + std::sin(a) * r}, {r * 0.3f, r * 0.22f}, r * 0.08f, a));
  }
  // The hole is cut after all teeth are joined. They start at 0.7 r, so they stay clear of its
  // 0.42 r radius. With no teeth the loop is skipped and a plain ring results.
  return Subtract(g, Circle(c, r * 0.42f));
}

// The part of a ring between angles `a0` and `a1` in radians, with a0 < a1. Angles run clockwise
// on screen from the right, so -pi to 0 is the upper half.
Sdf Arc(P c, float r, float w, float a0, float a1) {
  Sdf ring = Ring(c, r, w);
  return [=](P p) {
    float a = std::atan2(p.y - c.y, p.x - c.x);
    float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
    // Wraps the difference into -pi to pi, so an arc may cross the point where atan2 jumps or end
    // beyond pi. For -0.35 pi to 1.45 pi the middle is 0.55 pi and the half width 0.9 pi. A point
    // at -0.9 pi differs by -1.45 pi, which wraps to 0.55 pi and counts as inside.
    float d = std::remainder(a - mid, 2 * kPi);
    // Multiplying by the radius turns the excess angle into an arc length, so it is in pixels like
    // the ring's distance. The larger of the two is the intersection.
    float outside = (std::fabs(d) - half) * r;
    return std::max(ring(p), outside);
  };
}

void CoinIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  // The width serves for both axes here and in the other icon painters, so they need a square
  // canvas, as Icon makes.
  P m{w / 2, w / 2};
  float r = w * 0.42f;
  c.Fill(Moved(Circle(m, r + 3), {0, 4}), Hex("#00000038"), 4);
  c.Fill(Circle(m, r + 3), Hex("#a8640a"));
  c.FillGradient(Circle(m, r), Hex("#ffe27a"), Hex("#f3a81c"), m.y - r, m.y + r);
  c.Fill(Ring(m, r * 0.74f, r * 0.08f), Hex("#d98a10"));
  c.Fill(RoundBox(m, {r * 0.2f, r * 0.2f}, r * 0.04f), Hex("#b8700c"));
  // The glint is the overlap of a slightly smaller coin and a circle up and to the left, so it
  // can't spill over the coin's edge.
  c.Fill(Intersect(Circle(m, r * 0.9f), Circle({m.x - r * 0.35f, m.y - r * 0.4f}, r * 0.45f)),
         WithAlpha(kWhite, 0.45f));
}

void VideoIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  Sdf body = RoundBox({w / 2, w / 2}, {w * 0.4f, w * 0.3f}, w * 0.1f);
  Sticker(c, body, Hex("#ff6b5e"), 4, w * 0.2f, w * 0.8f);
  // The corners average to x = 0.5 w, which puts the triangle's centre of mass in the middle of
  // the body.
  c.Fill(Polygon({{w * 0.42f, w * 0.36f}, {w * 0.66f, w * 0.5f}, {w * 0.42f, w * 0.64f}}), kWhite);
}

void HandIcon(Canvas& c) {
  // The hand is laid out on a 160 unit grid. `S` scales points, half sizes and offsets alike; at
  // the registered size of 160 one unit is one pixel.
  float s = c.width() / 160.0f;
  auto S = [s](float x, float y) { return P{x * s, y * s}; };
  Rgba skin = Hex("#ffd9b8");
  Sdf finger = Capsule(S(62, 28), S(62, 92), 14 * s);
  Sdf palm = RoundBox(S(84, 112), S(36, 30), 18 * s);
  Sdf f2 = Capsule(S(90, 84), S(90, 100), 12 * s);
  Sdf f3 = Capsule(S(112, 88), S(112, 104), 11 * s);
  Sdf thumb = Capsule(S(44, 110), S(58, 126), 12 * s);
  Sdf hand = Union(Union(Union(finger, palm), Union(f2, f3)), thumb);
  c.Fill(Moved(Grow(hand, 4 * s), S(3, 5)), Hex("#00000040"), 5 * s);
  c.Fill(Grow(hand, 4.5f * s), kOutline);
  c.FillGradient(hand, Shade(skin, 1.05f), Hex("#f5b98f"), 20 * s, 150 * s);
  c.Fill(Capsule(S(57, 34), S(57, 60), 4 * s), WithAlpha(kWhite, 0.5f));
  // The cuff comes last. It covers rows 136 to 156 and so hides the palm's lower edge at 142
  // together with its outline.
  c.Fill(RoundBox(S(86, 146), S(36, 10), 6 * s), Hex("#5fb6ff"));
}

void PointerIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  P m{w / 2, w / 2};
  c.Fill(Circle(m, w * 0.46f), Hex("#ffffff30"), w * 0.05f);
  c.Fill(Ring(m, w * 0.36f, w * 0.07f), Hex("#ffffffc0"));
  c.Fill(Ring(m, w * 0.22f, w * 0.05f), Hex("#ffe066ff"));
  c.Fill(Circle(m, w * 0.1f), kWhite);
}

void LuckyBox(Canvas& c, bool open) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Rgba red = Hex("#ff5a6e"), ribbon = Hex("#ffd23f");
  if (open) {
    for (int i = 0; i < 8; ++i) {
      // Eight rays fan out evenly around straight up, from -0.77 to 0.77 radians off it. Each is
      // 0.12 wide at a step of 0.22, which leaves gaps of 0.1. They are painted before the box,
      // which hides the point where they meet.
      float a = -kPi / 2 + (static_cast<float>(i) - 3.5f) * 0.22f;
      c.Fill(Polygon({S(0.5f, 0.5f),
                      {w * 0.5f + std::cos(a - 0.06f) * w * 0.5f, w * 0.5f + std::sin(a - 0.06f) * w * 0.5f},
                      {w * 0.5f + std::cos(a + 0.06f) * w * 0.5f, w * 0.5f + std::sin(a + 0.06f) * w * 0.5f}}),
             Hex("#fff3a080"), 2);
    }
  }
  Sdf body = RoundBox(S(0.5f, 0.68f), S(0.34f, 0.24f), w * 0.05f);
  Sticker(c, body, red, w * 0.025f, w * 0.44f, w * 0.92f);
  // The ribbon strip is taller than the body (half height 0.3 against 0.24), so the body's own
  // outline trims it.
  c.Fill(Intersect(body, RoundBox(S(0.5f, 0.68f), S(0.07f, 0.3f), 0)), ribbon);
  if (open) {
    // The negative angle lifts the lid's right end. The ribbon below repeats the same centre and
    // angle; change them together or it slides off the lid.
    Sdf lid = RotBox(S(0.32f, 0.3f), S(0.36f, 0.09f), w * 0.04f, -0.5f);
    Sticker(c, lid, Shade(red, 1.05f), w * 0.025f, w * 0.12f, w * 0.48f);
    c.Fill(Intersect(lid, RotBox(S(0.32f, 0.3f), S(0.07f, 0.2f), 0, -0.5f)), ribbon);
    c.Fill(Star(S(0.62f, 0.22f), w * 0.09f, w * 0.04f), Hex("#ffe066"));
    c.Fill(Star(S(0.8f, 0.36f), w * 0.05f, w * 0.022f), kWhite);
  } else {
    // The closed lid overhangs the body by 0.05 w on each side and spans 0.35 to 0.53 w, which
    // hides the body's top edge at 0.44 w.
    Sdf lid = RoundBox(S(0.5f, 0.44f), S(0.39f, 0.09f), w * 0.04f);
    Sticker(c, lid, Shade(red, 1.05f), w * 0.025f, w * 0.35f, w * 0.53f);
    c.Fill(Intersect(lid, RoundBox(S(0.5f, 0.44f), S(0.07f, 0.2f), 0)), ribbon);
    // The loops are mirror images whose inner ends dip towards the middle. The knot is filled
    // last, over the place where they meet.
    Sdf bow = Union(RotBox(S(0.4f, 0.29f), S(0.1f, 0.06f), w * 0.05f, 0.5f),
                    RotBox(S(0.6f, 0.29f), S(0.1f, 0.06f), w * 0.05f, -0.5f));
    c.Fill(Grow(bow, w * 0.02f), kOutline);
    c.Fill(bow, ribbon);
    c.Fill(Circle(S(0.5f, 0.33f), w * 0.045f), Shade(ribbon, 0.85f));
  }
}

void GearIcon(Canvas& c, bool onButton) {
  float w = static_cast<float>(c.width());
  P m{w / 2, w / 2};
  // On a button the gear is a flat white mark on a blue disc; otherwise the gear itself gets the
  // sticker look.
  if (onButton) {
    Sticker(c, Circle(m, w * 0.42f), Hex("#5fb6ff"), 4, w * 0.08f, w * 0.92f);
    c.Fill(Gear(m, w * 0.22f, 8), kWhite);
  } else {
    Sdf g = Gear(m, w * 0.3f, 8);
    Sticker(c, g, Hex("#9aa6b8"), 4, w * 0.1f, w * 0.9f);
  }
}

void HomeIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sdf roof = Polygon({S(0.5f, 0.14f), S(0.9f, 0.5f), S(0.1f, 0.5f)});
  Sdf house = Union(Grow(roof, w * 0.03f), RoundBox(S(0.5f, 0.66f), S(0.28f, 0.2f), w * 0.04f));
  Sticker(c, house, Hex("#ffb347"), 4, w * 0.12f, w * 0.88f);
  c.Fill(RoundBox(S(0.5f, 0.74f), S(0.08f, 0.13f), w * 0.03f), Hex("#8a5a32"));
  // The sticker paints roof and walls in one colour, then this smaller roof recolours the inside.
  // It is grown by 0.03 w above and shrunk by 0.02 w here, so about 0.05 w of the base colour
  // stays as an edge, 6.4 pixels at 128.
  c.Fill(Grow(roof, -w * 0.02f), Hex("#ff6b5e"));
}

void ClockIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  // The centre sits a little left and low, which keeps more of the clock clear of the badge that
  // AddBadge paints in the upper right.
  P m{w * 0.48f, w * 0.52f};
  Sticker(c, Circle(m, w * 0.36f), Hex("#5fb6ff"), 4, w * 0.16f, w * 0.88f);
  c.Fill(Circle(m, w * 0.28f), kWhite);
  c.Fill(Capsule(m, {m.x, m.y - w * 0.2f}, w * 0.035f), kOutline);
  c.Fill(Capsule(m, {m.x + w * 0.14f, m.y + w * 0.06f}, w * 0.035f), kOutline);
  // The hub goes on last and covers the start of both hands.
  c.Fill(Circle(m, w * 0.05f), Hex("#ff5a6e"));
}

void BulbIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sdf bulb = Union(Circle(S(0.5f, 0.42f), w * 0.28f), RoundBox(S(0.5f, 0.66f), S(0.14f, 0.1f), w * 0.03f));
  Sticker(c, bulb, Hex("#ffd23f"), 4, w * 0.12f, w * 0.76f);
  // The cap starts at 0.73 w, above the neck's end at 0.76 w, so it has to be painted after the
  // bulb.
  c.Fill(RoundBox(S(0.5f, 0.8f), S(0.13f, 0.07f), w * 0.03f), Hex("#8d99ab"));
  c.Fill(Circle(S(0.4f, 0.34f), w * 0.08f), WithAlpha(kWhite, 0.7f));
}

void RefreshIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  P m{w / 2, w / 2};
  // The first arc runs over the top and the second under the bottom. The arrowhead on the right
  // points down and the one on the left up, so both follow a clockwise turn.
  Sdf a1 = Arc(m, w * 0.28f, w * 0.11f, -kPi * 0.95f, -kPi * 0.1f);
  Sdf a2 = Arc(m, w * 0.28f, w * 0.11f, kPi * 0.05f, kPi * 0.9f);
  Sdf h1 = Polygon({{m.x + w * 0.28f - w * 0.14f, m.y - w * 0.06f},
                    {m.x + w * 0.28f + w * 0.14f, m.y - w * 0.06f},
                    {m.x + w * 0.28f, m.y + w * 0.12f}});
  Sdf h2 = Polygon({{m.x - w * 0.28f - w * 0.14f, m.y + w * 0.06f},
                    {m.x - w * 0.28f + w * 0.14f, m.y + w * 0.06f},
                    {m.x - w * 0.28f, m.y - w * 0.12f}});
  Sticker(c, Union(Union(a1, a2), Union(h1, h2)), Hex("#43d17a"), 4, w * 0.15f, w * 0.85f);
}

// Two discs form the lobes and a triangle the point. For centre (64, 60) and r = 44 the heart runs
// from row 27 to about 106, which fits the gradient range used for the revive prop.
Sdf Heart(P m, float r) {
  return Union(
      Union(Circle({m.x - r * 0.5f, m.y - r * 0.2f}, r * 0.55f), Circle({m.x + r * 0.5f, m.y - r * 0.2f}, r * 0.55f)),
      Polygon({{m.x - r * 1.02f, m.y}, {m.x + r * 1.02f, m.y}, {m.x, m.y + r * 1.05f}}));
}

/// A move: a rounded tile with a two-way arrow (the car drives forwards or back).
void MovesIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sticker(c, RoundBox(S(0.46f, 0.54f), S(0.32f, 0.32f), w * 0.1f), Hex("#a06bff"), 4, w * 0.22f, w * 0.86f);
  Sdf shaft = Capsule(S(0.46f, 0.4f), S(0.46f, 0.68f), w * 0.05f);
  Sdf up = Polygon({S(0.46f, 0.26f), S(0.6f, 0.42f), S(0.32f, 0.42f)});
  Sdf down = Polygon({S(0.46f, 0.82f), S(0.32f, 0.66f), S(0.6f, 0.66f)});
  c.Fill(Union(shaft, Union(up, down)), kWhite);
}

void LockIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  // The shackle is the upper half of a ring ending at 0.42 w, where the lock's body begins. It is
  // painted first so that the body covers its ends.
  c.Fill(Grow(Arc(S(0.5f, 0.42f), w * 0.18f, w * 0.08f, -kPi, 0), 4), kOutline);
  c.Fill(Arc(S(0.5f, 0.42f), w * 0.18f, w * 0.08f, -kPi, 0), Hex("#c9d0db"));
  Sticker(c, RoundBox(S(0.5f, 0.64f), S(0.3f, 0.22f), w * 0.06f), Hex("#ffc83d"), 4, w * 0.42f, w * 0.86f);
  c.Fill(Circle(S(0.5f, 0.6f), w * 0.06f), kOutline);
  c.Fill(RoundBox(S(0.5f, 0.7f), S(0.025f, 0.07f), w * 0.02f), kOutline);
}

void TrophyIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  // The lambda is negative below row 0.18 w and cuts the circle's top off flat: 0.3 w gives -0.12
  // w, inside, while 0.1 w gives +0.08 w, outside.
  Sdf cup = Intersect(Circle(S(0.5f, 0.22f), w * 0.32f), [=](P p) { return w * 0.18f - p.y; });
  Sdf shape = Union(Union(cup, Ring(S(0.5f, 0.32f), w * 0.28f, w * 0.06f)),
                    Union(RoundBox(S(0.5f, 0.66f), S(0.06f, 0.12f), 2), RoundBox(S(0.5f, 0.82f), S(0.22f, 0.07f), 6)));
  shape = Intersect(shape, [=](P p) { return p.y - w * 0.9f; });
  Sticker(c, shape, Hex("#ffc83d"), 4, w * 0.14f, w * 0.9f);
  c.Fill(Star(S(0.5f, 0.38f), w * 0.1f, w * 0.045f), kWhite);
}

void CartIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sdf basket = Polygon({S(0.22f, 0.3f), S(0.86f, 0.3f), S(0.76f, 0.62f), S(0.3f, 0.62f)});
  Sdf handle = Capsule(S(0.1f, 0.2f), S(0.24f, 0.26f), w * 0.04f);
  Sticker(c, Union(basket, handle), Hex("#ff9a3d"), 4, w * 0.2f, w * 0.66f);
  for (float x : {0.36f, 0.7f}) {
    c.Fill(Circle(S(x, 0.76f), w * 0.08f), kOutline);
    c.Fill(Circle(S(x, 0.76f), w * 0.05f), Hex("#dfe4ec"));
  }
}

void ReplayIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  P m{w / 2, w * 0.52f};
  // The sweep covers 1.8 pi and leaves a gap just right of the top, where the arrowhead points
  // clockwise. The end angle lies beyond pi, which relies on the wrapping in Arc.
  Sdf arc = Arc(m, w * 0.27f, w * 0.12f, -kPi * 0.35f, kPi * 1.45f);
  Sdf head = Polygon(
      {{m.x + w * 0.06f, m.y - w * 0.42f}, {m.x + w * 0.32f, m.y - w * 0.26f}, {m.x + w * 0.06f, m.y - w * 0.08f}});
  Sticker(c, Union(arc, head), Hex("#43d17a"), 4, w * 0.12f, w * 0.88f);
}

void SkipIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  Sdf t1 = Polygon({{w * 0.18f, w * 0.26f}, {w * 0.52f, w * 0.5f}, {w * 0.18f, w * 0.74f}});
  Sdf t2 = Polygon({{w * 0.5f, w * 0.26f}, {w * 0.84f, w * 0.5f}, {w * 0.5f, w * 0.74f}});
  // The second triangle starts at 0.5 w, before the first ends at 0.52 w. The union is thus one
  // shape and gets a single outline.
  Sticker(c, Union(Grow(t1, w * 0.03f), Grow(t2, w * 0.03f)), Hex("#5fb6ff"), 4, w * 0.22f, w * 0.78f);
}

void BoltIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sdf bolt =
      Polygon({S(0.58f, 0.08f), S(0.24f, 0.56f), S(0.48f, 0.56f), S(0.4f, 0.92f), S(0.78f, 0.42f), S(0.54f, 0.42f)});
  Sticker(c, Grow(bolt, w * 0.02f), Hex("#ffd23f"), 4, w * 0.08f, w * 0.92f);
}

void CheckIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  auto S = [w](float x, float y) { return P{x * w, y * w}; };
  Sticker(c, Circle(S(0.5f, 0.5f), w * 0.4f), Hex("#43d17a"), 4, w * 0.1f, w * 0.9f);
  // Both strokes share the point (0.44, 0.66), where their round ends form the bend of the tick.
  c.Fill(
      Union(Capsule(S(0.3f, 0.52f), S(0.44f, 0.66f), w * 0.06f), Capsule(S(0.44f, 0.66f), S(0.7f, 0.36f), w * 0.06f)),
      kWhite);
}

void RoundMark(Canvas& c, Rgba fill, bool plus) {
  float w = static_cast<float>(c.width());
  P m{w / 2, w / 2};
  Sticker(c, Circle(m, w * 0.4f), fill, 4, w * 0.1f, w * 0.9f);
  float r = w * 0.4f;
  if (plus) {
    PlusMark(c, m, r);
  } else {
    c.Fill(Union(RotBox(m, {r * 0.55f, r * 0.15f}, r * 0.08f, kPi / 4),
                 RotBox(m, {r * 0.55f, r * 0.15f}, r * 0.08f, -kPi / 4)),
           kWhite);
  }
}

void PlayIcon(Canvas& c) {
  float w = static_cast<float>(c.width());
  // Growing by 0.04 w widens the triangle's 0.2 to 0.8 w into 0.16 to 0.84 w, the range passed for
  // the gradient.
  Sticker(c, Grow(Polygon({{w * 0.3f, w * 0.2f}, {w * 0.8f, w * 0.5f}, {w * 0.3f, w * 0.8f}}), w * 0.04f),
          Hex("#43d17a"), 4, w * 0.16f, w * 0.84f);
}

void Switch(Canvas& c, bool on, bool knob) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // One function paints both parts of the switch. The knob branch returns early, and there `on`
  // changes only the ring's colour.
  if (knob) {
    P m{w / 2, h / 2};
    c.Fill(Moved(Circle(m, w * 0.4f), {0, 3}), Hex("#00000040"), 3);
    c.FillGradient(Circle(m, w * 0.4f), kWhite, Hex("#e3e8f0"), h * 0.1f, h * 0.9f);
    c.Fill(Ring(m, w * 0.4f, 2.5f), on ? Hex("#2fa55f") : Hex("#9aa6b8"));
    return;
  }
  // The radius equals the half height, which gives fully round ends. At 112 x 60 the left end
  // spans columns 4 to 28, exactly the 28 pixel border, so stretching affects only the straight
  // part.
  Sdf track = RoundBox({w / 2, h / 2}, {w / 2 - 4, h / 2 - 6}, h / 2 - 6);
  c.Fill(Grow(track, 3), kOutline);
  c.FillGradient(track, on ? Hex("#3ccf6e") : Hex("#b8c0cc"), on ? Hex("#2fa55f") : Hex("#9aa6b8"), 6, h - 6);
}

void CarProp(Canvas& c, Rgba car, const std::function<void(Canvas&)>& extra, bool hyaline = false) {
  float w = static_cast<float>(c.width());
  // At this scale the roof's outline peaks at about 0.29 w, leaving the strip above for the marks.
  // `extra` paints afterwards and is not faded when the car is half transparent.
  CarSide(c, {w * 0.5f, w * 0.56f}, w * 0.2f, car, hyaline ? 0.5f : 1.0f);
  extra(c);
}

void BoatProp(Canvas& c, Rgba hull, const std::function<void(Canvas&)>& extra) {
  float w = static_cast<float>(c.width());
  // At this scale the water line starts at 0.48 w - 2.52 * 0.19 w, about 0.001 w. A larger scale
  // would clip it on the left.
  BoatSide(c, {w * 0.48f, w * 0.58f}, w * 0.19f, hull);
  extra(c);
}

void RemoveMark(Canvas& c) {
  float w = static_cast<float>(c.width());
  // A crane hook lifting the vehicle away.
  c.Fill(Capsule({w * 0.5f, 0}, {w * 0.5f, w * 0.2f}, w * 0.025f), kOutline);
  // The sweep goes through the bottom and leaves the hook open at the top, where the cable ends at
  // 0.2 w.
  c.Fill(Grow(Arc({w * 0.5f, w * 0.26f}, w * 0.06f, w * 0.035f, -kPi * 0.2f, kPi * 1.1f), 2), kOutline);
  Badge(c, {w * 0.8f, w * 0.24f}, w * 0.13f, Hex("#ff5a6e"), [&](P at, float r) {
    c.Fill(RoundBox(at, {r * 0.55f, r * 0.16f}, r * 0.08f), kWhite);
  });
}

void ShortenMark(Canvas& c) {
  float w = static_cast<float>(c.width());
  for (float s : {-1.0f, 1.0f}) {
    // `s` mirrors one arrow onto both sides, pointing inwards. For s = -1 the head's base is at
    // 0.06 w and its tip at 0.18 w.
    float x = w * 0.5f + s * w * 0.44f;
    Sdf arrow = Polygon({{x, w * 0.18f}, {x - s * w * 0.12f, w * 0.26f}, {x, w * 0.34f}});
    c.Fill(Grow(Union(arrow, Capsule({x + s * w * 0.02f, w * 0.26f}, {x + s * w * 0.1f, w * 0.26f}, w * 0.03f)), 3),
           kOutline);
    c.Fill(Union(arrow, Capsule({x + s * w * 0.02f, w * 0.26f}, {x + s * w * 0.1f, w * 0.26f}, w * 0.03f)),
           Hex("#ffd23f"));
  }
}

void HyalineMark(Canvas& c) {
  float w = static_cast<float>(c.width());
  c.Fill(Star({w * 0.8f, w * 0.22f}, w * 0.09f, w * 0.035f), Hex("#bfe8ff"));
  c.Fill(Star({w * 0.2f, w * 0.26f}, w * 0.06f, w * 0.025f), kWhite);
}

void AddBadge(Canvas& c) {
  float w = static_cast<float>(c.width());
  // Sits in the same corner and has the same size as the badge in RemoveMark. Call it after the
  // icon it marks, or the icon will paint over it.
  Badge(c, {w * 0.8f, w * 0.24f}, w * 0.13f, Hex("#43d17a"), [&](P at, float r) { PlusMark(c, at, r); });
}

/// A store tile: a rounded card with a soft sky, holding the product's picture.
void StoreCard(Canvas& c, Rgba sky, const std::function<void(Canvas&)>& picture) {
  float w = static_cast<float>(c.width());
  Sdf card = RoundBox({w / 2, w / 2}, {w * 0.46f, w * 0.46f}, w * 0.14f);
  c.Fill(Grow(card, 3), kOutline);
  c.FillGradient(card, Shade(sky, 1.25f), sky, w * 0.05f, w * 0.95f);
  // The picture is painted over the card without clipping; a picture that fills up to the edges
  // has to intersect itself with the card's shape.
  picture(c);
}

/// A little scene for an environment skin: ground, a tree and a house, in the skin's colours.
void EnvironmentTile(Canvas& c, Rgba sky, Rgba ground, Rgba tree, Rgba roof, bool sea) {
  float w = static_cast<float>(c.width());
  StoreCard(c, sky, [&](Canvas& cv) {
    // Repeats the card from StoreCard so that ground and water end at its rounded edge. The two
    // must keep the same size and radius.
    Sdf card = RoundBox({w / 2, w / 2}, {w * 0.46f, w * 0.46f}, w * 0.14f);
    // Negative below row 0.62 w, so the ground fills the lower part of the card.
    cv.Fill(Intersect(card, [=](P p) { return w * 0.62f - p.y; }), ground);
    if (sea) {
      // The water starts lower than the ground, at 0.78 w, and the strip between them stays
      // visible as a shore.
      cv.Fill(Intersect(card, [=](P p) { return w * 0.78f - p.y; }), Hex("#2aa3d8"));
      BoatSide(cv, {w * 0.5f, w * 0.7f}, w * 0.12f, Hex("#ff5a6e"));
      // The sea scene ends here; the house, tree and car below belong to the land tiles.
      return;
    }
    Sdf house = Union(Polygon({{w * 0.56f, w * 0.4f}, {w * 0.8f, w * 0.4f}, {w * 0.68f, w * 0.28f}}),
                      RoundBox({w * 0.68f, w * 0.52f}, {w * 0.1f, w * 0.11f}, 2));
    // The outline comes from the joined house. Walls and roof are then filled separately with the
    // same coordinates, so a change to either must be made in both places.
    cv.Fill(Grow(house, 2.5f), kOutline);
    cv.Fill(RoundBox({w * 0.68f, w * 0.52f}, {w * 0.1f, w * 0.11f}, 2), Hex("#fff1d6"));
    cv.Fill(Polygon({{w * 0.56f, w * 0.4f}, {w * 0.8f, w * 0.4f}, {w * 0.68f, w * 0.28f}}), roof);
    cv.Fill(Grow(Circle({w * 0.32f, w * 0.42f}, w * 0.13f), 2.5f), kOutline);
    cv.Fill(Circle({w * 0.32f, w * 0.42f}, w * 0.13f), tree);
    cv.Fill(RoundBox({w * 0.32f, w * 0.6f}, {w * 0.03f, w * 0.07f}, 2), Hex("#9a6a45"));
    CarSide(cv, {w * 0.5f, w * 0.76f}, w * 0.09f, Hex("#3d9bff"));
  });
}

// Makes a square sprite. The border keeps its zeros, meaning it is not sliced.
SpriteDef Icon(const std::string& name, std::function<void(Canvas&)> paint, int size = 128) {
  SpriteDef d;
  d.name = name;
  d.width = d.height = size;
  d.paint = std::move(paint);
  return d;
}

// The border arguments come in the order left, bottom, right, top, the same as in SpriteDef.
// PanelWhite's 52, 56, 52, 48 thus has 56 at the bottom and 48 at the top.
SpriteDef Sliced(const std::string& name, int w, int h, int l, int b, int r, int t,
                 std::function<void(Canvas&)> paint) {
  SpriteDef d;
  d.name = name;
  d.width = w;
  d.height = h;
  d.border[0] = l;
  d.border[1] = b;
  d.border[2] = r;
  d.border[3] = t;
  d.paint = std::move(paint);
  return d;
}

}  // namespace

std::vector<SpriteDef> AllSprites() {
  std::vector<SpriteDef> s;
  const std::pair<const char*, const char*> buttons[] = {
      {"Green", "#43d17a"},  {"Yellow", "#ffc83d"}, {"Blue", "#3d9bff"}, {"Red", "#ff5a5f"},
      {"Purple", "#a06bff"}, {"Orange", "#ff9a3d"}, {"Grey", "#b8c0cc"}};
  for (auto [name, hex] : buttons) {
    Rgba c = Hex(hex);
    // The colour is captured by value, because the callback runs long after the loop variable is
    // gone.
    s.push_back(Sliced(std::string("Button") + name, 160, 104, 48, 52, 48, 44, [c](Canvas& cv) { Button(cv, c); }));
  }
  s.push_back(
      Sliced("PanelWhite", 128, 128, 52, 56, 52, 48, [](Canvas& c) { Panel(c, Hex("#ffffff"), Hex("#ffffff"), 36); }));
  s.push_back(Sliced("PanelBlue", 128, 128, 52, 56, 52, 48, [](Canvas& c) { Panel(c, Hex("#6cc0ff"), kOutline, 36); }));
  s.push_back(
      Sliced("PanelCream", 128, 128, 52, 56, 52, 48, [](Canvas& c) { Panel(c, Hex("#fff4dc"), Hex("#f0c987"), 36); }));
  s.push_back(Sliced("PanelDark", 96, 96, 40, 40, 40, 40, [](Canvas& c) {
    c.Fill(RoundBox({48, 48}, {44, 44}, 30), Hex("#1b1d2ccc"));
  }));
  s.push_back(Sliced("BarBack", 96, 44, 22, 20, 22, 20, [](Canvas& c) {
    c.Fill(RoundBox({48, 22}, {46, 20}, 20), kOutline);
    // The inner trough has the same box as the BarFill sprite below, so a fill drawn at the same
    // size covers it exactly.
    c.Fill(RoundBox({48, 22}, {42, 16}, 16), Hex("#2a2540"));
  }));
  s.push_back(Sliced("BarFill", 96, 44, 22, 20, 22, 20, [](Canvas& c) {
    c.FillGradient(RoundBox({48, 22}, {42, 16}, 16), Hex("#8af0a8"), Hex("#2fb36b"), 6, 38);
    c.Fill(RoundBox({48, 14}, {34, 4}, 4), WithAlpha(kWhite, 0.4f));
  }));
  s.push_back(Icon(
      "White", [](Canvas& c) { c.Fill([](P) { return -1.0f; }, kWhite); }, 8));
  s.push_back(Icon(
      "Circle",
      [](Canvas& c) {
        // A radius of 31 in a half width of 32 leaves one pixel for the smoothed edge.
        c.Fill(Circle({32, 32}, 31), kWhite);
      },
      64));
  s.push_back(Icon("Coin", CoinIcon));
  s.push_back(Icon("VideoMark", VideoIcon, 96));
  s.push_back(Icon("Hand", HandIcon, 160));
  s.push_back(Icon("Pointer", PointerIcon));
  s.push_back(Icon(
      "LuckyBoxClosed", [](Canvas& c) { LuckyBox(c, false); }, 160));
  s.push_back(Icon(
      "LuckyBoxOpen", [](Canvas& c) { LuckyBox(c, true); }, 160));
  s.push_back(Icon("Settings", [](Canvas& c) { GearIcon(c, true); }));
  s.push_back(Icon("SettingsGame", [](Canvas& c) { GearIcon(c, false); }));
  s.push_back(Icon("Home", HomeIcon));
  // The top tip is at 68 - 54 = 14, the start of the gradient. StarEmpty uses the same geometry,
  // so the two can replace each other without a shift.
  s.push_back(Icon("StarFull", [](Canvas& c) { Sticker(c, Star({64, 68}, 54, 24), Hex("#ffd23f"), 4, 14, 120); }));
  s.push_back(Icon("StarEmpty", [](Canvas& c) { Sticker(c, Star({64, 68}, 54, 24), Hex("#8d8aa6"), 4, 14, 120); }));
  s.push_back(Icon(
      "Close", [](Canvas& c) { RoundMark(c, Hex("#ff5a6e"), false); }, 96));
  s.push_back(Icon(
      "AddIcon", [](Canvas& c) { RoundMark(c, Hex("#43d17a"), true); }, 96));
  s.push_back(Icon("Check", CheckIcon, 96));
  s.push_back(Icon("Lock", LockIcon, 96));
  s.push_back(Icon("Stamina", BoltIcon, 96));
  s.push_back(Icon("Shop", CartIcon));
  s.push_back(Icon("Rank", TrophyIcon));
  s.push_back(Icon("Replay", ReplayIcon));
  s.push_back(Icon("Skip", SkipIcon));
  s.push_back(Icon("Play", PlayIcon));
  s.push_back(Sliced("SwitchTrackOn", 112, 60, 28, 28, 28, 28, [](Canvas& c) { Switch(c, true, false); }));
  s.push_back(Sliced("SwitchTrackOff", 112, 60, 28, 28, 28, 28, [](Canvas& c) { Switch(c, false, false); }));
  s.push_back(Icon(
      "SwitchKnobOn", [](Canvas& c) { Switch(c, true, true); }, 56));
  s.push_back(Icon(
      "SwitchKnobOff", [](Canvas& c) { Switch(c, false, true); }, 56));
  // Props of the parking levels, by prop index, and their boat variants for the sea.
  s.push_back(Icon("PropAddMoves", [](Canvas& c) {
    MovesIcon(c);
    AddBadge(c);
  }));
  s.push_back(Icon("PropRemoveCar", [](Canvas& c) { CarProp(c, Hex("#ff5a6e"), RemoveMark); }));
  s.push_back(Icon("PropAddTime", [](Canvas& c) {
    ClockIcon(c);
    AddBadge(c);
  }));
  s.push_back(Icon("PropShortenCar", [](Canvas& c) { CarProp(c, Hex("#ffc83d"), ShortenMark); }));
  // The only prop that asks for a half transparent vehicle. BoatProp has no such switch, so the
  // boat variant below uses a paler hull instead.
  s.push_back(Icon("PropHyalineCar", [](Canvas& c) { CarProp(c, Hex("#5fb6ff"), HyalineMark, true); }));
  s.push_back(Icon("PropRemoveBoat", [](Canvas& c) { BoatProp(c, Hex("#ff5a6e"), RemoveMark); }));
  s.push_back(Icon("PropShortenBoat", [](Canvas& c) { BoatProp(c, Hex("#ffc83d"), ShortenMark); }));
  s.push_back(Icon("PropHyalineBoat", [](Canvas& c) { BoatProp(c, Hex("#9fd8ff"), HyalineMark); }));
  // Props of block mode.
  s.push_back(Icon("PropTip", BulbIcon));
  s.push_back(Icon("PropRefresh", RefreshIcon));
  s.push_back(Icon("PropRevive", [](Canvas& c) {
    Sticker(c, Heart({64, 60}, 44), Hex("#ff5a6e"), 4, 20, 110);
    AddBadge(c);
  }));
  // Store tiles of the skin products (named by the paths the skin catalogue gives).
  const std::pair<const char*, const char*> cars[] = {
      {"car-classic", "#ff5a5f"}, {"car-taxi", "#ffc83d"}, {"car-sport", "#a06bff"}, {"car-truck", "#3d9bff"}};
  for (auto [name, hex] : cars) {
    Rgba body = Hex(hex);
    // Going through std::string compares the text; comparing the two char pointers directly would
    // compare addresses.
    bool taxi = std::string(name) == "car-taxi";
    s.push_back(Icon(std::string("store/icons/") + name, [body, taxi](Canvas& c) {
      // The inner lambda may capture by reference since StoreCard calls it before returning. The
      // outer one is stored in the sprite and has to copy `body` and `taxi`.
      StoreCard(c, Hex("#bfe4ff"), [&](Canvas& cv) {
        float w = static_cast<float>(cv.width());
        CarSide(cv, {w * 0.5f, w * 0.56f}, w * 0.19f, body);
        if (taxi) {
          // The roof sign is painted after the car and overlaps its roof line: it reaches down to
          // 0.35 w, while the roof starts near 0.33 w.
          cv.Fill(Grow(RoundBox({w * 0.47f, w * 0.3f}, {w * 0.1f, w * 0.05f}, 3), 3), kOutline);
          cv.Fill(RoundBox({w * 0.47f, w * 0.3f}, {w * 0.1f, w * 0.05f}, 3), Hex("#fff3b0"));
        }
      });
    }));
  }
  s.push_back(Icon("store/icons/boat", [](Canvas& c) {
    StoreCard(c, Hex("#bfe4ff"), [](Canvas& cv) {
      float w = static_cast<float>(cv.width());
      BoatSide(cv, {w * 0.48f, w * 0.56f}, w * 0.18f, Hex("#ff5a6e"));
    });
  }));
  s.push_back(Icon("store/icons/env-parking", [](Canvas& c) {
    EnvironmentTile(c, Hex("#a8dbff"), Hex("#6cc760"), Hex("#4cbf5d"), Hex("#ff7b6b"), false);
  }));
  s.push_back(Icon("store/icons/env-sea", [](Canvas& c) {
    EnvironmentTile(c, Hex("#a8dbff"), Hex("#e8c57e"), Hex("#3fbf5f"), Hex("#3fa7d6"), true);
  }));
  s.push_back(Icon("store/icons/env-snow", [](Canvas& c) {
    EnvironmentTile(c, Hex("#c9d8f2"), Hex("#f1f6fb"), Hex("#2f9e57"), Hex("#ffffff"), false);
  }));
  return s;
}

}  // namespace spritegen
