#pragma once
// Names shared by the walker's meshes, its animation clips and its template.

namespace game::models {

/// The child of the walker's body ("collidablePart") that holds the figure's parts; clip curve
/// paths start here, since the animator sits on the body.
inline constexpr const char* kWalkerFigure = "Figure";
/// Clips made in code, looked up by name by the animator.
inline constexpr const char* kWalkerWalkClip = "WalkerWalk";
inline constexpr const char* kWalkerAttackClip = "WalkerAttack";
inline constexpr const char* kWalkerIdleClip = "WalkerIdle";

}  // namespace game::models
