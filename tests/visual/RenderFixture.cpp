/*
 * Writes a picture as a PNG to the output folder; a failed write marks the test failed without
 * ending it.
 */
#include "RenderFixture.h"

#include "platform/desktop/Screenshot.h"

void RenderFixture::Save(const visual::Picture& p, const std::string& name) const {
  std::string error;
  const std::string path = visual::OutputDir() + "/" + name + ".png";
  if (!engine::Screenshot::WritePng(path, p.Rgba, p.Width, p.Height, error)) ADD_FAILURE() << error;
}
