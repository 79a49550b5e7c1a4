/*
 * Turns a scene into lists of visible instances and draws them in passes. Create runs once, then
 * each frame calls Collect before Draw. Collect stores the camera's view and frustum planes first,
 * because culling, mesh detail and sorting depths are worked out from them, then walks the active
 * components and hands what survives to the passes. Draw uses that stored view and does not look
 * at the scene again.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/desktop/RenderTarget.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"

namespace engine {

namespace {

// Below these sizes on screen (half height, pixels) lighter meshes look the same.
constexpr float FULL_DETAIL_PIXELS = 60.0f;
constexpr float MEDIUM_DETAIL_PIXELS = 20.0f;

glm::vec3 Half(const glm::mat4& m) {
  return 0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
}

// Params carries roundness, smoothness and an unlit flag of 0 or 1. Without a material the
// instance is lit, with smoothness 0.3.
MeshInstance MakeInstance(const glm::mat4& m, const glm::vec4& color, float roundness, const Material* material) {
  MeshInstance inst;
  for (int c = 0; c < 4; ++c) inst.Model[c] = m[c];
  inst.Color = color;
  inst.Params =
      glm::vec4(roundness, material ? material->Smoothness : 0.3f, material && material->Unlit ? 1.0f : 0.0f, 0.0f);
  return inst;
}

// A stable pseudo-random value per particle from values fixed at its birth.
float ParticleSeed(const Particle& p) {
  const float h = std::sin(p.StartSize * 127.1f + p.Lifetime * 311.7f + p.StartColor.r * 74.7f) * 43758.5453f;
  // Subtracting the floor gives 0 up to 1 for negative values too: -2.3 becomes 0.7.
  return h - std::floor(h);
}

}  // namespace

bool SceneRenderer::Create(std::string& error) {
  // The mesh and shadow passes are handed the mesh library, so it is made first. The chain below
  // stops at the first pass that fails.
  mMeshes.Create();
  return mSky.Create(error) && mMeshPass.Create(mMeshes, error) && mShadows.Create(mMeshes, error) &&
         mParticles.Create(error) && mText.Create(error);
}

const Camera* SceneRenderer::FindCamera(const Scene& scene) {
  if (const Node* main = scene.MainCamera())
    if (const Camera* c = main->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
  const Camera* found = nullptr;
  scene.ForEachComponent([&](Component& c) {
    // The walk cannot be broken off from inside the callback, so later components are skipped to
    // keep the first camera found.
    if (found) return;
    if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->IsActiveAndEnabled()) found = cam;
  });
  return found;
}

FrameView SceneRenderer::MakeView(const Camera* camera, glm::ivec2 viewport) {
  FrameView v;
  // At least one pixel each way, so the aspect ratio never divides by zero.
  v.Viewport = glm::max(viewport, glm::ivec2(1));
  if (!camera) return v;
  const float aspect = static_cast<float>(v.Viewport.x) / static_cast<float>(v.Viewport.y);
  const Node* n = camera->GetNode();
  v.View = camera->View();
  v.Projection = camera->Projection(aspect);
  v.ViewProjection = v.Projection * v.View;
  v.InverseViewProjection = glm::inverse(v.ViewProjection);
  v.CameraPosition = n->Position();
  v.CameraForward = glm::normalize(n->Forward());
  v.CameraRight = glm::normalize(n->Right());
  v.CameraUp = glm::normalize(n->Up());
  v.SkyTop = camera->SkyTop;
  v.SkyBottom = camera->SkyBottom;
  v.FogEnd = camera->FarClip;
  // Fog begins at 30% of the far distance, but not before the near plane: a far clip of 100 starts
  // it at 30.
  v.FogStart = std::max(camera->NearClip, camera->FarClip * 0.3f);
  v.HasCamera = true;
  return v;
}

SceneRenderer::Kind SceneRenderer::KindOf(const Component& c) {
  const std::type_info& type = typeid(c);
  // Open addressing on the type's address; a class met for the first time is
  // asked once (subclasses of the drawn ones draw as their base).
  std::size_t i = (reinterpret_cast<std::uintptr_t>(&type) >> 4) % mKinds.size();
  // Entries are never removed, so reaching an empty slot proves that the class is new. The index
  // wraps from the last slot to the first, and a full table ends the loop after one round.
  for (std::size_t probe = 0; probe < mKinds.size(); ++probe, i = (i + 1) % mKinds.size()) {
    KindEntry& e = mKinds[i];
    if (e.Type == &type) return e.What;
    if (e.Type) continue;
    e.Type = &type;
    if (dynamic_cast<const MeshRenderer*>(&c))
      e.What = Kind::Mesh;
    else if (dynamic_cast<const ParticleSystem*>(&c))
      e.What = Kind::Particles;
    else if (dynamic_cast<const WorldText*>(&c))
      e.What = Kind::Text;
    else
      e.What = Kind::Other;
    return e.What;
  }
  // More classes than slots: ask every time.
  if (dynamic_cast<const MeshRenderer*>(&c)) return Kind::Mesh;
  if (dynamic_cast<const ParticleSystem*>(&c)) return Kind::Particles;
  if (dynamic_cast<const WorldText*>(&c)) return Kind::Text;
  return Kind::Other;
}

// Tests a sphere against the six planes, whose normals point inwards. With radius 2, a centre 3
// behind a plane is rejected and one 1 behind it is kept. A sphere near a frustum corner can pass
// although it is off screen, which costs a draw but loses nothing visible.
bool SceneRenderer::Visible(const glm::vec3& c, float radius) const {
  for (const glm::vec4& p : mPlanes)
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  return true;
}

// Distance is measured along the view direction, as perspective does. Radius 1 at distance 20,
// with a projection scale of 2 and 1080 rows, gives 1 * 2 / 20 * 0.5 * 1080 = 54 pixels, so detail
// level 1. An object that reaches the camera's plane gets a huge size and thus full detail, which
// also avoids dividing by zero.
int SceneRenderer::SlotFor(PrimitiveMesh mesh, const glm::vec3& centre, float radius) const {
  const float distance = glm::dot(centre - mView.CameraPosition, mView.CameraForward);
  // Half the object's height on screen, in pixels.
  const float pixels = distance > radius
                           ? radius * mView.Projection[1][1] / distance * 0.5f * static_cast<float>(mView.Viewport.y)
                           : 1e9f;
  return MeshLibrary::Slot(mesh, pixels >= FULL_DETAIL_PIXELS ? 0 : pixels >= MEDIUM_DETAIL_PIXELS ? 1 : 2);
}

void SceneRenderer::AddRenderer(const MeshRenderer& r) {
  const int meshIndex = static_cast<int>(r.Mesh);
  if (meshIndex < 0 || meshIndex >= MeshLibrary::MESH_COUNT) return;
  const glm::mat4& m = r.GetNode()->LocalToWorld();
  const glm::vec3 centre(m[3]);
  const glm::vec3 half = Half(m);
  const glm::vec4 color = r.DisplayColor();
  // Written as a negated test so that a NaN alpha is dropped along with zero and negative ones.
  if (!(color.w > 0.0f)) return;
  const Material* mat = r.SharedMaterial;
  const bool transparent = mat && mat->Transparent;
  PrimitiveMesh mesh = r.Mesh;
  if (mesh == PrimitiveMesh::RoundedBox && !(r.Roundness > 0.0f)) mesh = PrimitiveMesh::Box;

  // Shadows are gathered before the object's own visibility test, because something above the
  // screen can still shade ground in view. The tested sphere is moved down by half of REACH and
  // widened by REACH to cover the space below. Flat shapes and very wide casters are left out, and
  // a transparent object casts a weaker shadow: alpha 0.5 gives 0.45 * 0.5 = 0.225.
  if (r.CastShadows && mesh != PrimitiveMesh::Quad && mesh != PrimitiveMesh::Plane && half.y > 0.01f &&
      std::max(half.x, half.z) <= ShadowPass::MAX_CASTER_HALF_WIDTH &&
      Visible(centre - glm::vec3(0.0f, ShadowPass::REACH * 0.5f, 0.0f), glm::length(half) + ShadowPass::REACH))
    mShadows.Add({centre, half, transparent ? 0.45f * color.w : 1.0f});

  if (!Visible(centre, glm::length(half))) return;
  const MeshInstance inst = MakeInstance(m, color, r.Roundness, mat);
  const float radius = glm::length(half);
  const int slot = SlotFor(mesh, centre, radius);
  if (transparent)
    mMeshPass.AddTransparent(slot, inst, glm::dot(centre - mView.CameraPosition, mView.CameraForward), radius);
  else
    mMeshPass.AddOpaque(slot, inst);
}

void SceneRenderer::AddParticles(const ParticleSystem& ps) {
  const auto particles = ps.Particles();
  if (particles.empty()) return;
  const glm::vec4 tint = ps.RenderMaterial ? ps.RenderMaterial->GetColor(ColorProperty::BaseColor) : glm::vec4(1.0f);
  if (ps.RenderMode == ParticleRenderMode::Mesh) {
    const int meshIndex = static_cast<int>(ps.Mesh);
    if (meshIndex < 0 || meshIndex >= MeshLibrary::MESH_COUNT) return;
    // Mesh particles turn with the node but do not take its scale here; their size comes from
    // SizeOf alone.
    const glm::mat3 rot = glm::mat3_cast(ps.GetNode()->Rotation());
    const bool transparentMaterial = ps.RenderMaterial && ps.RenderMaterial->Transparent;
    for (const Particle& p : particles) {
      const glm::vec3 pos = ps.WorldPosition(p);
      const float size = ps.SizeOf(p);
      // The full size serves as radius, which covers a unit cube: its half diagonal is 0.866 times
      // the size.
      if (!Visible(pos, size)) continue;
      glm::mat4 m(rot * size);
      m[3] = glm::vec4(pos, 1.0f);
      const glm::vec4 color = ps.ColorOf(p) * tint;
      const MeshInstance inst = MakeInstance(m, color, 0.15f, ps.RenderMaterial);
      const int slot = SlotFor(ps.Mesh, pos, size);
      // A particle that fades under an opaque material moves to the transparent list as soon as
      // its alpha drops below 0.999, since it then has to blend.
      if (transparentMaterial || color.w < 0.999f)
        mMeshPass.AddTransparent(slot, inst, glm::dot(pos - mView.CameraPosition, mView.CameraForward), size);
      else
        mMeshPass.AddOpaque(slot, inst);
    }
    return;
  }
  const float paper = ps.Gravity > 0.0f ? 1.0f : 0.0f;
  for (const Particle& p : particles) {
    const glm::vec3 pos = ps.WorldPosition(p);
    const float size = ps.SizeOf(p);
    if (!Visible(pos, size)) continue;
    const float seed = ParticleSeed(p);
    // Speeds run from 2 to 7, and the seed also picks the direction: 0.8 gives +6, 0.2 gives -3.
    const float spinRate = (2.0f + seed * 5.0f) * (seed > 0.5f ? 1.0f : -1.0f);
    BillboardInstance b;
    b.Position = pos;
    b.Size = size;
    b.Color = ps.ColorOf(p) * tint;
    // Both angles start at a seed-based part of a full turn and grow with age, so particles born
    // together do not move in step.
    b.Params = glm::vec4(seed * 6.2832f + p.Age * spinRate, seed * 6.2832f + p.Age * (6.0f + seed * 6.0f), paper, 0.0f);
    mParticles.Add(b);
  }
}

void SceneRenderer::Collect(const Scene* scene, glm::ivec2 viewport, FontLibrary& fonts,
                            const std::vector<UIRect>& uiTexts) {
  // The passes begin their frame ahead of the camera test, so this also happens when there is no
  // camera.
  mMeshPass.Begin();
  mShadows.Begin();
  mParticles.Begin();
  mText.Begin();
  const Camera* camera = scene ? FindCamera(*scene) : nullptr;
  mView = MakeView(camera, viewport);
  if (!camera) return;

  // Frustum planes (Gribb & Hartmann), normalised so distances are in world units.
  const glm::mat4 t = glm::transpose(mView.ViewProjection);
  // After the transpose, t[i] is row i of the matrix. A point is inside when -w <= x <= w, so t[3]
  // + t[0] is the left plane and t[3] - t[0] the right one; y and z follow the same way.
  const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (int i = 0; i < 6; ++i) mPlanes[i] = planes[i] / glm::length(glm::vec3(planes[i]));

  scene->ForEachActiveComponent([&](Component& c) {
    // The static casts below are valid only because KindOf has tested the class with dynamic_cast;
    // a new kind needs its test there too.
    switch (KindOf(c)) {
      case Kind::Mesh:
        AddRenderer(static_cast<MeshRenderer&>(c));
        break;
      case Kind::Particles:
        AddParticles(static_cast<ParticleSystem&>(c));
        break;
      case Kind::Text: {
        auto* text = static_cast<WorldText*>(&c);
        const glm::vec3 pos = text->GetNode()->Position();
        // The radius is a generous guess from the text's length, as its layout is not known yet:
        // font size 0.5 with 6 characters gives 12 world units.
        if (!text->Text().empty() && Visible(pos, text->FontSize * 4.0f * static_cast<float>(text->Text().size())))
          mText.Add(text, glm::dot(pos - mView.CameraPosition, mView.CameraForward));
        break;
      }
      default:
        break;
    }
  });
  mMeshPass.Upload(mView);
  mText.Prepare(mView, fonts, uiTexts);
}

void SceneRenderer::Draw(const RenderTarget& target, RenderStats& stats, GLuint atlas) {
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  if (!mView.HasCamera) {
    mSky.Draw(mView, stats, false);
    return;
  }
  // The order matters. Shadows read the depth that the opaque meshes left in the target, and
  // blended things need the colours behind them to be there already.
  mMeshPass.DrawOpaque(mView, stats);
  mSky.Draw(mView, stats, true);
  mShadows.Draw(mView, target, stats);
  mMeshPass.DrawTransparent(mView, stats);
  mParticles.Draw(mView, stats);
  mText.Draw(mView, atlas, stats);
}

}  // namespace engine
