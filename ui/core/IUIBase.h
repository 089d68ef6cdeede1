#pragma once
// What widgets need to know of the panel they belong to: its name.

#include <string>

namespace ui {

/// A panel: widgets below it register under its name.
class IUIBase {
 public:
  virtual ~IUIBase() = default;
  /// The name of the panel's scene object.
  virtual std::string Name() = 0;
};

}  // namespace ui
