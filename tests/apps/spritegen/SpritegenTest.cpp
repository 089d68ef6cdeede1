// The sprite painter: the committed sprites are what it paints today, and the manifest matches
// the images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/TestSupport.h"

namespace {

// Yields an empty string for a file that cannot be opened, so a sprite missing from one side shows
// up as a difference in content.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// PNG width and height from the IHDR chunk.
bool PngSize(const std::string& bytes, int& w, int& h) {
  // The sizes end at byte 23: 8 bytes of signature, 4 of chunk length, 4 of type, then 4 each for
  // width and height. The comparison starts at 1 because the first signature byte is not a letter.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  w = static_cast<int>(be(16));
  h = static_cast<int>(be(20));
  return true;
}

TEST(Spritegen, CommittedSpritesAreUpToDate) {
  testsupport::TempDir out;
  std::string cmd = std::string(SPRITEGEN_BINARY) + " " + out.str() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::filesystem::path committed = testsupport::GameContent() + "/sprites";
  // Collects what this run painted, so the folders are compared in both directions: the first loop
  // finds changed or uncommitted images, the second finds committed files that the painter no
  // longer makes.
  std::set<std::string> painted;
  for (const auto& e : std::filesystem::recursive_directory_iterator(out.path)) {
    if (!e.is_regular_file()) continue;
    // Forward slashes on every platform keep the names from both walks comparable.
    std::string name = std::filesystem::relative(e.path(), out.path).generic_string();
    painted.insert(name);
    EXPECT_EQ(ReadAll(e.path()), ReadAll(committed / name)) << name << " differs: run `ninja sprites` and commit";
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(committed)) {
    if (!e.is_regular_file()) continue;
    std::string name = std::filesystem::relative(e.path(), committed).generic_string();
    EXPECT_TRUE(painted.count(name)) << name << " is no longer painted";
  }
}

TEST(Spritegen, ManifestNamesEveryImageWithItsSize) {
  std::filesystem::path dir = testsupport::GameContent() + "/sprites";
  nlohmann::json m = nlohmann::json::parse(ReadAll(dir / "sprites.json"));
  ASSERT_TRUE(m["sprites"].is_array());
  std::set<std::string> names;
  for (const auto& s : m["sprites"]) {
    std::string name = s["name"];
    SCOPED_TRACE(name);
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(name).second) << "named twice";
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(ReadAll(dir / s["file"].get<std::string>()), w, h));
    EXPECT_EQ(w, s["size"][0].get<int>());
    EXPECT_EQ(h, s["size"][1].get<int>());
    // A nine-slice border leaves a middle to stretch.
    const auto& b = s["border"];
    // Entries 0 and 2 share the width, 1 and 3 the height. The comparison is strict: on a 64-pixel
    // image, borders of 32 and 32 fail because no middle remains.
    EXPECT_LT(b[0].get<int>() + b[2].get<int>(), w);
    EXPECT_LT(b[1].get<int>() + b[3].get<int>(), h);
  }
  // These names must be present whatever else the manifest lists, so dropping or renaming one
  // fails here.
  for (const char* needed :
       {"ButtonGreen", "Coin", "VideoMark", "Hand", "Pointer", "LuckyBoxOpen", "LuckyBoxClosed", "Settings", "Home",
        "PropAddMoves", "PropRemoveCar", "PropAddTime", "PropShortenCar", "PropHyalineCar", "StarFull", "PanelWhite"})
    EXPECT_TRUE(names.count(needed)) << needed;
}

}  // namespace
