/*
 * Turns a pair of GLSL sources into one linked program. Each stage goes through Compile, which
 * returns 0 and fills a log on failure. Build links the two stages and replaces the held program
 * only after the link has succeeded, so a failed Build leaves an earlier program in use.
 */
#include "platform/desktop/ShaderProgram.h"

#include <vector>

namespace engine {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& log) {
  const char* parts[] = {"#version 330 core\n", source};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating NUL and is 0 when there is no log. The buffer
    // then still has one zero byte, so it reads as an empty string.
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    log = buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (mId) glDeleteProgram(mId);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL puts off deleting an attached shader until the program lets go of it, so both can be
  // released here whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    error = std::string(name) + " link: " + buf.data();
    glDeleteProgram(p);
    return false;
  }
  if (mId) glDeleteProgram(mId);
  mId = p;
  return true;
}

}  // namespace engine
