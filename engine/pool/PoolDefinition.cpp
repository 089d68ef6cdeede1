/*
 * Turns the three serialized fields into one CreatePool call when the component awakes, so they
 * must be filled before Awake.
 */
#include "engine/pool/PoolDefinition.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/pool/PoolManager.h"

namespace engine {

REGISTER_COMPONENT(PoolDefinition);

void PoolDefinition::Serialize(Archive& ar) {
  ar("poolName", poolName)("templateName", templateName)("initialSize", initialSize);
}

void PoolDefinition::Awake() {
  if (poolName.empty() || templateName.empty()) {
    Log::Write(LogLevel::Error, "PoolDefinition on '" + name() + "': poolName and templateName are required");
    return;
  }
  // A negative size counts as 0: the pool starts empty and makes its first copy on Take.
  PoolManager::Get().CreatePool(poolName, templateName, initialSize < 0 ? 0 : initialSize);
}

}  // namespace engine
