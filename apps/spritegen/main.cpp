// Paints the UI sprites into a folder: one PNG per sprite and sprites.json, the manifest that
// names them with their sizes and nine-slice borders (the UI and the renderer read it).
//
//   spritegen OUT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "apps/spritegen/Sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: spritegen OUT_DIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "spritegen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const spritegen::SpriteDef& s : spritegen::AllSprites()) {
    spritegen::Canvas c(s.width, s.height);
    s.paint(c);
    std::string file = s.name + ".png";  // a name may hold folders ("store/icons/boat")
    std::filesystem::create_directories((out / file).parent_path(), ec);
    if (!c.WritePng((out / file).string())) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", (out / file).string().c_str());
      return 1;
    }
    list.push_back({{"name", s.name},
                    {"file", file},
                    {"size", {s.width, s.height}},
                    {"border", {s.border[0], s.border[1], s.border[2], s.border[3]}}});
  }
  std::ofstream f(out / "sprites.json");
  f << nlohmann::json{{"sprites", list}}.dump(2) << "\n";
  if (!f) {
    std::fprintf(stderr, "spritegen: cannot write the manifest\n");
    return 1;
  }
  std::printf("spritegen: %zu sprites in %s\n", list.size(), out.string().c_str());
  return 0;
}
