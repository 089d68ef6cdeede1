/*
 * Runs whichever opening hand-over has been installed, and skips an empty one, since calling an
 * empty std::function throws.
 */
#include "game/camera/CameraHooks.h"

namespace game {

std::function<void()> CameraHooks::hideLoadingPanel;
std::function<void()> CameraHooks::showStartPanel;

void CameraHooks::HideLoadingPanel() {
  if (hideLoadingPanel) hideLoadingPanel();
}

void CameraHooks::ShowStartPanel() {
  if (showStartPanel) showStartPanel();
}

}  // namespace game
