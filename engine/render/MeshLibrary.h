#pragma once
// Meshes by name. Game code registers a builder function per mesh name; the first request of a
// name builds the mesh and keeps it for the rest of the process (meshes never change once built).
//
//   // in game/models/Cars.cpp
//   static engine::Mesh BuildCar3x5() { engine::Mesh m; ...; return m; }
//   REGISTER_MESH("Car3x5", BuildCar3x5);
//
//   // in a template: { "type": "MeshFilter", "mesh": "Car3x5" }
//
// Builders fill positions, normals, vertex colours (alpha = paint mask, see Vertex) and
// clockwise-from-outside triangles; the library names the mesh and computes its bounds.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

/// Process-wide table of mesh builders and the meshes built from them.
class MeshLibrary {
 public:
  using Builder = std::function<Mesh()>;
  /// Registers (or replaces) the builder of a name. A mesh already built under that name is
  /// dropped, so the next Get builds it again.
  static void Register(const std::string& name, Builder builder);
  /// The mesh of that name, built on first use; nullptr with an error line for an unknown name.
  static MeshRef Get(const std::string& name);
  /// True when a builder of that name is registered.
  static bool Has(const std::string& name);
  /// Every registered name, sorted.
  static std::vector<std::string> Names();
};

/// Registers a builder from a static initialiser (see REGISTER_MESH).
struct MeshRegistrar {
  MeshRegistrar(const char* name, MeshLibrary::Builder builder) { MeshLibrary::Register(name, std::move(builder)); }
};

}  // namespace engine

#define PARKING_MESH_CAT2(a, b) a##b
#define PARKING_MESH_CAT(a, b) PARKING_MESH_CAT2(a, b)
/// REGISTER_MESH("Name", builder) in a .cpp: the mesh "Name" is built by `builder()` on first use.
#define REGISTER_MESH(Name, BuilderFn) \
  static ::engine::MeshRegistrar PARKING_MESH_CAT(mesh_registrar_, __COUNTER__)(Name, BuilderFn)
