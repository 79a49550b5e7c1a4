/*
 * Covers the screen with one triangle that has no vertex data and colours it by height in the
 * fragment shader, mixing the view's two sky colours. Create has to succeed before Draw. Draw uses
 * the existing depth only when behindWorld is set, never writes depth, and puts the depth function
 * and depth mask back to GL_LESS and writable before it returns.
 */
#include "platform/desktop/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// With z equal to w the depth comes out as exactly 1 after the divide, the value of an untouched
// far plane.
const char* VERTEX = R"(
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A quarter of the way up, k is 0.0625 * 2.5, about 0.16. The noise shifts a colour by at most
// half of one 8-bit step.
const char* FRAGMENT = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec2 uViewport;
out vec4 fragColor;
void main() {
  float t = clamp(gl_FragCoord.y / uViewport.y, 0.0, 1.0);
  // Eased so the middle of the screen leans towards the lighter bottom colour,
  // with a little ordered noise against banding.
  float k = t * t * (3.0 - 2.0 * t);
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  vec3 c = mix(uBottom.rgb, uTop.rgb, k) + noise / 255.0;
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

SkyPass::~SkyPass() {
  if (mVao) glDeleteVertexArrays(1, &mVao);
}

bool SkyPass::Create(std::string& error) {
  if (!mProgram.Build("sky", VERTEX, FRAGMENT, error)) return false;
  uTop = mProgram.Uniform("uTop");
  uBottom = mProgram.Uniform("uBottom");
  uViewport = mProgram.Uniform("uViewport");
  glGenVertexArrays(1, &mVao);
  return true;
}

void SkyPass::Draw(const FrameView& view, RenderStats& stats, bool behindWorld) {
  mProgram.Use();
  glUniform4fv(uTop, 1, glm::value_ptr(view.SkyTop));
  glUniform4fv(uBottom, 1, glm::value_ptr(view.SkyBottom));
  glUniform2f(uViewport, static_cast<float>(view.Viewport.x), static_cast<float>(view.Viewport.y));
  if (behindWorld) {
    glEnable(GL_DEPTH_TEST);
    // GL_LESS would reject the whole triangle, as its depth of 1 is not less than a cleared depth
    // of 1.
    glDepthFunc(GL_LEQUAL);  // the triangle lies on the far plane
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(mVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.DrawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
