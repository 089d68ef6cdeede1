// The countdown and the music paused while the game is out of sight.

#include "game/flow/FocusPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/flow/GameState.h"

namespace game {

REGISTER_COMPONENT(FocusPause);

void FocusPause::OnEnable() {
  handle_ = engine::Runtime::Current().Service<engine::AppFocus>().Subscribe([this](bool f) { OnFocusChanged(f); });
}

void FocusPause::OnDisable() {
  if (auto* focus = engine::Runtime::Current().FindService<engine::AppFocus>()) focus->Unsubscribe(handle_);
  handle_ = 0;
  // Nothing may stay silenced by a pause whose end this component will not see.
  if (pausedCountdown_ || pausedMusic_) OnFocusChanged(true);
}

void FocusPause::OnFocusChanged(bool focused) {
  auto& audio = engine::AudioSystem::Get();
  if (!focused) {
    if (GameState::isGameStage && GameState::isActiveTimeCountDown) {
      GameState::IsActiveTimeCountDown = false;
      pausedCountdown_ = true;
    }
    // A muted track keeps its place and is heard again where it would be.
    if (!audio.IsMuted(engine::AudioChannel::Music)) {
      audio.SetMute(engine::AudioChannel::Music, true);
      pausedMusic_ = true;
    }
    engine::Debug::Log("游戏暂停");
    return;
  }
  if (pausedCountdown_) {
    pausedCountdown_ = false;
    // Only a level still being played, whose countdown nobody has switched on meanwhile.
    if (GameState::isGameStage && !GameState::isActiveTimeCountDown) GameState::IsActiveTimeCountDown = true;
  }
  if (pausedMusic_) {
    pausedMusic_ = false;
    audio.SetMute(engine::AudioChannel::Music, false);
  }
  engine::Debug::Log("游戏继续");
}

}  // namespace game
