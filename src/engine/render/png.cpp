/*
 * Checks the pixel buffer, creates the target folder and has stb_image_write, whose implementation
 * is compiled here, encode the PNG.
 */
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba) {
  // The sign tests come first so that no negative size wraps in the casts to size_t; a 2 by 2
  // picture then needs at least 2 * 2 * 4 = 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("No picture to write to \"" + file.string() + "\"");
    return false;
  }
  std::error_code ec;
  // Passing ec keeps this from throwing; its value is not read, so a folder that could not be made
  // shows up as the failed write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("Cannot write the screenshot \"" + file.string() + "\"");
    return false;
  }
  return true;
}

}  // namespace engine
