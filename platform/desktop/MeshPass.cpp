/*
 * Collects a frame's mesh instances, arranges them in one array and draws ranges of it, opaque
 * first and then transparent. The order is Create once, then per frame Begin, the Add calls,
 * Upload, DrawOpaque and DrawTransparent; the draws rely on offsets that Upload computes. Upload
 * packs opaque instances by slot and transparent ones by batch, and then sends either the
 * instances themselves or, when flattened, their finished vertices. Both forms share the same
 * instance numbering, so the draw code differs only in DrawRange and in the program used. The
 * flatten setting must therefore not change between Upload and the draws.
 */
#include "platform/desktop/MeshPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlBuffer.h"

namespace engine {

namespace {

// The column lengths of the matrix are the scale s. Shaped meshes are laid out in real units and
// divided by s, because M multiplies by it again. A box scaled (4, 1, 2) with fraction 0.25 gets r
// = 0.25 and corner centres at (1.75, 0.25, 0.75), so its corners stay round. Normals of shaped
// meshes are divided by s once, which leaves only the rotation after M; rigid ones are divided
// twice, which gives the inverse-transpose needed under uneven scale.
const char* VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform int uShaping;  // 0 rigid, 1 rounded box, 2 capsule
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;  // rgb linear
out vec4 vParams;
void main() {
  mat3 M = mat3(iM0.xyz, iM1.xyz, iM2.xyz);
  vec3 s = max(vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz)), vec3(1e-6));
  vec3 local;
  vec3 n;
  if (uShaping == 1) {
    // Corners keep their radius however the box is stretched.
    float r = clamp(iParams.x, 0.0, 0.5) * min(s.x, min(s.y, s.z));
    local = (sign(aPos) * (0.5 * s - r) + aNormal * r) / s;
    n = aNormal / s;
  } else if (uShaping == 2) {
    float r = 0.5 * min(s.x, s.z);
    float halfHeight = 0.5 * s.y;
    vec3 p = vec3(aNormal.x * 0.5 * s.x,
                  sign(aPos.y) * max(halfHeight - r, 0.0) + aNormal.y * min(r, halfHeight),
                  aNormal.z * 0.5 * s.z);
    local = p / s;
    n = aNormal / s;
  } else {
    local = aPos;
    n = aNormal / (s * s);
  }
  vec3 world = M * local + iM3.xyz;
  vWorld = world;
  vNormal = M * n;
  // Once per vertex rather than per pixel: the colour is the instance's.
  vColor = vec4(pow(max(iColor.rgb, vec3(0.0)), vec3(2.2)), iColor.a);
  vParams = iParams;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The flattened draws' vertices are already in the world.
const char* FLAT_VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;  // rgb linear
out vec4 vParams;
void main() {
  vWorld = aPos;
  vNormal = aNormal;
  vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a);
  vParams = aParams;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Both programs share this stage, so both vertex shaders must write the same four outputs. Light
// is summed in linear colour and encoded with 1/2.2 at the end. Unlit instances skip the lighting
// but still take fog, which stops at 85% so that far meshes keep some colour. The normal is
// flipped on back faces so that double-sided meshes are lit from either side, and step() removes
// highlights on faces turned from the light. Glass of alpha 0.3 seen edge-on rises to 0.3 * 0.4 +
// 0.6 = 0.72.
const char* FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uAmbientTop;
uniform vec3 uAmbientBottom;
uniform vec3 uFogColor;  // linear
uniform vec2 uFog;
uniform float uTransparent;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 base = vColor.rgb;
  vec3 color;
  float facing = max(dot(n, v), 0.0);
  if (vParams.z > 0.5) {
    color = base;
  } else {
    float ndl = dot(n, uLightDir);
    float wrap = ndl * 0.5 + 0.5;
    vec3 ambient = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
    float smoothness = clamp(vParams.y, 0.0, 1.0);
    vec3 h = normalize(uLightDir + v);
    float specular = pow(max(dot(n, h), 0.0), mix(10.0, 120.0, smoothness)) * smoothness * 0.7 * step(0.0, ndl);
    float edge = 1.0 - facing;
    float rim = edge * edge * edge * 0.22;
    color = base * (ambient + uLightColor * (max(ndl, 0.0) * 0.75 + wrap * wrap * 0.25)) + uLightColor * specular +
            rim * uAmbientTop;
  }
  float alpha = vColor.a;
  if (uTransparent > 0.5) {
    // Glass shows more of itself at grazing angles.
    float edge = (1.0 - facing) * (1.0 - facing);
    alpha = mix(alpha, 1.0, edge * edge * 0.6);
  }
  float fog = smoothstep(uFog.x, uFog.y, length(vWorld - uCameraPos)) * 0.85;
  color = mix(color, uFogColor, fog);
  fragColor = vec4(pow(color, vec3(1.0 / 2.2)), alpha);
}
)";

