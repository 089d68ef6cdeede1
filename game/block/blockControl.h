#pragma once
// One car of the block board: painted in the colour of its type, it can glow as a hint, wiggle
// when tapped, and leave the board with a spin and a shrink that pays one coin.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/block/blockInfor.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

/// A colour of four bytes, red, green, blue and alpha.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  /// The same colour with channels from 0 to 1.
  engine::Color ToColor() const;
};

/// The component of one piece of the block board.
class blockControl : public engine::Component {
 public:
  const char* TypeName() const override { return "blockControl"; }
  void Serialize(engine::Archive& ar) override;

  /// The piece's own record, a copy made by init; never shared with the board state.
  blockInfor Infor;
  /// The label showing the type number.
  engine::ui::Text* idText = nullptr;
  /// The hint glow, shown or hidden as a whole.
  engine::Transform* glow = nullptr;
  /// The car body: carries the coloured renderer and turns when tapped.
  engine::Transform* SkinTran = nullptr;
  /// The glow is shown.
  bool isShowTip = false;

  /// Takes a copy of the record, stands on its cell and wears its colour.
  void init(const blockInfor& infor);
  /// Shows or hides the glow.
  void showTip(bool isShow);
  /// Tap feedback: the click sound and a short turn of the body and back.
  void showClick();
  /// Leaves the board: turns away and pays its coin, shrinks, then lets drags start again.
  void FinishCar();
  /// Pays one coin to the level's earnings and the player's total.
  void GetCoin();
  /// The coin that flies up from the piece.
  void GetCoinAnimation();

  /// A colour text of hexadecimal digits (red, green, blue, and alpha when eight digits are
  /// left): every "0x" and "#" is removed first, and anything after the digits (a trailing
  /// blank) is ignored. Digits that do not read as hexadecimal count as 0.
  static Color32 HexToColor(const std::string& hex);
  /// The turn of the body at rest (degrees).
  static constexpr float kRestYaw = 90.0f;
};

}  // namespace game
