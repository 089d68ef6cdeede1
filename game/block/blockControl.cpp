// One piece of the block board: placing and painting, the glow, tap feedback, leaving with its
// coin, and the colour texts of the colour table.

#include "game/block/blockControl.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/block/Block_LevelController.h"
#include "game/flow/GameController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

REGISTER_COMPONENT(blockControl);

namespace {

// Gives -1 for a foreign character, so that HexByte can tell it from a real 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte at character positions `at` and `at` + 1; a missing or foreign character counts 0.
uint8_t HexByte(const std::string& s, size_t at) {
  int hi = at < s.size() ? HexDigit(s[at]) : -1;
  int lo = at + 1 < s.size() ? HexDigit(s[at + 1]) : -1;
  // Each half falls back to 0 by itself: "G5" gives 5, and a lone "5" at the end of the text gives
  // 80.
  return static_cast<uint8_t>((hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo));
}

// After an erase the rest of the text moves up, so the search goes on from the same position.
// `what` must not be empty, or the loop would find it at the same place for ever.
void RemoveAll(std::string& s, const std::string& what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

engine::Color Color32::ToColor() const { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

void blockControl::Serialize(engine::Archive& ar) {
  ar("Infor", Infor)("idText", idText)("glow", glow)("SkinTran", SkinTran)("isShowTip", isShowTip);
}

Color32 blockControl::HexToColor(const std::string& hex) {
  std::string s = hex;
  RemoveAll(s, "0x");
  RemoveAll(s, "#");
  Color32 c;
  c.r = HexByte(s, 0);
  c.g = HexByte(s, 2);
  c.b = HexByte(s, 4);
  // Alpha is read when exactly eight characters are left, otherwise the colour is opaque:
  // "#FF8000" gives 255, 128, 0, 255.
  c.a = s.size() == 8 ? HexByte(s, 6) : 255;
  return c;
}

void blockControl::init(const blockInfor& infor) {
  // The copy is marked active whatever the given record says, so a piece that FinishCar took off
  // the board counts again after init.
  Infor = blockInfor(infor.x, infor.y, infor.type, true);
  if (Block_LevelController* board = Block_LevelController::Instance())
    transform()->SetPosition(board->PointToPos(Infor.x, Infor.y));
  if (idText) {
    idText->SetText(std::to_string(Infor.type));
    idText->gameObject()->name = "id_" + std::to_string(Infor.type);
  }
  showTip(false);
  const auto& colours = Block_LevelController::skinColorIDs;
  // A type outside the colour table leaves the material's colour as it was.
  if (SkinTran && Infor.type >= 0 && Infor.type < static_cast<int>(colours.size()))
    if (auto* renderer = SkinTran->gameObject()->GetComponent<engine::MeshRenderer>())
      if (auto material = renderer->material())
        material->SetColor("_Color", HexToColor(colours[static_cast<size_t>(Infor.type)]).ToColor());
  if (SkinTran) SkinTran->SetLocalEulerAngles({0, kRestYaw, 0});
}

void blockControl::showTip(bool isShow) {
  isShowTip = isShow;
  if (glow) glow->gameObject()->SetActive(isShow);
}

void blockControl::showClick() {
  GameAudioController::PlayBlockClickAudio();
  if (!SkinTran) return;
  auto& tweens = engine::TweenService::Get();
  // The two turns run one after the other, 90 to 100 degrees and back, 0.1 s each, so the body
  // ends at its rest yaw.
  tweens.CreateSequence()
      .Append(tweens.DOLocalRotate(SkinTran, {0, kRestYaw + 10, 0}, 0.1f))
      .Append(tweens.DOLocalRotate(SkinTran, {0, kRestYaw, 0}, 0.1f))
      .SetTarget(gameObject());
}

// The record turns inactive at once, while the car is still seen leaving. The two tweens run side
// by side: the coin is paid at 0.2 s, when the piece is half way through its shrink and still
// active, and the piece is switched off at 0.4 s. The weak self reference covers a piece destroyed
// in between.
void blockControl::FinishCar() {
  Infor.isActive = false;
  auto& tweens = engine::TweenService::Get();
  engine::Ref<blockControl> self(this);
  tweens.DORotate(transform(), {0, 180, 0}, 0.2f).OnComplete([self] {
    if (self) self->GetCoin();
  });
  tweens.DOScale(transform(), 0.0f, 0.4f).OnComplete([self] {
    // Stands outside the check on self, so drags open again even if the piece itself is gone.
    Block_LevelController::IsCanMouse = true;
    if (self) self->gameObject()->SetActive(false);
  });
}

void blockControl::GetCoin() {
  GameController::getCoinAmount += 1;
  GameController::CollectCoins(1);
  // Comes after the payment and is for show: the coin counts even when no coin object can be had.
  GetCoinAnimation();
}

void blockControl::GetCoinAnimation() {
  if (engine::GameObject* coin = parking::TakeCoin()) {
    engine::Transform* t = coin->transform();
    const engine::Vector3 at = transform()->position();
    t->SetPosition(at);
    t->SetEulerAngles({90, 0, 0});
    t->SetLocalScale({1.3f, 1.3f, 1.3f});
    auto& tweens = engine::TweenService::Get();
    tweens.DOMove(t, at + engine::Vector3{0, 5, 0}, 0.5f);
    engine::Ref<engine::GameObject> ref(coin);
    // The spin lasts as long as the rise, 0.5 s, so its end is also the moment to hand the coin
    // back. The reference guards against a coin destroyed during the flight.
    tweens.DORotate(t, {90, 0, 360}, 0.5f).OnComplete([ref] {
      if (ref) parking::ReturnCoin(ref.Get());
    });
  }
  GameAudioController::PlayFinalCoinCollect(0.75f);
}

}  // namespace game