// The same curve the vertex shaders apply to instance colours, so uniforms and colours meet in one
// space. Negative input is cut to zero because pow has no real result for it.
glm::vec3 Linear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

}  // namespace

MeshPass::~MeshPass() {
  if (mInstanceBuffer) glDeleteBuffers(1, &mInstanceBuffer);
  if (mFlatVertexBuffer) glDeleteBuffers(1, &mFlatVertexBuffer);
  if (mFlatIndexBuffer) glDeleteBuffers(1, &mFlatIndexBuffer);
  if (mFlatVao) glDeleteVertexArrays(1, &mFlatVao);
}

bool MeshPass::Create(const MeshLibrary& meshes, std::string& error) {
  // Only the address is kept, so the library has to outlive this pass.
  mMeshes = &meshes;
  // A failed build returns before any buffer is made, leaving the handles zero for the destructor.
  if (!mProgram.Build("mesh", VERTEX, FRAGMENT, error)) return false;
  if (!mFlatProgram.Build("flat mesh", FLAT_VERTEX, FRAGMENT, error)) return false;
  // The flat shader has no uShaping, since its vertices arrive already shaped; the draws set that
  // uniform only when instancing.
  const auto locate = [](const ShaderProgram& p, Locations& l) {
    l.ViewProj = p.Uniform("uViewProj");
    l.Shaping = p.Uniform("uShaping");
    l.LightDir = p.Uniform("uLightDir");
    l.LightColor = p.Uniform("uLightColor");
    l.CameraPos = p.Uniform("uCameraPos");
    l.AmbientTop = p.Uniform("uAmbientTop");
    l.AmbientBottom = p.Uniform("uAmbientBottom");
    l.FogColor = p.Uniform("uFogColor");
    l.Fog = p.Uniform("uFog");
    l.Transparent = p.Uniform("uTransparent");
  };
  locate(mProgram, mInstanced);
  locate(mFlatProgram, mFlat);
  glGenBuffers(1, &mInstanceBuffer);
  glGenVertexArrays(1, &mFlatVao);
  glGenBuffers(1, &mFlatVertexBuffer);
  glGenBuffers(1, &mFlatIndexBuffer);
  glBindVertexArray(mFlatVao);
  glBindBuffer(GL_ARRAY_BUFFER, mFlatVertexBuffer);
  // Bound while mFlatVao is bound, so the vertex array keeps it and flattened draws need only bind
  // the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mFlatIndexBuffer);
  // The entries follow locations 0 to 3 of FLAT_VERTEX; a change to one needs the same change in
  // the other and in sizes.
  const std::size_t offsets[] = {offsetof(FlatVertex, Position), offsetof(FlatVertex, Normal),
                                 offsetof(FlatVertex, Color), offsetof(FlatVertex, Params)};
  const GLint sizes[] = {3, 3, 4, 4};
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsets[a]));
  }
  glBindVertexArray(0);
  // Starting sizes only; the lists grow past them when needed.
  for (auto& v : mOpaque) v.reserve(256);
  mTransparent.reserve(256);
  mBatches.reserve(64);
  mBatchOf.reserve(256);
  mUpload.reserve(1024);
  return true;
}

void MeshPass::Begin() {
  // Clearing keeps the memory, so a steady scene stops allocating after the first frames.
  for (auto& v : mOpaque) v.clear();
  mTransparent.clear();
}

int MeshPass::OpaqueCount() const {
  int n = 0;
  for (const auto& v : mOpaque) n += static_cast<int>(v.size());
  return n;
}

