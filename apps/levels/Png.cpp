/*
 * Encodes tightly packed RGBA rows, four bytes per pixel, as a PNG file through stb_image_write.
 */
#include <stb_image_write.h>

#include "apps/levels/LevelsTool.h"

namespace levels {

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace levels
