#pragma once
// A linked GLSL program. Sources are GLSL 330 core written to the GLES 3.0
// subset (no features beyond it), so they port by swapping the version line.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false (with the compiler's log in `error`) on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(mId); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(mId, name); }
  GLuint Id() const { return mId; }
  bool Valid() const { return mId != 0; }

 private:
  GLuint mId = 0;
};

}  // namespace engine
