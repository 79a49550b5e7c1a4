/*
 * Mirrors the font atlas in a GPU texture: Create allocates it at full size without contents, and
 * each Sync uploads the band of rows the fonts report as dirty and then marks them clean.
 */
#include "platform/desktop/AtlasTexture.h"

namespace engine {

AtlasTexture::~AtlasTexture() {
  if (mId) glDeleteTextures(1, &mId);
}

void AtlasTexture::Create() {
  glGenTextures(1, &mId);
  glBindTexture(GL_TEXTURE_2D, mId);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontLibrary::ATLAS_SIZE, FontLibrary::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void AtlasTexture::Sync(FontLibrary& fonts) {
  const int begin = fonts.DirtyRowBegin(), end = fonts.DirtyRowEnd();
  if (end <= begin) return;
  glBindTexture(GL_TEXTURE_2D, mId);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Whole rows are sent, so the data is one unbroken run: dirty rows 10 to 30 upload 20 rows
  // starting at byte 10 * 2048 = 20480.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, FontLibrary::ATLAS_SIZE, end - begin, GL_RED, GL_UNSIGNED_BYTE,
                  fonts.Pixels().data() + static_cast<std::size_t>(begin) * FontLibrary::ATLAS_SIZE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  fonts.MarkClean();
}

}  // namespace engine
