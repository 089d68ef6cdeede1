// The driver's view of the preference store: read, set and delete keys.

#include "engine/core/DriverRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

// The parts of a command run in a fixed order: set, delete, deleteAll, then the answer. A command
// with both set and key therefore reads back the value it has just stored.
REGISTER_DRIVER_VERB(
    "prefs",
    "{key?} | {set: {key: value}} | {delete: key} | {deleteAll: true}: the preference store; ints, floats "
    "and texts keep their kinds",
    [](const Json& c, Runtime& rt) {
      PreferenceStore& store = rt.Service<PreferenceStore>();
      if (c.contains("set")) {
        if (!c["set"].is_object()) return DriverError("prefs: set takes an object of key: value");
        // Entries are stored one by one, so those before a rejected value stay set.
        for (auto& [key, v] : c["set"].items()) {
          // Must be tested before is_number, which is true for integers as well: 5 is stored as an
          // int, 5.0 as a float.
          if (v.is_number_integer())
            store.SetInt(key, v.get<int>());
          else if (v.is_number())
            store.SetFloat(key, v.get<float>());
          else if (v.is_string())
            store.SetString(key, v.get<std::string>());
          else
            return DriverError("prefs: " + key + ": values are integers, numbers or texts");
        }
      }
      if (c.contains("delete")) {
        if (!c["delete"].is_string()) return DriverError("prefs: delete takes a key");
        store.DeleteKey(c["delete"].get<std::string>());
      }
      if (c.value("deleteAll", false)) store.DeleteAll();
      Json all = store.ToJson();
      if (c.contains("key")) {
        std::string key = c.value("key", "");
        // The value comes wrapped in its kind, such as {"int": 5}; a missing key answers null with
        // has false.
        return DriverOk({{"key", key}, {"has", all.contains(key)}, {"value", all.contains(key) ? all[key] : Json()}});
      }
      return DriverOk({{"values", all}, {"file", store.file()}, {"saved", store.saved()}});
    });

}  // namespace
}  // namespace engine
