#pragma once
// Draws the mesh of the object's MeshFilter with its materials; per-renderer shader values go in
// a property block laid over the materials (a car's grey fade and start flash).

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class MeshFilter;

/// A drawable mesh. Fields in files: "materials" (names of shared materials or inline
/// materials), or "material" for one; "castShadows", "receiveShadows".
class MeshRenderer : public Component {
 public:
  const char* TypeName() const override { return "MeshRenderer"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  /// The materials as they are shared with other renderers. Slot i draws the whole mesh again
  /// (a second slot is an overlay); most renderers have one.
  const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialRef> materials) { materials_ = std::move(materials); }
  /// Slot 0, or nullptr.
  MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  /// Puts a material in slot 0 (keeps the other slots).
  void SetSharedMaterial(MaterialRef m);
  /// This renderer's own copy of slot 0, made on first use so that changing it leaves every other
  /// renderer alone; nullptr when there is no material.
  MaterialRef material();
  /// Own copies of every slot.
  std::vector<MaterialRef> materials();

  /// Copies the block's values onto this renderer (they take effect on the next frame drawn).
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  /// Copies this renderer's values into `block` (empty when none were set).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  bool castShadows = true;
  bool receiveShadows = true;

  /// The MeshFilter of the same object, or nullptr.
  MeshFilter* meshFilter() const;
  /// World bounds of the mesh (a zero box at the object's position without a mesh).
  Bounds bounds() const;
  /// True when the renderer is enabled, its object active, it has a mesh, and its bounds touch
  /// the view of at least one active camera.
  bool isVisible() const;

 private:
  std::vector<MaterialRef> materials_;
  MaterialPropertyBlock block_;
};

}  // namespace engine
