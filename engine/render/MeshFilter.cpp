/*
 * Resolves a mesh name to a library mesh on demand and remembers the result, failed or not, until
 * the name is set again.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Serialize(Archive& ar) {
  std::string before = meshName_;
  ar("mesh", meshName_);
  // An unchanged name keeps the current mesh, including one given by SetMesh.
  if (ar.IsReading() && meshName_ != before) SetMeshName(meshName_);
}

MeshRef MeshFilter::mesh() {
  if (!mesh_ && !looked_ && !meshName_.empty()) {
    looked_ = true;
    mesh_ = MeshLibrary::Get(meshName_);
  }
  return mesh_;
}

void MeshFilter::SetMeshName(const std::string& name) {
  meshName_ = name;
  mesh_ = nullptr;
  looked_ = false;
}

void MeshFilter::SetMesh(MeshRef mesh) {
  mesh_ = std::move(mesh);
  // Stops mesh() from looking up the name, even after a null mesh.
  looked_ = true;
  if (mesh_) meshName_ = mesh_->name;
}

}  // namespace engine