// Sorts the transparent instances and assigns each to a batch, counting but not yet placing them.
// With pane A, another mesh B and pane C in back-to-front order, C joins A's batch and is drawn
// before B, which is allowed only if C and B don't overlap on screen.
void MeshPass::BatchTransparent(const FrameView& view) {
  // Far first, so nearer glass blends over what lies behind it.
  std::sort(mTransparent.begin(), mTransparent.end(),
            [](const Transparent& a, const Transparent& b) { return a.Depth > b.Depth; });
  const glm::mat4& vp = view.ViewProjection;
  // The projection's diagonal gives the normalised device units that one world unit covers at
  // distance 1.
  const glm::vec2 perUnit(std::abs(view.Projection[0][0]), std::abs(view.Projection[1][1]));
  mBatches.clear();
  mBatchOf.clear();
  for (Transparent& t : mTransparent) {
    // The matrix's last column is the instance's origin, taken here as the centre of its bounding
    // sphere.
    const glm::vec4 clip = vp * glm::vec4(glm::vec3(t.Instance.Model[3]), 1.0f);
    // Under a perspective projection clip.w is the distance along the view. Dividing by the
    // sphere's nearest distance errs on the large side: at distance 10 with radius 2 and scale 1.5
    // the half-size is 3 / 8 = 0.375, not 0.3. The test also keeps that divisor above zero.
    if (clip.w > t.Radius + 1e-3f) {
      const glm::vec2 c = glm::vec2(clip) / clip.w;
      const glm::vec2 r = perUnit * t.Radius / (clip.w - t.Radius);
      t.Screen = glm::vec4(c - r, c + r);
    } else {
      t.Screen = glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f);  // reaches the camera: overlaps everything
    }
    // Join the latest batch of the same mesh unless a batch drawn after it
    // overlaps this one on screen (then order matters and a new batch starts).
    int chosen = -1;
    for (int b = static_cast<int>(mBatches.size()) - 1; b >= 0; --b) {
      const Batch& batch = mBatches[static_cast<std::size_t>(b)];
      // Tested before the overlap, since instances in one batch may overlap: they are drawn in
      // sorted order within it.
      if (batch.Slot == t.Slot) {
        chosen = b;
        break;
      }
      // Rectangles that merely touch count as overlapping, which costs at most an extra batch.
      const bool overlap = t.Screen.x <= batch.Screen.z && batch.Screen.x <= t.Screen.z &&
                           t.Screen.y <= batch.Screen.w && batch.Screen.y <= t.Screen.w;
      if (overlap) break;
    }
    if (chosen < 0) {
      mBatches.push_back({t.Slot, t.Screen, 0, 0});
      chosen = static_cast<int>(mBatches.size()) - 1;
    } else {
      // The batch's bounds grow to hold the new member. The union may cover empty space, which can
      // split later batches needlessly but can't let one jump the order.
      glm::vec4& u = mBatches[static_cast<std::size_t>(chosen)].Screen;
      u = glm::vec4(glm::min(glm::vec2(u), glm::vec2(t.Screen)),
                    glm::max(glm::vec2(u.z, u.w), glm::vec2(t.Screen.z, t.Screen.w)));
    }
    ++mBatches[static_cast<std::size_t>(chosen)].Count;
    // Entry i belongs to sorted instance i, so mTransparent must not be reordered before Upload
    // has used this list.
    mBatchOf.push_back(chosen);
  }
}

