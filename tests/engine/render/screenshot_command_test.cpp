// `game --screenshot FILE --at-frame N`, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/math.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

// The command writes a PNG of the asked size showing the demo (sky blue at the top), and says
// so with its exit code; a run that ends before the frame writes nothing and fails.
TEST(ScreenshotCommandTest, WritesThePictureOfTheAskedFrame) {
  const fs::path dir =
      fs::temp_directory_path() / ("screenshot_command_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path png = dir / "demo.png";
  const std::string command = std::string(GAME_BINARY) +
                              " --scene RenderDemo --window 320x180 --at-frame 20 --data-dir " +
                              (dir / "data").string() + " --log " + (dir / "log.txt").string() +
                              " --screenshot " + png.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  engine::vec3 top(0.0f);
  for (int x = 0; x < w; ++x) {
    const stbi_uc* p = &pixels[static_cast<size_t>(x) * 4];
    top += engine::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  top /= static_cast<float>(w);
  EXPECT_GT(top.z, top.x + 0.15f);
  stbi_image_free(pixels);

  const fs::path never = dir / "never.png";
  const std::string shortRun =
      std::string(GAME_BINARY) +
      " --scene RenderDemo --window 320x180 --frames 3 --at-frame 20 --data-dir " +
      (dir / "data").string() + " --screenshot " + never.string() + " 2>/dev/null";
  EXPECT_NE(std::system(shortRun.c_str()), 0);
  EXPECT_FALSE(fs::exists(never));
  fs::remove_all(dir);
}

}  // namespace
