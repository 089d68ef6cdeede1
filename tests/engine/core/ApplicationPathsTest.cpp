// The data and streaming-assets folders follow the options of the current Runtime.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

using namespace engine;

// Builds a Runtime twice, without and then with a streaming-assets folder, and reads the static
// Application paths each time.
TEST(ApplicationPaths, FolderOptionsWinAndStreamingAssetsDefaultsBelowTheContent) {
  testsupport::TempDir data, assets;
  RuntimeOptions o;
  o.contentDir = testsupport::FixtureContent();
  o.dataDir = data.str();
  {
    // The block ends this Runtime before the next is built, so the last check reads the second
    // one's options.
    Runtime rt(o);
    EXPECT_EQ(Application::persistentDataPath(), data.str());
    EXPECT_EQ(Application::streamingAssetsPath(), testsupport::FixtureContent() + "/StreamingAssets");
  }
  o.streamingAssetsDir = assets.str();
  Runtime rt(o);
  EXPECT_EQ(Application::streamingAssetsPath(), assets.str());
}