// Lays out the frame in mUpload and sends it to the GPU. BatchTransparent runs first because the
// batch counts decide where each transparent instance goes.
void MeshPass::Upload(const FrameView& view) {
  BatchTransparent(view);
  mUpload.clear();
  for (int m = 0; m < MeshLibrary::SLOT_COUNT; ++m) {
    mOpaqueFirst[m] = static_cast<int>(mUpload.size());
    mUpload.insert(mUpload.end(), mOpaque[m].begin(), mOpaque[m].end());
  }
  // This is also the number of opaque instances, which DrawOpaque uses to see whether it has work.
  mTransparentFirst = static_cast<int>(mUpload.size());
  // Each batch's instances stay in back-to-front order inside it.
  int next = mTransparentFirst;
  // Turns counts into start positions: after 10 opaque instances, batches of 3 and 2 start at 10
  // and 13. Count returns to zero to serve as the write position below, and is back at its full
  // value once all instances are placed.
  for (Batch& b : mBatches) {
    b.First = next;
    next += b.Count;
    b.Count = 0;
  }
  // Makes room up front because the loop writes by index, jumping between batches.
  mUpload.resize(static_cast<std::size_t>(next));
  for (std::size_t i = 0; i < mTransparent.size(); ++i) {
    Batch& b = mBatches[static_cast<std::size_t>(mBatchOf[i])];
    mUpload[static_cast<std::size_t>(b.First + b.Count++)] = mTransparent[i].Instance;
  }
  // With nothing added, both draw methods also return early, so stale buffer contents aren't
  // drawn.
  if (mUpload.empty()) return;
  if (mFlatten) {
    mFlatVertices.clear();
    mFlatIndices.clear();
    mFlatFirst.clear();
    // In upload order: the opaque instances by slot, then the transparent batches.
    for (int m = 0; m < MeshLibrary::SLOT_COUNT; ++m)
      for (std::size_t i = 0; i < mOpaque[m].size(); ++i) {
        // Recorded before the instance is flattened, so entry k is where instance k of mUpload
        // begins. DrawRange can then take the same first and count in both modes.
        mFlatFirst.push_back(static_cast<int>(mFlatIndices.size()));
        Flatten(m, mUpload[static_cast<std::size_t>(mOpaqueFirst[m]) + i]);
      }
    for (const Batch& b : mBatches)
      for (int i = 0; i < b.Count; ++i) {
        mFlatFirst.push_back(static_cast<int>(mFlatIndices.size()));
        Flatten(b.Slot, mUpload[static_cast<std::size_t>(b.First + i)]);
      }
    // The closing entry gives the last instance an end.
    mFlatFirst.push_back(static_cast<int>(mFlatIndices.size()));
    glBindVertexArray(mFlatVao);  // the index buffer binding belongs to the vertex array
    UploadGrowing(GL_ARRAY_BUFFER, mFlatVertexBuffer, mFlatVertices.size() * sizeof(FlatVertex), mFlatVertices.data(),
           mFlatVertexCapacity);
    UploadGrowing(GL_ELEMENT_ARRAY_BUFFER, mFlatIndexBuffer, mFlatIndices.size() * sizeof(std::uint32_t), mFlatIndices.data(),
           mFlatIndexCapacity);
    glBindVertexArray(0);
    return;
  }
  UploadGrowing(GL_ARRAY_BUFFER, mInstanceBuffer, mUpload.size() * sizeof(MeshInstance), mUpload.data(),
                mBufferCapacity);
}

// Appends one instance's world-space vertices and indices. The arithmetic has to stay in step with
// VERTEX, or meshes would change shape when flattening is switched.
void MeshPass::Flatten(int slot, const MeshInstance& inst) {
  // The instanced vertex shader's placement, on the CPU.
  const glm::mat3 M(glm::vec3(inst.Model[0]), glm::vec3(inst.Model[1]), glm::vec3(inst.Model[2]));
  const glm::vec3 t(inst.Model[3]);
  // The lower limit keeps the divisions below finite when an axis is scaled to zero.
  const glm::vec3 s = glm::max(glm::vec3(glm::length(M[0]), glm::length(M[1]), glm::length(M[2])), glm::vec3(1e-6f));
  const MeshShaping shaping = mMeshes->Shaping(slot);
  const float r = shaping == MeshShaping::RoundedBox ? std::clamp(inst.Params.x, 0.0f, 0.5f) * std::min({s.x, s.y, s.z})
                  : shaping == MeshShaping::Capsule  ? 0.5f * std::min(s.x, s.z)
                                                     : 0.0f;
  // Taken before the vertices are added, since mesh indices count from zero: with 24 vertices
  // already present, index 5 becomes 29.
  const auto base = static_cast<std::uint32_t>(mFlatVertices.size());
  for (const MeshVertex& v : mMeshes->Vertices(slot)) {
    glm::vec3 local, n;
    if (shaping == MeshShaping::Rigid) {
      local = v.Position;
      n = v.Normal / (s * s);
    } else {
      // Divided by the scale because M applies it again two steps later.
      local = PrimitiveGeometry::Place(v, shaping, s, r) / s;
      n = v.Normal / s;
    }
    mFlatVertices.push_back({M * local + t, M * n, inst.Color, inst.Params});
  }
  for (std::uint32_t i : mMeshes->Indices(slot)) mFlatIndices.push_back(base + i);
}

