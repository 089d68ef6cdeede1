#pragma once
// A pool declared in a scene file: when the scene is built, the component registers a pool of
// its template with the PoolManager, so that game code finds it by name.
//
//   { "name": "Pools", "components": [ { "type": "PoolDefinition", "poolName": "coins",
//                                          "templateName": "Coin", "initialSize": 30 } ] }

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Scene component that creates one named pool when it is created.
class PoolDefinition : public Component {
 public:
  const char* TypeName() const override { return "PoolDefinition"; }
  void Awake() override;
  void Serialize(Archive& ar) override;

  std::string poolName;
  std::string templateName;
  int initialSize = 0;
};

}  // namespace engine
