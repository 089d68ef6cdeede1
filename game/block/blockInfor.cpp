// The serialised form of a cell record (what the driver's `get` shows of a piece).

#include "game/block/blockInfor.h"

#include "engine/core/Archive.h"

namespace game {

void blockInfor::Serialize(engine::Archive& ar) { ar("x", x)("y", y)("type", type)("isActive", isActive); }

}  // namespace game
