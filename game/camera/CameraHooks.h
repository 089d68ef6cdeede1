#pragma once
// The two hand-overs of the camera's opening: hiding the loading panel and showing the start
// panel. The loading screen and the environment set them when they start; until then they do
// nothing.

#include <functional>

namespace game {

/// Providers of the camera's outside values.
struct CameraHooks {
  static std::function<void()> hideLoadingPanel;
  static std::function<void()> showStartPanel;

  static void HideLoadingPanel();
  static void ShowStartPanel();
};

}  // namespace game
