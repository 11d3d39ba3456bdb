#include "engine/render/gl.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::gl {

namespace {
bool g_alive = false;
unsigned g_generation = 0;

GLuint Compile(std::string_view label, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating null. The minimum of one byte keeps data() a
    // valid empty string when there is no log.
    std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log::Error("Shader \"" + std::string(label) + "\" (" +
               (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + message.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

bool ContextAlive() {
  return g_alive;
}

void SetContextAlive(bool alive) {
  // Only the step from dead to alive counts, so setting true twice does not make live handles
  // stale. The first context gets generation 1.
  if (alive && !g_alive) ++g_generation;
  g_alive = alive;
}

unsigned ContextGeneration() {
  return g_generation;
}

std::string ShaderPrelude() {
  // Decided by the context actually current, so one build runs on either kind.
#ifdef __EMSCRIPTEN__
  const bool es = true;
#else
  // epoxy asks the current context, so one must be current by now.
  const bool es = !epoxy_is_desktop_gl();
#endif
  if (es) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp samplerCube;\n";
  }
  return "#version 330 core\n";
}

GLuint BuildProgram(std::string_view label, const std::string& vertexSource,
                    const std::string& fragmentSource) {
  const GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
  if (vs == 0) return 0;
  const GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragmentSource);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute slots are fixed so that one vertex layout serves every shader.
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_normal");
  glBindAttribLocation(program, 2, "a_color");
  glBindAttribLocation(program, 3, "a_uv");
  glBindAttribLocation(program, 4, "a_uv1");
  glBindAttribLocation(program, kInstanceModelAttribute, "a_model");
  glBindAttribLocation(program, kInstanceNormalAttribute, "a_normalMatrix");
  glBindAttribLocation(program, kInstanceColorAttribute, "a_instanceColor");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    Log::Error("Shader \"" + std::string(label) + "\" does not link: " + message.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
