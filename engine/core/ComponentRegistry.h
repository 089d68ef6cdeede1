#pragma once
// Component classes by type name, so that scene and template files can build them.
//
//   class Spinner : public Component { ... const char* TypeName() const override { return "Spinner"; } };
//   REGISTER_COMPONENT(Spinner);   // in Spinner.cpp

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Factories of component classes by name.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  /// Registers a factory; a second registration of a name replaces the first.
  static void Register(const std::string& typeName, Factory factory);
  /// A new component of the named type, or nullptr for an unknown name.
  static std::unique_ptr<Component> Create(const std::string& typeName);
  static bool Has(const std::string& typeName);
  static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentRegistry::Register(name, [] { return std::unique_ptr<Component>(new T()); });
  }
};

}  // namespace engine

#define REGISTER_COMPONENT_AS(Type, Name) static ::engine::ComponentRegistrar<Type> registrar_##Type##_instance(Name)
#define REGISTER_COMPONENT(Type) REGISTER_COMPONENT_AS(Type, #Type)
