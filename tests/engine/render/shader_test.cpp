#include "engine/render/shader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/material.h"

namespace {

// Every shader the engine ships, in each of its on/off variants, compiles and links both on a
// desktop GL 3.3 core context and on a GL ES 3.0 one: the sources keep to the common subset.
class ShaderTest : public ::testing::TestWithParam<bool> {};

TEST_P(ShaderTest, BuiltInShadersCompileOnDesktopAndEs) {
  engine::WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.offscreen = true;
  options.gles = GetParam();
  auto window = engine::Window::Create(options);
  ASSERT_NE(window, nullptr);
  engine::LogCapture log;
  const std::vector<std::vector<std::string>> variants = {
      {},
      {"FOG_EXP"},
      {"FOG_EXP2"},
      {"RADIAL_DIST"},
      {"FOG_EXP", "RADIAL_DIST"},
      {"FOG_EXP2", "RADIAL_DIST"},
      {"SKY_FOG", "BLOOM", "SATURATE"},
      {"SKY_FOG", "FOG_EXP2", "RADIAL_DIST", "BLOOM", "SATURATE"},
      {"FLAT_SHADED", "FOG_LINEAR", "INSTANCING", "NO_MAIN_TEXTURE"},
      {"FLAT_SHADED", "FOG_EXP2", "INSTANCING", "NO_MAIN_TEXTURE", "VERTEX_FOG"},
      {"SKY_FOG", "SKY_IMAGE", "FOG_EXP2", "RADIAL_DIST", "BLOOM", "SATURATE"}};
  for (const std::string& name : engine::Shader::Names()) {
    auto shader = engine::Shader::Find(name);
    for (const auto& keywords : variants) {
      EXPECT_NE(shader->GetProgram(keywords), nullptr)
          << name << " with " << keywords.size() << " keywords";
    }
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderTest, ::testing::Values(false, true),
                         [](const auto& context) {
                           return context.param ? std::string("GlEs3") : std::string("Gl33Core");
                         });

// Materials: named parameters fall back to the shader's declared defaults, keywords switch on
// and off, and a copy is a separate material.
TEST(MaterialTest, ParametersDefaultsKeywordsAndCopies) {
  auto sky = engine::Material::Create("Skybox/Cubemap");
  ASSERT_NE(sky, nullptr);
  EXPECT_TRUE(sky->HasTexture("_Tex"));
  EXPECT_FALSE(engine::Material::Create("Lit")->HasTexture("_Tex"));
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.0f);
  EXPECT_EQ(sky->GetColor("_Tint"), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
  sky->SetFloat("_Exposure", 2.0f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 2.0f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Unknown", 7.0f), 7.0f);

  sky->EnableKeyword("FOG_EXP2");
  sky->EnableKeyword("RADIAL_DIST");
  sky->EnableKeyword("FOG_EXP2");
  EXPECT_EQ(sky->keywords(), (std::vector<std::string>{"FOG_EXP2", "RADIAL_DIST"}));
  sky->DisableKeyword("FOG_EXP2");
  EXPECT_FALSE(sky->IsKeywordEnabled("FOG_EXP2"));
  EXPECT_TRUE(sky->IsKeywordEnabled("RADIAL_DIST"));

  engine::Material copy(*sky);
  copy.SetFloat("_Exposure", 3.0f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 2.0f);

  engine::LogCapture log;
  EXPECT_EQ(engine::Material::Create("No Such Shader"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Shader \"No Such Shader\" does not exist"));
}

}  // namespace
