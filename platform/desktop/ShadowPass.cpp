/*
 * Draws the collected casters as boxes into a half-size mask that starts at 1 and is multiplied
 * down by each blob, then tints the frame by what the mask lost. Create has to succeed before
 * Draw, and Begin and Add fill the caster list that Draw reads. Draw samples the target's depth
 * texture, so the opaque geometry must already be in it. The instanced and the flattened path feed
 * the same shader inputs, locations 0 to 3, and differ only in how the caster data reaches them.
 */
#include "platform/desktop/ShadowPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlBuffer.h"

namespace engine {

namespace {

// Expects a cube from -0.5 to 0.5. A caster with half extents of 1 and its bottom at y = 0 gets a
// box from y = -3.5 to 0.5 at a reach of 3.5, and 1.3 * 1.525 + 0.05 = 2.03 to each side. The
// widest blob the fragment shader draws for it, at full reach, is 1.3 * 1.525 = 1.98, so the box
// does not cut its edge. Change the 1.3 and 0.15 in both shaders together.
const char* VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec3 iHalf;
layout(location = 3) in float iStrength;
uniform mat4 uViewProj;
uniform float uReach;
flat out vec3 vCenter;
flat out vec3 vHalf;
flat out float vStrength;
void main() {
  // The volume spans from just above the caster's bottom down to its reach,
  // wide enough for the blob's soft edge and its spread with distance.
  float bottom = iCenter.y - iHalf.y;
  float top = bottom + min(iHalf.y * 0.6, 0.5);
  float low = bottom - uReach;
  vec2 halfWidth = iHalf.xz * 1.3 * (1.0 + 0.15 * uReach) + vec2(0.05);
  vec3 p = vec3(iCenter.x + aPos.x * 2.0 * halfWidth.x, mix(low, top, aPos.y + 0.5), iCenter.z + aPos.z * 2.0 * halfWidth.y);
  vCenter = iCenter;
  vHalf = iHalf;
  vStrength = iStrength;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Mask pixel 10 covers frame pixels 20 and 21 and reads 21. In a frame 101 wide the last mask
// pixel, 50, would read 101, so the minimum holds it at 100. The depth is then taken back to world
// space and measured against the caster's ellipse. Right under an opaque caster, with no gap,
// blob, fade and spread are all 1, so alpha is 0.55 and the mask keeps 0.45 of the light.
const char* FRAGMENT = R"(
flat in vec3 vCenter;
flat in vec3 vHalf;
flat in float vStrength;
uniform mat4 uInverseViewProj;
uniform vec2 uViewport;  // of the frame, pixels
uniform sampler2D uDepth;
uniform float uReach;
out vec4 fragColor;
void main() {
  // One frame pixel stands for the 2x2 under this mask pixel.
  ivec2 texel = min(ivec2(gl_FragCoord.xy) * 2 + 1, ivec2(uViewport) - 1);
  float depth = texelFetch(uDepth, texel, 0).r;
  if (depth >= 1.0) discard;  // sky
  vec4 ndc = vec4((vec2(texel) + 0.5) / uViewport * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  vec4 w = uInverseViewProj * ndc;
  vec3 p = w.xyz / w.w;
  float bottom = vCenter.y - vHalf.y;
  float below = bottom - p.y;
  // Surfaces above the caster's base (its own sides, things beside it) stay lit.
  if (below < -min(vHalf.y * 0.5, 0.4) || below > uReach) discard;
  float spread = 1.0 + max(below, 0.0) * 0.15;
  vec2 d = (p.xz - vCenter.xz) / (max(vHalf.xz, vec2(0.05)) * 1.3 * spread);
  float e = length(d);
  float blob = 1.0 - smoothstep(0.2, 1.0, e);
  float fade = 1.0 - smoothstep(0.0, uReach, max(below, 0.0));
  float a = blob * fade * vStrength * 0.55 / spread;
  if (a <= 0.002) discard;
  fragColor = vec4(0.0, 0.0, 0.0, a);  // the mask keeps 1 - a of the light
}
)";

// Positions come from gl_VertexID alone, so no vertex attributes are read: ids 0, 1 and 2 give
// (-1, -1), (3, -1) and (-1, 3).
const char* COMPOSITE_VERTEX = R"(
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Every blob blended "over" in the same colour comes to one blend of that
// colour by what the mask took away, however many blobs overlap.
const char* COMPOSITE_FRAGMENT = R"(
uniform sampler2D uMask;
uniform vec2 uMaskScale;
out vec4 fragColor;
void main() {
  float kept = texture(uMask, gl_FragCoord.xy * uMaskScale).r;
  if (kept > 0.998) discard;
  fragColor = vec4(0.10, 0.12, 0.28, 1.0 - kept);
}
)";

}  // namespace

// A pass that was never created holds only zeros and makes no GL call here. Otherwise the context
// that owns the objects must still be current.
ShadowPass::~ShadowPass() {
  if (mVao) glDeleteVertexArrays(1, &mVao);
  if (mInstanceBuffer) glDeleteBuffers(1, &mInstanceBuffer);
  if (mMaskFramebuffer) glDeleteFramebuffers(1, &mMaskFramebuffer);
  if (mMask) glDeleteTextures(1, &mMask);
  if (mFlatVao) glDeleteVertexArrays(1, &mFlatVao);
  if (mFlatVertexBuffer) glDeleteBuffers(1, &mFlatVertexBuffer);
  if (mFlatIndexBuffer) glDeleteBuffers(1, &mFlatIndexBuffer);
}

// Keeps a pointer to `meshes`, which must outlive the pass because DrawMask takes the cube from
// it. On a failed shader build it returns before any buffer or vertex array exists.
bool ShadowPass::Create(const MeshLibrary& meshes, std::string& error) {
  mMeshes = &meshes;
  if (!mProgram.Build("shadow", VERTEX, FRAGMENT, error)) return false;
  uViewProj = mProgram.Uniform("uViewProj");
  uInverseViewProj = mProgram.Uniform("uInverseViewProj");
  uViewport = mProgram.Uniform("uViewport");
  uDepth = mProgram.Uniform("uDepth");
  uReach = mProgram.Uniform("uReach");
  if (!mComposite.Build("shadow composite", COMPOSITE_VERTEX, COMPOSITE_FRAGMENT, error)) return false;
  uMask = mComposite.Uniform("uMask");
  uMaskScale = mComposite.Uniform("uMaskScale");
  glGenVertexArrays(1, &mVao);
  glGenBuffers(1, &mInstanceBuffer);
  mCasters.reserve(512);
  // A copy in main memory, from which DrawMask writes out the corners of each caster when
  // flattening.
  const PrimitiveGeometry cube = PrimitiveGeometry::Build(PrimitiveMesh::Box);
  mCube = cube.Vertices;
  mCubeIndices = cube.Indices;
  glGenVertexArrays(1, &mFlatVao);
  glGenBuffers(1, &mFlatVertexBuffer);
  glGenBuffers(1, &mFlatIndexBuffer);
  // The vertex array records the element buffer binding and, at each glVertexAttribPointer, the
  // vertex buffer bound at that moment. DrawMask relies on this: it binds the array and refills
  // the two buffers without describing the layout again.
  glBindVertexArray(mFlatVao);
  glBindBuffer(GL_ARRAY_BUFFER, mFlatVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mFlatIndexBuffer);
  // The caster's fields lie in a nested struct, so each offset is that of Caster plus that of the
  // field inside it. With tightly packed vectors this gives 0, 12, 24 and 36 in a stride of 40
  // bytes.
  const std::size_t offsets[] = {offsetof(FlatCorner, Position),
                                 offsetof(FlatCorner, Caster) + offsetof(ShadowCaster, Center),
                                 offsetof(FlatCorner, Caster) + offsetof(ShadowCaster, Half),
                                 offsetof(FlatCorner, Caster) + offsetof(ShadowCaster, Strength)};
  const GLint sizes[] = {3, 3, 3, 1};
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(FlatCorner),
                          reinterpret_cast<const void*>(offsets[a]));
  }
  glBindVertexArray(0);
  return true;
}

