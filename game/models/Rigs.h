#pragma once
// Names shared by the animated models (walker, boats), their clips made in code and their templates.

namespace game::models {

/// The child of the walker's body ("collidablePart") that holds the figure's parts; clip curve
/// paths start here, since the animator sits on the body.
inline constexpr const char* kWalkerFigure = "Figure";
/// Clips made in code, looked up by name by the animator.
inline constexpr const char* kWalkerWalkClip = "WalkerWalk";
inline constexpr const char* kWalkerAttackClip = "WalkerAttack";
inline constexpr const char* kWalkerIdleClip = "WalkerIdle";

}  // namespace game::models

namespace game::models {

/// The bobbing of a boat's body on the water (the boat animator's "shake" state). It keeps the
/// body's resting yaw of 90.
inline constexpr const char* kBoatBobClip = "BoatBob";
inline constexpr const char* kBoatStillClip = "BoatStill";

}  // namespace game::models
