#pragma once

// The one place the renderer includes OpenGL from. Functions are loaded by libepoxy, so the same
// code runs on a desktop GL 3.3 core context and on GL ES 3.0 (Android). In the browser WebGL 2
// is GL ES 3.0 and the functions come from the toolchain's own GL ES 3 library.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <string_view>

namespace engine::gl {

// True while a GL context is current on this thread. The window sets it when it creates its
// context and clears it before the context goes; GPU objects that outlive the context (a mesh
// kept by a template, say) then skip their glDelete* calls instead of calling into nothing.
bool ContextAlive();
void SetContextAlive(bool alive);
// Bumped every time a new context is made: GPU handles made under an older one are stale.
unsigned ContextGeneration();

// The first lines of every shader for the current context: the version line and, on GL ES, the
// precision qualifiers. Shader bodies are written in the common subset of GLSL 330 core and
// GLSL ES 300.
std::string ShaderPrelude();

// Compiles and links a program from full sources; logs the compiler's message and returns 0 on
// failure. `label` names the shader in the log.
// Attribute slots of the per-instance placement that instanced draws stream beside the mesh's
// own vertices: a_model takes four slots (one column each), a_normalMatrix three.
inline constexpr unsigned kInstanceModelAttribute = 5;
inline constexpr unsigned kInstanceNormalAttribute = 9;
// And its material's colour, one slot: copies whose materials differ only in colour share a draw.
inline constexpr unsigned kInstanceColorAttribute = 12;

GLuint BuildProgram(std::string_view label, const std::string& vertexSource,
                    const std::string& fragmentSource);

}  // namespace engine::gl
