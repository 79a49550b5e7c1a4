#pragma once
// Camera-facing particles in one instanced draw call. Effects that fall under
// gravity (confetti) are drawn as tumbling paper: spinning rectangles that
// flutter as they turn edge-on; the rest as soft round sparks.
#include <string>
#include <vector>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"

namespace engine {

struct BillboardInstance {
  glm::vec3 Position;
  float Size;
  glm::vec4 Color;
  // x: spin angle (radians), y: flutter phase, z: 1 for paper, 0 for a spark.
  glm::vec4 Params;
};

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Create(std::string& error);
  void Begin() { mInstances.clear(); }
  void Add(const BillboardInstance& b) { mInstances.push_back(b); }
  int Count() const { return static_cast<int>(mInstances.size()); }
  void Draw(const FrameView& view, RenderStats& stats);

 private:
  ShaderProgram mProgram;
  GLint uViewProj = -1, uRight = -1, uUp = -1;
  GLuint mVao = 0, mBuffer = 0;
  std::size_t mCapacity = 0;
  std::vector<BillboardInstance> mInstances;
};

}  // namespace engine
