// Sprite sizes come from the content's manifest without a renderer, so headless layouts match
// the windowed game.

#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestSupport.h"

namespace {
class SpriteSizes : public testsupport::RuntimeTest {
 protected:
  // Points the runtime at the game's content, where the manifest with the expected button size
  // lies.
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void TearDown() override {
    // The catalogue is static and outlives the fixture, so entries left here would reach later
    // tests.
    engine::ui::SpriteCatalog::Clear();
    RuntimeTest::TearDown();
  }
};
}  // namespace

TEST_F(SpriteSizes, TheManifestIsReadOnFirstUseAndUnknownSpritesKeepTheDefault) {
  // Empties the catalogue so that the Get below has to load the manifest itself.
  engine::ui::SpriteCatalog::Clear();
  engine::ui::SpriteInfo b = engine::ui::SpriteCatalog::Get("ButtonGreen");
  EXPECT_EQ(b.size, engine::Vector2(160, 104));
  EXPECT_EQ(b.border, engine::Vector4(48, 52, 48, 44));
  EXPECT_EQ(engine::ui::SpriteCatalog::Get("NoSuchSprite").size, engine::Vector2(100, 100));
}

TEST_F(SpriteSizes, ABrokenManifestIsAnErrorAndRegistersNothing) {
  testsupport::TempDir dir;
  std::string path = dir.str() + "/sprites.json";
  std::ofstream(path) << "[1, 2";
  EXPECT_EQ(engine::ui::SpriteCatalog::LoadManifest(path), 0);
  EXPECT_TRUE(log.Contains("is not a sprite list", engine::LogLevel::Error));
  // Entries without a name or a size are left out and said once; the good ones are kept.
  std::ofstream(path)
      << R"({"sprites": [{"name": "Good", "size": [8, 4]}, {"name": 1}, 2, {"name": "Flat", "size": [0, 4]}]})";
  EXPECT_EQ(engine::ui::SpriteCatalog::LoadManifest(path), 1);
  EXPECT_TRUE(log.Contains("3 entries have no name or size", engine::LogLevel::Error));
}
