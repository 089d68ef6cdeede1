#pragma once
// One box of the lucky box row, as a plain value: its widget group's name, whether it has been
// opened and whether opening it costs a rewarded video.

#include <string>

namespace game {

/// A lucky box (copied by value, compared field by field).
struct Box {
  std::string boxName;
  bool isOpen = false;
  bool isNeedWatchAD = false;

  Box() = default;
  Box(std::string boxName_, bool isOpen_, bool isNeedWatchAD_)
      : boxName(std::move(boxName_)), isOpen(isOpen_), isNeedWatchAD(isNeedWatchAD_) {}
  bool operator==(const Box& other) const = default;
};

}  // namespace game