// Reallocates only when the size changes, keeping the same texture and framebuffer names. It may
// leave the mask framebuffer bound, on failure too, so the caller has to bind what it needs
// afterwards. A failure resets the stored size, which makes the next call try again.
bool ShadowPass::EnsureMask(glm::ivec2 size) {
  if (size == mMaskSize && mMaskFramebuffer) return true;
  if (!mMask) glGenTextures(1, &mMask);
  glBindTexture(GL_TEXTURE_2D, mMask);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (!mMaskFramebuffer) glGenFramebuffers(1, &mMaskFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mMaskFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mMask, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  mMaskSize = complete ? size : glm::ivec2(0);
  return complete;
}

void ShadowPass::Draw(const FrameView& view, const RenderTarget& target, RenderStats& stats) {
  if (mCasters.empty() || !view.HasCamera) return;
  const glm::ivec2 full = target.Size();
  // Rounded up so an odd last row or column is covered too: 1281 x 721 gives 641 x 361.
  const glm::ivec2 maskSize = (full + 1) / 2;
  if (!EnsureMask(maskSize)) {
    target.BindFull();
    return;  // no shadows rather than a broken frame
  }
  glBindFramebuffer(GL_FRAMEBUFFER, mMaskFramebuffer);
  glViewport(0, 0, maskSize.x, maskSize.y);
  // White means all light is kept; the blobs can only lower it.
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawMask(view, target, stats);

  target.BindFull();
  mComposite.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mMask);
  glUniform1i(uMask, 0);
  // Halves the frame pixel, then divides by the mask's size rather than the frame's. This keeps
  // one mask pixel on exactly two frame pixels when the frame size is odd and the mask hangs over
  // by half a pixel.
  glUniform2f(uMaskScale, 0.5f / static_cast<float>(maskSize.x), 0.5f / static_cast<float>(maskSize.y));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is blended as usual, while the zero and one factors leave the target's alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // A core profile needs some vertex array bound even for a draw without attributes; this one
  // stays empty.
  glBindVertexArray(mVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.DrawCalls;
  glBindVertexArray(0);
  // Depth writes have to come back on, since the mask also applies to glClear and a later depth
  // clear would do nothing.
  glDepthMask(GL_TRUE);
}

void ShadowPass::DrawMask(const FrameView& view, const RenderTarget& target, RenderStats& stats) {
  if (mFlatten) {
    mFlatCorners.clear();
    mFlatIndices.clear();
    for (const ShadowCaster& c : mCasters) {
      // Indices of one cube count from 0, so each caster's are shifted by the corners already
      // written. Every corner carries a full copy of its caster, which stands in for the
      // per-instance data.
      const auto base = static_cast<std::uint32_t>(mFlatCorners.size());
      for (const MeshVertex& v : mCube) mFlatCorners.push_back({v.Position, c});
      for (std::uint32_t i : mCubeIndices) mFlatIndices.push_back(base + i);
    }
    glBindVertexArray(mFlatVao);
    UploadGrowing(GL_ARRAY_BUFFER, mFlatVertexBuffer, mFlatCorners.size() * sizeof(FlatCorner), mFlatCorners.data(),
           mFlatVertexCapacity);
    UploadGrowing(GL_ELEMENT_ARRAY_BUFFER, mFlatIndexBuffer, mFlatIndices.size() * sizeof(std::uint32_t), mFlatIndices.data(),
           mFlatIndexCapacity);
  } else {
    // This array comes from the mesh library and supplies the cube's positions and indices. Slots
    // 1 to 3 are pointed at the caster buffer anew on each draw, so the pass does not depend on
    // what they held before.
    glBindVertexArray(mMeshes->CubeVertexArray());
    UploadGrowing(GL_ARRAY_BUFFER, mInstanceBuffer, mCasters.size() * sizeof(ShadowCaster), mCasters.data(), mCapacity);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowCaster),
                          reinterpret_cast<const void*>(offsetof(ShadowCaster, Center)));
    // A divisor of 1 moves the attribute on once per instance, so all corners of a cube see the
    // same caster.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowCaster),
                          reinterpret_cast<const void*>(offsetof(ShadowCaster, Half)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowCaster),
                          reinterpret_cast<const void*>(offsetof(ShadowCaster, Strength)));
    glVertexAttribDivisor(3, 1);
  }

  mProgram.Use();
  glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
  glUniformMatrix4fv(uInverseViewProj, 1, GL_FALSE, glm::value_ptr(view.InverseViewProjection));
  glUniform2f(uViewport, static_cast<float>(target.Size().x), static_cast<float>(target.Size().y));
  glUniform1f(uReach, REACH);
  glActiveTexture(GL_TEXTURE0);
  // The bound framebuffer is the mask, which has no depth attachment, so sampling the target's
  // depth here does not read a texture that is being drawn to.
  glBindTexture(GL_TEXTURE_2D, target.DepthTexture());
  glUniform1i(uDepth, 0);

  // Back faces only and no depth test: the blob shows even with the camera
  // inside its volume, and each pixel is shaded once per blob.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_BLEND);
  // Multiplies the mask by 1 - alpha. Blobs of 0.55 and 0.2 over one pixel leave 0.45 * 0.8 = 0.36
  // in either order, so casters need no sorting.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  if (mFlatten)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mFlatIndices.size()), GL_UNSIGNED_INT, nullptr);
  else
    glDrawElementsInstanced(GL_TRIANGLES, mMeshes->CubeIndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(mCasters.size()));
  ++stats.DrawCalls;
  stats.ShadowBlobs += static_cast<int>(mCasters.size());
  glCullFace(GL_BACK);
  glBindVertexArray(0);
}

}  // namespace engine
