// The coin: a gold disc lying flat (its faces along y), with a raised rim and a square mark in
// the middle, read from any side.

#include "engine/render/MeshLibrary.h"
#include "game/models/MeshBuilder.h"

namespace game::models {
namespace {

engine::Mesh BuildCoin() {
  MeshBuilder b;
  Paint rim = Fixed(Hex("#f4b322")), face = Fixed(Hex("#ffd54a")), mark = Fixed(Hex("#e09a12"));
  b.Cylinder({0, -0.06f, 0}, Axis::Y, 0.12f, 0.5f, 0.5f, 20, rim);
  b.Cylinder({0, -0.075f, 0}, Axis::Y, 0.15f, 0.38f, 0.38f, 20, face);
  b.Box({0, 0, 0}, {0.24f, 0.18f, 0.24f}, mark, 0.02f);
  return b.Build();
}

REGISTER_MESH("Coin", BuildCoin);

}  // namespace
}  // namespace game::models
