#pragma once
// A window and a renderer for tests that draw scenes of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VisualSupport.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FrameRenderer.h"

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!visual::HasDisplay()) GTEST_SKIP() << "no display";
    engine::WindowOptions o;
    o.VSync = false;
    std::string why;
    ASSERT_TRUE(Window.Open(o, why)) << why;
    Renderer = std::make_unique<engine::FrameRenderer>();
    std::string error;
    ASSERT_TRUE(Renderer->Create(error)) << error;
  }
  void TearDown() override { Renderer.reset(); }

  // Draws the scene at the window's drawable size and reads the frame back.
  visual::Picture Draw(const engine::Scene* scene, glm::ivec2 size = {540, 960}) {
    Renderer->Render(scene, size);
    visual::Picture p;
    Renderer->ReadPixels(p.Rgba, p.Width, p.Height);
    return p;
  }
  // Where a world point lands in the last frame, in pixels from the top-left.
  glm::vec2 Project(const glm::vec3& world, const visual::Picture& p) const {
    const glm::vec4 clip = Renderer->View().ViewProjection * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(p.Width), (0.5f - ndc.y * 0.5f) * static_cast<float>(p.Height)};
  }
  glm::vec3 PixelAt(const visual::Picture& p, glm::vec2 at) const {
    return p.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  void Save(const visual::Picture& p, const std::string& name) const;

  engine::DesktopWindow Window;
  std::unique_ptr<engine::FrameRenderer> Renderer;
};
