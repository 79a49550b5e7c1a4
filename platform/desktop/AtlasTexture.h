#pragma once
// The glyph atlas of a FontLibrary on the GPU: one single-channel texture that
// takes over the rows baked since the last frame.
#include <epoxy/gl.h>

#include "platform/desktop/FontLibrary.h"

namespace engine {

class AtlasTexture {
 public:
  AtlasTexture() = default;
  ~AtlasTexture();
  AtlasTexture(const AtlasTexture&) = delete;
  AtlasTexture& operator=(const AtlasTexture&) = delete;

  void Create();
  // Uploads what changed; call after laying out text and before drawing it.
  void Sync(FontLibrary& fonts);
  GLuint Id() const { return mId; }

 private:
  GLuint mId = 0;
};

}  // namespace engine
