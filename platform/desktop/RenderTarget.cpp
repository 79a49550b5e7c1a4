/*
 * Keeps an offscreen framebuffer with its two textures, copies its colour to another framebuffer
 * and reads its pixels back to memory. Ensure has to succeed before the binding, copying and
 * reading methods are used, since they work from the framebuffer and size it stores.
 */
#include "platform/desktop/RenderTarget.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  if (mFull) glDeleteFramebuffers(1, &mFull);
  if (mColor) glDeleteTextures(1, &mColor);
  if (mDepth) glDeleteTextures(1, &mDepth);
  // Zeroed names make a second Release harmless; Ensure calls it as well as the destructor.
  mFull = mColor = mDepth = 0;
  mSize = glm::ivec2(0);
}

bool RenderTarget::Ensure(glm::ivec2 size) {
  // A minimised window can report 0 x 0; the target is then 1 x 1, because a framebuffer needs
  // attachments with some area.
  size = glm::max(size, glm::ivec2(1));
  if (size == mSize && mFull) return true;
  Release();
  glGenTextures(1, &mColor);
  glBindTexture(GL_TEXTURE_2D, mColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenTextures(1, &mDepth);
  glBindTexture(GL_TEXTURE_2D, mDepth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Nearest filtering returns a depth that was really drawn. Blending neighbours would invent
  // depths between an object's edge and its background.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenFramebuffers(1, &mFull);
  glBindFramebuffer(GL_FRAMEBUFFER, mFull);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepth, 0);
  const GLenum full = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (full != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::error("RenderTarget : framebuffer {}x{} incomplete ({:#x})", size.x, size.y, full);
    Release();
    return false;
  }
  // Stored only on success. After a failure the size stays zero and mFull is 0, so the next call
  // tries again instead of returning early.
  mSize = size;
  return true;
}

void RenderTarget::BindFull() const {
  glBindFramebuffer(GL_FRAMEBUFFER, mFull);
  glViewport(0, 0, mSize.x, mSize.y);
}

void RenderTarget::BlitTo(GLuint drawFramebuffer, glm::ivec2 windowSize) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFull);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
  // Equal sizes copy pixel for pixel; only a differing window size needs the smoothing of linear
  // filtering.
  glBlitFramebuffer(0, 0, mSize.x, mSize.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    mSize == windowSize ? GL_NEAREST : GL_LINEAR);
  // The window's framebuffer becomes the read target too, so later drawing and reading no longer
  // touch mFull.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
}

void RenderTarget::ReadDepth(std::vector<float>& depth) const {
  depth.resize(static_cast<std::size_t>(mSize.x) * static_cast<std::size_t>(mSize.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFull);
  glReadPixels(0, 0, mSize.x, mSize.y, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
}

void RenderTarget::Read(std::vector<std::uint8_t>& rgba) const {
  const std::size_t row = static_cast<std::size_t>(mSize.x) * 4;
  rgba.resize(row * static_cast<std::size_t>(mSize.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFull);
  // Rows are stored without padding, as the row arithmetic below expects; GL's default of 4 is put
  // back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, mSize.x, mSize.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL rows go up from the bottom; images go down from the top.
  std::vector<std::uint8_t> tmp(row);
  // Swaps each row with its mirror image. With a height of 5, rows 0 and 4 and rows 1 and 3 change
  // places while row 2 stays.
  for (int y = 0; y < mSize.y / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(mSize.y - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending can leave alpha below 255, which would make a saved picture see-through.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace engine
