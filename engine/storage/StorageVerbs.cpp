// The driver's view of the preference store: read, set and delete keys.

#include <cmath>
#include <limits>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

// Why the store cannot keep `v` as it stands, or "": integers must fit the store's int, other
// numbers its float (1e39 would be kept as infinity, written as null and lost at the next start).
std::string Unstorable(const Json& v) {
  if (v.is_number_integer()) {
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                       : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<int64_t>() <= std::numeric_limits<int>::max();
    return fits ? "" : "integers are kept from -2147483648 to 2147483647";
  }
  if (v.is_number()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      return "numbers are kept as floats, within about 3.4e38";
    return "";
  }
  if (v.is_string()) return "";
  return "values are integers, numbers or texts";
}

REGISTER_DRIVER_VERB(
    "prefs",
    "{key?} | {set: {key: value}} | {delete: key} | {deleteAll: true}: the preference store; ints, floats "
    "and texts keep their kinds",
    DriverArgSpec(DriverArg::Text("key", false), DriverArg::Object("set"), DriverArg::Text("delete", false),
                  DriverArg::Bool("deleteAll").Default(false)),
    [](const DriverArgs& a, Runtime& rt) {
      PreferenceStore& store = rt.Service<PreferenceStore>();
      if (a.Has("set")) {
        // Every value is checked before any is written: a refused command changes nothing.
        for (auto& [key, v] : a.Get("set").items()) {
          std::string why = Unstorable(v);
          if (!why.empty()) {
            Json k = key.size() > 40 ? key.substr(0, 40) + "..." : key;
            return a.Fail("set " + k.dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + why);
          }
        }
        for (auto& [key, v] : a.Get("set").items()) {
          if (v.is_number_integer())
            store.SetInt(key, v.get<int>());
          else if (v.is_number())
            store.SetFloat(key, v.get<float>());
          else
            store.SetString(key, v.get<std::string>());
        }
      }
      if (a.Has("delete")) store.DeleteKey(a.Text("delete"));
      if (a.Bool("deleteAll")) store.DeleteAll();
      Json all = store.ToJson();
      if (a.Has("key")) {
        std::string key = a.Text("key");
        return DriverOk({{"key", key}, {"has", all.contains(key)}, {"value", all.contains(key) ? all[key] : Json()}});
      }
      return DriverOk({{"values", all}, {"file", store.file()}, {"saved", store.saved()}});
    });

}  // namespace
}  // namespace engine
