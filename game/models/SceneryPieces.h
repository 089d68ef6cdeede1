#pragma once
// Scenery pieces added to a builder at its current placement (standing on y = 0 there). The
// scenery strips merge many of them into one mesh; each is also a mesh of its own.

#include "game/models/MeshBuilder.h"

namespace game::models {

/// A round leafy tree about 3.5 units tall times `scale`.
void RoundTree(MeshBuilder& b, float scale);
/// A pine of stacked cones about 4.5 units tall times `scale`.
void PineTree(MeshBuilder& b, float scale);
/// A pine with snow on its branches, about 4.5 units tall times `scale`.
void SnowyPine(MeshBuilder& b, float scale);
/// A palm with a bent trunk and drooping leaves, about 4 units tall times `scale`.
void PalmTree(MeshBuilder& b, float scale);
/// A low bush about 1 unit tall times `scale`.
void Bush(MeshBuilder& b, float scale);
/// A street lamp 4 units tall, its head reaching towards -z (over the road).
void StreetLamp(MeshBuilder& b);
/// A house of `w` x `d` (x, z) and `h` tall with windows on every side, a door towards -z and a
/// flat roof with a rim.
void Building(MeshBuilder& b, float w, float d, float h, Paint wall, Paint roof);

}  // namespace game::models
