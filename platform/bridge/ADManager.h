#pragma once
// The single entry for rewarded videos: every feature that grants something for a video asks
// here with its success callback and the labels of its placement, which only name the request
// site (the bridge gets none of them). Placements in use:
//   "MainPanel"  "EnergyVideo_Start"                  stamina panel, +5 stamina
//   "GamePanel"  "RestoreMaxEnergyVideo_Start"        lack-of-stamina panel (with a fail callback)
//   "GamePanel"  "SkipLevelVideo_lv<level>_Start"     skip a level
//   "GamePanel"  "UnLockLuckyBoxVideo_Start"          lucky box
//   "GamePanel"  "GetProp_id<prop + 1>_Start"         a prop (eight-text form)
//   "StorePanel" "GetCoinForAds_Start"                store coins
// Type is always "1".

#include <string>

#include "platform/bridge/MiniGameBase.h"
#include "ui/core/Singleton.h"

namespace platform {

/// The rewarded-video gateway (one per game, on a scene object that survives scene loads).
class ADManager : public ui::Singleton<ADManager> {
 public:
  using Callback = MiniGameBase::Callback_Delegate;
  const char* TypeName() const override { return "ADManager"; }

  /// The gateway; made on first use when no scene holds one.
  static ADManager* Get();

  /// Keeps the object across scene loads, then registers the single instance.
  void Awake() override;

  /// A video whose failure changes nothing.
  void WatchAD(Callback success, const std::string& loaction, const std::string& name, const std::string& type);
  /// The same, with the labels of a prop request (level number, use count, amount, band).
  void WatchAD(Callback success, const std::string& loaction, const std::string& name, const std::string& type,
               const std::string& level, const std::string& time, const std::string& num, const std::string& range);
  /// A video whose failure runs `fail`.
  void WatchAD(Callback success, Callback fail, const std::string& loaction, const std::string& name,
               const std::string& type);

  /// The labels of the last request, for the log and the tests.
  const std::string& LastPlacement() const { return lastPlacement; }

 private:
  void Request(Callback success, Callback fail, std::string placement);
  std::string lastPlacement;
};

}  // namespace platform
