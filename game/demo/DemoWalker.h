#pragma once
// A walker that strolls back and forth along a path by itself, for the demo and menu scenes
// (the level's moving obstacles are driven by the game's own controller instead).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// Walks an object through `points` (world x, z) and back again at `speed`, turning its right
/// axis along the way and firing the "walk" trigger of the Animator below it at every stride.
/// The object is `target` (a scene path, so a walker made from its template can be led from
/// outside) or, when that is empty, this component's own object.
class DemoWalker : public engine::Component {
 public:
  const char* TypeName() const override { return "DemoWalker"; }
  void Serialize(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

  std::string target;
  std::vector<engine::Vector2> points;
  float speed = 1.2f;
  /// Seconds between two "walk" triggers (the length of one stride of the walk clip).
  float stride = 0.66f;

 private:
  engine::Transform* Walked();
  int aim_ = 1;
  int dir_ = 1;
  float strideClock_ = 0;
};

}  // namespace game
