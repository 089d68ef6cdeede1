#pragma once
// The drawable parts of one world, kept up to date by the components themselves (they join in
// OnEnable and leave in OnDisable), so a renderer never walks the whole object tree.

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class MeshRenderer;
class Light;
class Camera;
class ParticleSystem;

/// Enabled mesh renderers, lights and particle systems of a Runtime, in the order they joined.
class RenderScene : public RuntimeService {
 public:
  explicit RenderScene(Runtime&) {}
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void Add(MeshRenderer* r) { AddTo(renderers_, r); }
  void Remove(MeshRenderer* r) { RemoveFrom(renderers_, r); }
  void Add(Light* l) { AddTo(lights_, l); }
  void Remove(Light* l) { RemoveFrom(lights_, l); }
  void Add(ParticleSystem* p) { AddTo(particles_, p); }
  void Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
  void Add(Camera* c) { AddTo(cameras_, c); }
  void Remove(Camera* c) { RemoveFrom(cameras_, c); }

  /// The scene of the current Runtime (nullptr when there is none).
  static RenderScene* Current() { return Runtime::HasCurrent() ? &Runtime::Current().Service<RenderScene>() : nullptr; }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
  }
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Camera*> cameras_;
};

}  // namespace engine