void MeshPass::DrawRange(int slot, int first, int count, RenderStats& stats) {
  if (count <= 0) return;
  if (!mFlatten) {
    mMeshes->Draw(slot, mInstanceBuffer, first, count, stats);
    return;
  }
  // Neighbouring instances have neighbouring indices, so one draw covers them: first = 2 and count
  // = 3 runs from entry 2 up to entry 5.
  const int begin = mFlatFirst[static_cast<std::size_t>(first)];
  const int end = mFlatFirst[static_cast<std::size_t>(first + count)];
  glBindVertexArray(mFlatVao);
  glDrawElements(GL_TRIANGLES, end - begin, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(begin) * sizeof(std::uint32_t)));
  ++stats.DrawCalls;
  stats.MeshTriangles += (end - begin) / 3;
}

// Sets everything that holds for a whole pass. The program is made current first because glUniform
// calls act on the current program.
void MeshPass::SetUniforms(const FrameView& view, bool transparent) {
  const Locations& l = mFlatten ? mFlat : mInstanced;
  (mFlatten ? mFlatProgram : mProgram).Use();
  glUniformMatrix4fv(l.ViewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
  // The shader treats this as pointing towards the light and expects unit length; a zero vector
  // can't be normalised.
  const glm::vec3 light = glm::normalize(view.LightDirection);
  glUniform3fv(l.LightDir, 1, glm::value_ptr(light));
  const glm::vec3 lightColor = Linear(view.LightColor) * 0.95f;
  glUniform3fv(l.LightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(l.CameraPos, 1, glm::value_ptr(view.CameraPosition));
  // A bright sky-tinted fill from above and a warm bounce from below keep
  // shaded sides colourful instead of grey.
  const glm::vec3 top = Linear(glm::mix(glm::vec3(view.SkyTop), glm::vec3(1.0f), 0.55f)) * 0.62f;
  const glm::vec3 bottom = Linear(glm::vec3(0.95f, 0.88f, 0.78f)) * 0.36f;
  glUniform3fv(l.AmbientTop, 1, glm::value_ptr(top));
  glUniform3fv(l.AmbientBottom, 1, glm::value_ptr(bottom));
  // Fog takes the lower sky colour, so distant meshes fade towards it.
  const glm::vec3 fogColor = Linear(glm::vec3(view.SkyBottom));
  glUniform3fv(l.FogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(l.Fog, view.FogStart, view.FogEnd);
  glUniform1f(l.Transparent, transparent ? 1.0f : 0.0f);
}

void MeshPass::DrawOpaque(const FrameView& view, RenderStats& stats) {
  // Reads the count left by the last Upload, not the current lists.
  if (mTransparentFirst == 0) return;
  SetUniforms(view, false);
  glEnable(GL_DEPTH_TEST);
  // Opaque meshes write depth so that the transparent pass can be hidden behind them.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (int m = 0; m < MeshLibrary::SLOT_COUNT; ++m) {
    const int count = static_cast<int>(mOpaque[m].size());
    if (!count) continue;
    // Set for each slot, because the previous one may have left culling in the other state.
    if (mMeshes->DoubleSided(m))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    if (!mFlatten) glUniform1i(mInstanced.Shaping, static_cast<int>(mMeshes->Shaping(m)));
    DrawRange(m, mOpaqueFirst[m], count, stats);
    stats.MeshInstances += count;
  }
}

// Runs after DrawOpaque, since glass blends with the colours already drawn.
void MeshPass::DrawTransparent(const FrameView& view, RenderStats& stats) {
  if (mTransparent.empty()) return;
  SetUniforms(view, true);
  glEnable(GL_DEPTH_TEST);
  // Glass is tested against depth but doesn't write it, so one pane can't cut out another drawn
  // later.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage builds up: glass of 0.5 over an opaque
  // pixel leaves 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Back faces are left out: a glass box shows its near side over what is inside.
  for (const Batch& b : mBatches) {
    if (mMeshes->DoubleSided(b.Slot))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    if (!mFlatten) glUniform1i(mInstanced.Shaping, static_cast<int>(mMeshes->Shaping(b.Slot)));
    DrawRange(b.Slot, b.First, b.Count, stats);
  }
  stats.MeshInstances += static_cast<int>(mTransparent.size());
  stats.TransparentInstances += static_cast<int>(mTransparent.size());
  // Depth writes go back on because glClear obeys the mask too; left off, a later depth clear
  // would do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
