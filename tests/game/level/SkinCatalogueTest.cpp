// The shipped skin catalogue and the template lookups of the element kinds.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/level/KindCatalogue.h"
#include "game/level/SkinCatalogue.h"
#include "tests/support/TestSupport.h"

using namespace game;

TEST(SkinCatalogue, TheShippedCatalogueHasTheProductsTheGameSelects) {
  SkinCatalogue cat;
  std::vector<std::string> errors;
  // Load can succeed although single products were refused, so the error list is checked
  // separately.
  ASSERT_TRUE(SkinCatalogue::Load(testsupport::GameContent() + "/store/skins.json", cat, &errors));
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(cat.Find(10), nullptr);
  EXPECT_EQ(cat.Find(10)->type, ProductType::EnvironmentSkin);
  EXPECT_EQ(cat.Find(11)->type, ProductType::EnvironmentSkin);
  EXPECT_EQ(cat.Find(20)->type, ProductType::CharacterSkin);
  EXPECT_GE(cat.OfType(ProductType::CharacterSkin).size(), 4u);    // three car skins and the boats
  EXPECT_GE(cat.OfType(ProductType::EnvironmentSkin).size(), 3u);  // lot, sea and one more
  for (const auto* p : cat.OfType(ProductType::CharacterSkin)) EXPECT_EQ(p->carTemplates.size(), 3u) << p->id;
  // The short car is read at index 1, so a shorter list must stop the test first.
  ASSERT_GE(cat.initialCarKinds.size(), 2u);
  EXPECT_EQ(cat.initialCarKinds[1], "Movable3x5");  // the short car of the shorten prop
  EXPECT_EQ(cat.Find(cat.defaultCarSkinId)->price, 0);
}

TEST(SkinCatalogue, BadProductsAreLeftOutAndNamed) {
  testsupport::TempDir dir;
  std::string path = dir.str() + "/skins.json";
  {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(path) << R"({"products": [
      {"id": 1, "type": "CharacterSkin", "carTemplates": ["a", "b", "c"]},
      {"id": 1, "type": "CharacterSkin", "carTemplates": ["a"]},
      {"id": 2, "type": "Hat"},
      {"id": 3, "type": "CharacterSkin", "carTemplates": ["a"], "icon": 7},
      {"id": 10, "type": "EnvironmentSkin", "environmentTemplate": "e"}],
      "defaultCarSkinId": 1, "initialCarKinds": ["Movable3x6", "Movable3x5"]})";
  }
  // The capture has to exist before Load runs, because the messages checked below are read from
  // the log.
  engine::LogCapture log;
  SkinCatalogue cat;
  std::vector<std::string> errors;
  ASSERT_TRUE(SkinCatalogue::Load(path, cat, &errors));
  // Of the five entries the first product 1 and product 10 remain. The repeated id, the unknown
  // type and the numeric icon each cost their own entry only.
  EXPECT_EQ(cat.products.size(), 2u);
  EXPECT_TRUE(log.Contains("product 1: id 1 is used twice"));
  EXPECT_TRUE(log.Contains("product 2: type: must be"));
  EXPECT_TRUE(log.Contains("product 3: icon: not a text"));
  // The ids 11 and 20 are simply absent from the file; a required product that is missing is
  // reported without making Load fail.
  EXPECT_TRUE(log.Contains("product 11 must be the sea environment skin"));
  EXPECT_TRUE(log.Contains("product 20 must be the boat car skin"));
}

TEST(SkinCatalogue, BlueprintsComeFromTheSelectedSkinAndTheBoatsAtSea) {
  SkinCatalogue cat;
  // This skin has only two templates while the boats have three, which lets the lookups below tell
  // an index outside the list from a valid one.
  cat.products.push_back({1, ProductType::CharacterSkin, "", 0, true, "", {"car5", "car6"}, "", {}, {}});
  cat.products.push_back({20, ProductType::CharacterSkin, "", 0, true, "", {"boat5", "boat6", "boat9"}, "", {}, {}});
  cat.products.push_back({10, ProductType::EnvironmentSkin, "", 0, true, "", {}, "env", {"bollard"}, {"walker"}});
  cat.defaultCarSkinId = 1;
  // LevelContext holds static pointers and callbacks, and these refer to locals of this test. They
  // must be cleared before it ends, or later tests would reach a destroyed catalogue.
  LevelContext::catalogue = &cat;
  KindCatalogue kinds = KindCatalogue::Standard();
  EXPECT_EQ(kinds.Movable(0)->Blueprint(), "car5");
  EXPECT_EQ(kinds.Movable(2)->Blueprint(), "");  // shopIndex outside the skin's list
  EXPECT_EQ(kinds.GetObstacle(0)->Blueprint(), "bollard");
  // The environment lists a single obstacle template, so the second obstacle kind gets an empty
  // name.
  EXPECT_EQ(kinds.GetObstacle(1)->Blueprint(), "");
  EXPECT_EQ(kinds.GetMovement(0)->Blueprint(), "walker");
  // On a sea level the boats replace the default car skin, so kind 2, which had no template
  // before, now finds the third boat.
  LevelContext::levelType = [] { return LevelType::sea; };
  EXPECT_EQ(kinds.Movable(2)->Blueprint(), "boat9");
  // The level type is cleared before a skin is selected, so the boat expected next can come only
  // from the selection and not from the sea rule.
  LevelContext::levelType = nullptr;
  LevelContext::selectedCarSkin = [&] { return cat.Find(20); };
  EXPECT_EQ(kinds.Movable(1)->Blueprint(), "boat6");
  LevelContext::selectedCarSkin = nullptr;
  LevelContext::catalogue = nullptr;
  // Without a catalogue even a kind that had a template before yields an empty name.
  EXPECT_EQ(kinds.Movable(0)->Blueprint(), "");
}
