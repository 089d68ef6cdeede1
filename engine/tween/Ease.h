#pragma once
// Ease curves of the tween service. Data files store an ease as its number; tools and the
// driver may also name it ("OutBack").

#include <string_view>

namespace engine {

/// The named ease curves. The numbers are stable: level and collision data store them.
/// `Unset` stands for the service's default ease (OutQuad).
enum class Ease : int {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease of a tween that sets none: a gentle stop, as most tween engines default to.
constexpr Ease kDefaultEase = Ease::OutQuad;
/// Number of ease values, Unset included.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased fraction for a time fraction t in [0, 1]; 0 maps to 0 and 1 to 1. Back and elastic
/// curves leave [0, 1] in between. Unset (and any unknown number) evaluates the default ease.
float EaseEvaluate(Ease ease, float t);

/// The name of an ease ("OutBack"), or "" for a number outside the enum.
const char* EaseName(Ease ease);

/// Reads an ease from its name ("OutBack", case-insensitive) or its number as text ("24").
/// False (out unchanged) for anything else.
bool EaseFromName(std::string_view text, Ease& out);

}  // namespace engine
