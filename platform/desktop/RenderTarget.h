#pragma once
// The offscreen frame: a colour texture and a depth texture. The frame is drawn
// here and then copied to the window, so the shadow pass can read the depth of
// the opaque pass and a screenshot reads exactly what the player saw.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the textures when the size changed; false when the driver
  // refuses the framebuffer.
  bool Ensure(glm::ivec2 size);
  glm::ivec2 Size() const { return mSize; }
  // Colour and depth, for drawing.
  void BindFull() const;
  GLuint DepthTexture() const { return mDepth; }
  // Copies the colour to the bound draw framebuffer (the window's) at `windowSize`.
  void BlitTo(GLuint drawFramebuffer, glm::ivec2 windowSize) const;
  // The colour as RGBA rows from the top, alpha forced opaque.
  void Read(std::vector<std::uint8_t>& rgba) const;
  // The depth as rows from the bottom (window depth 0..1).
  void ReadDepth(std::vector<float>& depth) const;

 private:
  void Release();
  glm::ivec2 mSize{0};
  GLuint mFull = 0, mColor = 0, mDepth = 0;
};

}  // namespace engine
