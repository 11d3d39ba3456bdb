/*
 * Keeps a process-wide table of shaders by name and compiles each one's GLSL lazily, once per
 * keyword list. Find, Register and Names first make sure the built-in shaders are registered.
 * GetProgram then builds a variant on first request, records its active uniforms and caches the
 * result until the GL context generation changes.
 */
#include "engine/render/shader.h"

#include "engine/core/log.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> registry;
  return registry;
}

void EnsureBuiltIns() {
  static bool done = false;
  if (!done) {
    // Set before the call, so that a built-in registered through Shader::Register does not start
    // this again.
    done = true;
    RegisterBuiltInShaders();
  }
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  EnsureBuiltIns();
  auto& registry = Registry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    Log::Error("Shader \"" + std::string(name) + "\" does not exist");
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<Shader> Shader::Register(ShaderDesc desc) {
  EnsureBuiltIns();
  auto shader = std::make_shared<Shader>(std::move(desc));
  // Replacing a name affects later lookups; holders of the old shader keep it alive.
  Registry()[shader->name()] = shader;
  return shader;
}

std::vector<std::string> Shader::Names() {
  EnsureBuiltIns();
  std::vector<std::string> names;
  for (const auto& [name, shader] : Registry()) names.push_back(name);
  return names;
}

Shader::~Shader() {
  // Program names from an earlier context mean nothing in the current one and could match someone
  // else's program.
  if (gl::ContextAlive() && _generation == gl::ContextGeneration()) {
    for (auto& [keys, program] : _programs) {
      if (program.id != 0) glDeleteProgram(program.id);
    }
  }
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : _desc.properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Shader::Program* Shader::GetProgram(const std::vector<std::string>& keywords) {
  if (_generation != gl::ContextGeneration()) {
    // The old names are dropped without deletion. Pointers returned earlier dangle from here on.
    _programs.clear();
    _generation = gl::ContextGeneration();
  }
  auto found = _programs.find(keywords);
  if (found != _programs.end()) return found->second.id != 0 ? &found->second : nullptr;

  std::string defines;
  for (const auto& k : keywords) defines += "#define " + k + " 1\n";
  const std::string prelude = gl::ShaderPrelude() + defines;
  // The entry exists before the build, so a failure is cached with id 0 and not recompiled for
  // each draw.
  Program& program = _programs[keywords];
  program.id = gl::BuildProgram(_desc.name, prelude + _desc.vertex, prelude + _desc.fragment);
  if (program.id == 0) return nullptr;
  GLint count = 0;
  glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type,
                       name);
    std::string uniform(name, static_cast<size_t>(length));
    // GL reports an array as "name[0]"; cutting at the bracket lets it be found as "name".
    if (const auto bracket = uniform.find('['); bracket != std::string::npos)
      uniform.resize(bracket);
    const GLint location = glGetUniformLocation(program.id, uniform.c_str());
    program.uniforms.push_back({uniform, location, type});
    program.locations[uniform] = location;
  }
  return &program;
}

}  // namespace engine
