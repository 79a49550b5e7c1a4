#include "platform/desktop/MeshPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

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

glm::vec3 Linear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

}  // namespace

MeshPass::~MeshPass() {
  if (mInstanceBuffer) glDeleteBuffers(1, &mInstanceBuffer);
}

bool MeshPass::Create(const MeshLibrary& meshes, std::string& error) {
  mMeshes = &meshes;
  if (!mProgram.Build("mesh", VERTEX, FRAGMENT, error)) return false;
  uViewProj = mProgram.Uniform("uViewProj");
  uShaping = mProgram.Uniform("uShaping");
  uLightDir = mProgram.Uniform("uLightDir");
  uLightColor = mProgram.Uniform("uLightColor");
  uCameraPos = mProgram.Uniform("uCameraPos");
  uAmbientTop = mProgram.Uniform("uAmbientTop");
  uAmbientBottom = mProgram.Uniform("uAmbientBottom");
  uFogColor = mProgram.Uniform("uFogColor");
  uFog = mProgram.Uniform("uFog");
  uTransparent = mProgram.Uniform("uTransparent");
  glGenBuffers(1, &mInstanceBuffer);
  for (auto& v : mOpaque) v.reserve(256);
  mTransparent.reserve(256);
  mBatches.reserve(64);
  mBatchOf.reserve(256);
  mUpload.reserve(1024);
  return true;
}

void MeshPass::Begin() {
  for (auto& v : mOpaque) v.clear();
  mTransparent.clear();
}

int MeshPass::OpaqueCount() const {
  int n = 0;
  for (const auto& v : mOpaque) n += static_cast<int>(v.size());
  return n;
}

void MeshPass::BatchTransparent(const FrameView& view) {
  // Far first, so nearer glass blends over what lies behind it.
  std::sort(mTransparent.begin(), mTransparent.end(),
            [](const Transparent& a, const Transparent& b) { return a.Depth > b.Depth; });
  const glm::mat4& vp = view.ViewProjection;
  const glm::vec2 perUnit(std::abs(view.Projection[0][0]), std::abs(view.Projection[1][1]));
  mBatches.clear();
  mBatchOf.clear();
  for (Transparent& t : mTransparent) {
    const glm::vec4 clip = vp * glm::vec4(glm::vec3(t.Instance.Model[3]), 1.0f);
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
      if (batch.Slot == t.Slot) {
        chosen = b;
        break;
      }
      const bool overlap = t.Screen.x <= batch.Screen.z && batch.Screen.x <= t.Screen.z &&
                           t.Screen.y <= batch.Screen.w && batch.Screen.y <= t.Screen.w;
      if (overlap) break;
    }
    if (chosen < 0) {
      mBatches.push_back({t.Slot, t.Screen, 0, 0});
      chosen = static_cast<int>(mBatches.size()) - 1;
    } else {
      glm::vec4& u = mBatches[static_cast<std::size_t>(chosen)].Screen;
      u = glm::vec4(glm::min(glm::vec2(u), glm::vec2(t.Screen)),
                    glm::max(glm::vec2(u.z, u.w), glm::vec2(t.Screen.z, t.Screen.w)));
    }
    ++mBatches[static_cast<std::size_t>(chosen)].Count;
    mBatchOf.push_back(chosen);
  }
}

void MeshPass::Upload(const FrameView& view) {
  BatchTransparent(view);
  mUpload.clear();
  for (int m = 0; m < MeshLibrary::SLOT_COUNT; ++m) {
    mOpaqueFirst[m] = static_cast<int>(mUpload.size());
    mUpload.insert(mUpload.end(), mOpaque[m].begin(), mOpaque[m].end());
  }
  mTransparentFirst = static_cast<int>(mUpload.size());
  // Each batch's instances stay in back-to-front order inside it.
  int next = mTransparentFirst;
  for (Batch& b : mBatches) {
    b.First = next;
    next += b.Count;
    b.Count = 0;
  }
  mUpload.resize(static_cast<std::size_t>(next));
  for (std::size_t i = 0; i < mTransparent.size(); ++i) {
    Batch& b = mBatches[static_cast<std::size_t>(mBatchOf[i])];
    mUpload[static_cast<std::size_t>(b.First + b.Count++)] = mTransparent[i].Instance;
  }
  if (mUpload.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
  const std::size_t bytes = mUpload.size() * sizeof(MeshInstance);
  if (bytes > mBufferCapacity) {
    // Grown only now and then: reallocating every frame costs software GL page faults.
    mBufferCapacity = std::max(bytes, mBufferCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBufferCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mUpload.data());
}

void MeshPass::SetUniforms(const FrameView& view, bool transparent) {
  mProgram.Use();
  glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
  const glm::vec3 light = glm::normalize(view.LightDirection);
  glUniform3fv(uLightDir, 1, glm::value_ptr(light));
  const glm::vec3 lightColor = Linear(view.LightColor) * 0.95f;
  glUniform3fv(uLightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(uCameraPos, 1, glm::value_ptr(view.CameraPosition));
  // A bright sky-tinted fill from above and a warm bounce from below keep
  // shaded sides colourful instead of grey.
  const glm::vec3 top = Linear(glm::mix(glm::vec3(view.SkyTop), glm::vec3(1.0f), 0.55f)) * 0.62f;
  const glm::vec3 bottom = Linear(glm::vec3(0.95f, 0.88f, 0.78f)) * 0.36f;
  glUniform3fv(uAmbientTop, 1, glm::value_ptr(top));
  glUniform3fv(uAmbientBottom, 1, glm::value_ptr(bottom));
  const glm::vec3 fogColor = Linear(glm::vec3(view.SkyBottom));
  glUniform3fv(uFogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(uFog, view.FogStart, view.FogEnd);
  glUniform1f(uTransparent, transparent ? 1.0f : 0.0f);
}

void MeshPass::DrawOpaque(const FrameView& view, RenderStats& stats) {
  if (mTransparentFirst == 0) return;
  SetUniforms(view, false);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (int m = 0; m < MeshLibrary::SLOT_COUNT; ++m) {
    const int count = static_cast<int>(mOpaque[m].size());
    if (!count) continue;
    if (mMeshes->DoubleSided(m))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniform1i(uShaping, static_cast<int>(mMeshes->Shaping(m)));
    mMeshes->Draw(m, mInstanceBuffer, mOpaqueFirst[m], count, stats);
    stats.MeshInstances += count;
  }
}

void MeshPass::DrawTransparent(const FrameView& view, RenderStats& stats) {
  if (mTransparent.empty()) return;
  SetUniforms(view, true);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Back faces are left out: a glass box shows its near side over what is inside.
  for (const Batch& b : mBatches) {
    if (mMeshes->DoubleSided(b.Slot))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniform1i(uShaping, static_cast<int>(mMeshes->Shaping(b.Slot)));
    mMeshes->Draw(b.Slot, mInstanceBuffer, b.First, b.Count, stats);
  }
  stats.MeshInstances += static_cast<int>(mTransparent.size());
  stats.TransparentInstances += static_cast<int>(mTransparent.size());
  glDepthMask(GL_TRUE);
}

}  // namespace engine
