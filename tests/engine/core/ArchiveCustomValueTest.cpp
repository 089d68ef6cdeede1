// Archive: a type of another module can bring its own JSON form through free functions found
// by argument-dependent lookup, also inside lists.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Archive.h"

namespace asset {
// A shared asset that files name by a text.
struct Sprite {
  std::string name;
};
using SpriteRef = std::shared_ptr<Sprite>;
bool ReadJsonValue(const engine::Json& j, SpriteRef& v) {
  if (j.is_null()) return (v = nullptr, true);
  if (!j.is_string()) return false;
  v = std::make_shared<Sprite>(Sprite{j.get<std::string>()});
  return true;
}
void WriteJsonValue(engine::Json& j, const SpriteRef& v) { j = v ? engine::Json(v->name) : engine::Json(nullptr); }
}  // namespace asset

TEST(ArchiveCustomValue, ReadsAndWritesThroughTheTypesOwnFunctions) {
  engine::LogCapture log;
  engine::Json in = {{"icon", "coin"}, {"frames", {"a", "b"}}, {"bad", 3}};
  asset::SpriteRef icon, bad = std::make_shared<asset::Sprite>(asset::Sprite{"kept"});
  std::vector<asset::SpriteRef> frames;
  engine::ArchiveContext ctx;
  ctx.source = "inline";
  engine::Archive r(in, true, &ctx);
  r("icon", icon)("frames", frames)("bad", bad);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->name, "coin");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1]->name, "b");
  EXPECT_EQ(bad->name, "kept");  // a wrong value keeps the old one and is reported
  EXPECT_TRUE(log.Contains("bad", engine::LogLevel::Error));

  engine::Json out = engine::Json::object();
  engine::Archive w(out, false, &ctx);
  w("icon", icon)("frames", frames);
  EXPECT_EQ(out["icon"], "coin");
  EXPECT_EQ(out["frames"], engine::Json::array({"a", "b"}));
}
