#pragma once
// The kinds of things a level places: cars, static obstacles and walkers, each with its
// footprint in cells and its object template within a skin.

#include <string>

#include "engine/core/Math.h"

namespace game {

struct StoreProduct;

/// The car kinds of the catalogue: three cells wide and five, six or nine long.
enum class MovableElement : int { Movable3x5 = 0, Movable3x6 = 1, Movable3x9 = 2, Max = 3 };
/// The static obstacle kinds of the catalogue.
enum class ObstacleElement : int {
  Bollard3x1 = 0,
  ConcreteFence3x1 = 1,
  FireHydrant1x1 = 2,
  MailBox2x2 = 3,
  RoadCone2x2 = 4,
  TrashBin2x2 = 5,
  Max = 6
};

/// How a kind is drawn in the editor and what it covers on the lot.
struct FieldElement {
  std::string texture;  // picture for the editor (a content path)
  float horizontalOffset = 0;
  float verticalOffset = 0;
  engine::Vector2Int size{1, 1};  // footprint in cells: width (across), length (along)
};

/// What the three element kinds share: a name, a template slot in the skin and a footprint.
struct ElementKind {
  std::string name;   // "Movable3x5", "Bollard3x1", ...
  int shopIndex = 0;  // entry of the skin's template list
  FieldElement fieldElement;
  /// Footprint as a float vector (width, length).
  engine::Vector2 Size() const {
    return {static_cast<float>(fieldElement.size.x), static_cast<float>(fieldElement.size.y)};
  }
};

/// A car kind.
struct MovableObject : ElementKind {
  float generatorPR = 0;  // weight of the kind in the level generator
  float GeneratorPR() const { return generatorPR; }
  /// The object template of this kind in the current car skin (boats in the sea series), or "".
  std::string Blueprint() const;
};

/// A static obstacle kind.
struct Obstacle : ElementKind {
  float generatorPR = 0;
  float GeneratorPR() const { return generatorPR; }
  /// The object template of this kind in the selected environment skin, or "".
  std::string Blueprint() const;
};

/// A walker kind.
struct Movement : ElementKind {
  /// The object template of this kind in the selected environment skin, or "".
  std::string Blueprint() const;
};

}  // namespace game
