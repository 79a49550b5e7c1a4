/*
 * Draws a frame in a fixed order: the UI is laid out, the world collected, new glyphs uploaded,
 * and then the world and the UI over it are drawn into an offscreen target. Present and ReadPixels
 * take the finished picture from that target. A layout check, when set, is shared with both
 * renderers and gets the world's depth between the two passes.
 */
#include "platform/desktop/FrameRenderer.h"

#include <chrono>

#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"

namespace engine {

FrameRenderer::FrameRenderer() { mItems.reserve(512); }
FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Create(std::string& error) {
  mFonts.Load();
  mAtlas.Create();
  if (!mScene.Create(error)) return false;
  if (!mUI.Create(error)) return false;
  return true;
}

void FrameRenderer::Render(const Scene* scene, glm::ivec2 size) {
  const auto start = std::chrono::steady_clock::now();
  mStats.Reset();
  if (!mTarget.Ensure(size)) return;
  size = mTarget.Size();

  if (mCheck) mCheck->Begin(glm::vec2(size));
  // The UI first: world labels give way to its texts.
  mItems.clear();
  if (scene)
    if (const UIEventSystem* ui = scene->FindSystem<UIEventSystem>()) ui->CollectDrawList(mItems);
  mUI.Prepare(mItems, mFonts);
  mScene.Collect(scene, size, mFonts, mUI.TextRects());
  // Must follow both Prepare and Collect, which may bake glyphs, and come before the draws that
  // sample them.
  mAtlas.Sync(mFonts);

  mTarget.BindFull();
  // glClear leaves depth untouched while depth writes are off, so they are turned on first.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mScene.Draw(mTarget, mStats, mAtlas.Id());
  if (mCheck && mScene.View().HasCamera) {
    // What the world's meshes hide, before the UI is drawn over them.
    mTarget.ReadDepth(mDepth);
    mCheck->Occlude(mDepth, size, glm::inverse(mScene.View().Projection));
    mTarget.BindFull();
  }
  mUI.Draw(size, mAtlas.Id(), mStats);

  mStats.CpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FrameRenderer::SetLayoutCheck(LayoutCheck* check) {
  mCheck = check;
  mScene.SetLayoutCheck(check);
  mUI.SetLayoutCheck(check);
}

void FrameRenderer::Present(glm::ivec2 windowSize) const { mTarget.BlitTo(0, windowSize); }

void FrameRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  mTarget.Read(rgba);
  width = mTarget.Size().x;
  height = mTarget.Size().y;
}

}  // namespace engine
