#pragma once
// The record of one cell of the block board: where it is, which colour stands there, and
// whether it is occupied. The board keeps one per cell; every piece keeps its own copy.

namespace engine {
class Archive;
}

namespace game {

/// One cell of the block board (or a piece's own copy of the cell it stands on).
struct blockInfor {
  int x = 0;
  int y = 0;
  int type = 0;
  bool isActive = false;

  blockInfor() = default;
  /// A record from its four values.
  blockInfor(int x_, int y_, int type_, bool isActive_) : x(x_), y(y_), type(type_), isActive(isActive_) {}
  /// A copy of another record.
  blockInfor(const blockInfor& other) = default;
  blockInfor& operator=(const blockInfor& other) = default;

  /// The four fields by name.
  void Serialize(engine::Archive& ar);

  bool operator==(const blockInfor& o) const {
    return x == o.x && y == o.y && type == o.type && isActive == o.isActive;
  }
};

}  // namespace game
