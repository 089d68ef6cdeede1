#pragma once
// The mesh of an object, named in files ("mesh": "Car3x5") and built by the mesh library.

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  const char* TypeName() const override { return "MeshFilter"; }
  void Serialize(Archive& ar) override;

  /// The mesh, built from the library on first use; nullptr when none is named or the name is
  /// unknown (the error line is written once per name).
  MeshRef mesh();
  /// Names a library mesh (resolved on the next mesh() call).
  void SetMeshName(const std::string& name);
  /// Gives a mesh made in code (its name is kept for files, but not looked up).
  void SetMesh(MeshRef mesh);
  const std::string& meshName() const { return meshName_; }

 private:
  std::string meshName_;
  MeshRef mesh_;
  bool looked_ = false;
};

}  // namespace engine
