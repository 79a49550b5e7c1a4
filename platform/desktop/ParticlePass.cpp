/*
 * Draws particles as instances of a four-vertex strip whose corners come from the vertex id, so
 * the buffer holds only per-instance records. Create has to succeed before Draw is used. Each
 * frame Begin empties the list, Add appends to it, and Draw uploads it whole; Draw leaves the list
 * filled, so without Begin the same particles would be drawn again.
 */
#include "platform/desktop/ParticlePass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlBuffer.h"

namespace engine {

namespace {

// Vertex ids 0 to 3 give corners (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5), the order a
// triangle strip needs. Edge-on paper keeps 0.6 * 0.12 = 0.072 of Size as its height, so it thins
// without vanishing, and its brightness falls from 1 to 0.72.
const char* VERTEX = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
flat out float vPaper;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, (gl_VertexID & 2) == 0 ? -0.5 : 0.5);
  vUv = corner * 2.0;
  vec4 color = iColor;
  vec2 q = corner;
  if (iParams.z > 0.5) {
    // Paper: a 1 x 0.6 strip that turns about its long axis as it spins.
    float turn = cos(iParams.y);
    q.y *= 0.6 * max(abs(turn), 0.12);
    color.rgb *= 0.72 + 0.28 * abs(turn);
  }
  float c = cos(iParams.x), s = sin(iParams.x);
  vec2 r = vec2(c * q.x - s * q.y, s * q.x + c * q.y);
  vec3 world = iPosSize.xyz + (uRight * r.x + uUp * r.y) * iPosSize.w;
  vColor = color;
  vPaper = iParams.z;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A spark is solid out to 0.45 of its radius and gone at 1; halfway between, at 0.725, smoothstep
// gives 0.5 and squaring leaves 0.25.
const char* FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vPaper;
out vec4 fragColor;
void main() {
  float a;
  if (vPaper > 0.5) {
    a = 1.0;
  } else {
    float d = length(vUv);
    a = (1.0 - smoothstep(0.45, 1.0, d));
    a = a * a;
  }
  a *= vColor.a;
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

ParticlePass::~ParticlePass() {
  if (mVao) glDeleteVertexArrays(1, &mVao);
  if (mBuffer) glDeleteBuffers(1, &mBuffer);
}

bool ParticlePass::Create(std::string& error) {
  if (!mProgram.Build("particles", VERTEX, FRAGMENT, error)) return false;
  uViewProj = mProgram.Uniform("uViewProj");
  uRight = mProgram.Uniform("uRight");
  uUp = mProgram.Uniform("uUp");
  glGenVertexArrays(1, &mVao);
  glGenBuffers(1, &mBuffer);
  glBindVertexArray(mVao);
  glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    // Divisor 1 advances the attribute once per particle, so all four corners read the same
    // record.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  mInstances.reserve(1024);
  return true;
}

void ParticlePass::Draw(const FrameView& view, RenderStats& stats) {
  if (mInstances.empty() || !view.HasCamera) return;
  glBindVertexArray(mVao);
  UploadGrowing(GL_ARRAY_BUFFER, mBuffer, mInstances.size() * sizeof(BillboardInstance), mInstances.data(), mCapacity);
  // Four floats from Position also take in Size, which must stay directly behind it to arrive as
  // iPosSize.w.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                        reinterpret_cast<const void*>(offsetof(BillboardInstance, Position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                        reinterpret_cast<const void*>(offsetof(BillboardInstance, Color)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                        reinterpret_cast<const void*>(offsetof(BillboardInstance, Params)));
  mProgram.Use();
  glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
  glUniform3fv(uRight, 1, glm::value_ptr(view.CameraRight));
  glUniform3fv(uUp, 1, glm::value_ptr(view.CameraUp));
  glEnable(GL_DEPTH_TEST);
  // Solid objects still hide particles, but with depth writes off one soft edge can't cut out
  // another particle behind it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
  // GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(mInstances.size()));
  ++stats.DrawCalls;
  stats.Particles += static_cast<int>(mInstances.size());
  // Depth clears obey this mask too, so it can't stay off for later passes.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
