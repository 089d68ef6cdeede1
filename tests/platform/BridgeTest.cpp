// The bridge to the phone side: the stored callbacks of a video request and the answers that run
// them, the close time, the no-ad configuration, one bridge only, the gateway's three forms and
// the stand-in phone side with its video panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "platform/bridge/ADManager.h"
#include "platform/bridge/AndroidBridge.h"
#include "platform/bridge/MiniGameBase.h"
#include "platform/yinyonbao/StandInVideoPanel.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ADManager;
using platform::MiniGameBase;

// A phone side that only records what it was asked for.
struct RecordingActivity : platform::AndroidJavaObject {
  std::vector<std::string> calls;
  bool Call(const std::string& m) override {
    calls.push_back(m);
    return true;
  }
};

class BridgeTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    o.contentDir = testsupport::GameContent();
    o.developerSettings = developer;
  }
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::AndroidJavaClass::SetCurrentActivity(phone);
  }
  void TearDown() override {
    platform::AndroidJavaClass::SetCurrentActivity(nullptr);
    RuntimeTest::TearDown();
  }
  void Answer(const char* method) { ASSERT_TRUE(rt().Find("MiniGameBase")->SendMessage(method)); }
  std::map<std::string, std::string> developer;
  std::shared_ptr<RecordingActivity> phone = std::make_shared<RecordingActivity>();
  int paid = 0, failed = 0, errors = 0;
  MiniGameBase::Callback_Delegate Pay() {
    return [this] { ++paid; };
  }
  MiniGameBase::Callback_Delegate Fail() {
    return [this] { ++failed; };
  }
  MiniGameBase::Callback_Delegate Error() {
    return [this] { ++errors; };
  }
};

TEST_F(BridgeTest, ARequestAsksThePhoneAndEachAnswerRunsItsCallbackOnce) {
  MiniGameBase* bridge = MiniGameBase::Instance();
  bridge->ShowRewardedVideoAd(Pay(), Fail(), Error());
  EXPECT_EQ(phone->calls, std::vector<std::string>{"showRewardedVideoAd_QKZ"});

  // A fail answer clears only the fail callback: a success after it still pays this request.
  Answer("FailCallback_RewardAd");
  Answer("FailCallback_RewardAd");
  EXPECT_EQ(failed, 1);
  rt().Step(30);
  Answer("SuccessCallback_RewardAd");
  EXPECT_EQ(paid, 1);
  EXPECT_FLOAT_EQ(bridge->Timer_InterstitialAd, engine::Time::time());
  // One reward per request: a repeated success finds nothing to pay, nor does a late error.
  Answer("SuccessCallback_RewardAd");
  Answer("ErrorCallback_RewardAd");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(log.Contains("-------nativebridge--------->>Callback_IsNull"));

  // A new request replaces an unanswered one; an error answer runs its error callback once.
  int first = 0;
  bridge->ShowRewardedVideoAd([&] { ++first; }, Fail(), Error());
  bridge->ShowRewardedVideoAd(Pay(), Fail(), Error());
  Answer("ErrorCallback_RewardAd");
  Answer("ErrorCallback_RewardAd");
  EXPECT_EQ(errors, 1);
  Answer("SuccessCallback_RewardAd");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(paid, 2);
}

TEST_F(BridgeTest, TheBridgeIsOneObjectThatSurvivesSceneLoadsAndStartsTheLogin) {
  MiniGameBase* a = MiniGameBase::Instance();
  MiniGameBase* b = MiniGameBase::Instance();
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->TypeName(), "YinYonBaoPlatform");
  ASSERT_TRUE(rt().LoadSceneNow("UiDemo"));
  EXPECT_EQ(MiniGameBase::Instance(), a);
  int named = 0;
  for (engine::GameObject* g : rt().AllObjects()) named += g->name == "MiniGameBase";
  EXPECT_EQ(named, 1);
  // A second bridge in a scene would split the phone's answers: it removes itself.
  rt().CreateGameObject("MiniGameBase")->AddComponent<MiniGameBase>();
  rt().Step(1);
  named = 0;
  for (engine::GameObject* g : rt().AllObjects()) named += g->name == "MiniGameBase";
  EXPECT_EQ(named, 1);

  int ran = 0;
  a->InitSDK([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(phone->calls, std::vector<std::string>{"yybLogin_QKZ"});
  EXPECT_TRUE(log.Contains("初始化sdk"));
  EXPECT_TRUE(log.Contains("-------nativebridge---Login--->>00"));
}

TEST_F(BridgeTest, TheGatewayPassesAFailCallbackOnlyInItsFailForm) {
  ADManager* ads = ADManager::Get();
  ads->WatchAD(Pay(), "MainPanel", "EnergyVideo_Start", "1");
  Answer("FailCallback_RewardAd");
  ads->WatchAD(Pay(), "GamePanel", "GetProp_id1_Start", "1", "1", "1", "5", "0");
  EXPECT_EQ(ads->LastPlacement(), "GamePanel GetProp_id1_Start 1 1 1 5 0");
  Answer("ErrorCallback_RewardAd");  // no error callback is ever passed
  Answer("SuccessCallback_RewardAd");
  ads->WatchAD(Pay(), Fail(), "GamePanel", "RestoreMaxEnergyVideo_Start", "1");
  Answer("FailCallback_RewardAd");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(phone->calls.size(), 3u);
}

class NoAdBridgeTest : public BridgeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    developer = {{"NoAdModel", "1"}};
    BridgeTest::Configure(o);
  }
};

TEST_F(NoAdBridgeTest, EveryRequestSucceedsBeforeItReturnsWithoutAskingThePhone) {
  EXPECT_TRUE(MiniGameBase::Instance()->IsNoAdModel());
  ADManager::Get()->WatchAD(Pay(), "MainPanel", "EnergyVideo_Start", "1");
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(phone->calls.empty());
}

TEST_F(BridgeTest, WithoutTheDeveloperSettingTheNoAdConfigurationIsOff) {
  EXPECT_FALSE(MiniGameBase::Instance()->IsNoAdModel());
}

// The stand-in phone side of desktop and browser builds, with its video panel.
class StandInTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    platform::AndroidJavaClass::SetCurrentActivity(nullptr);  // the stand-in answers
  }
};

TEST_F(StandInTest, TheStandInVideoPaysWhenWatchedAndNotWhenClosedEarly) {
  ADManager::Get()->WatchAD(Pay(), Fail(), "MainPanel", "EnergyVideo_Start", "1");
  platform::StandInVideoPanel* panel = platform::StandInVideoPanel::Current();
  ASSERT_NE(panel, nullptr);
  rt().Advance(2.9);
  EXPECT_EQ(paid, 0);
  rt().Advance(0.2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(platform::StandInVideoPanel::Current(), nullptr);

  ADManager::Get()->WatchAD(Pay(), Fail(), "MainPanel", "EnergyVideo_Start", "1");
  rt().Advance(1);
  ASSERT_NE(platform::StandInVideoPanel::Current(), nullptr);
  engine::GameObject* close = rt().Find("StandInVideo/Content/Close_N");
  ASSERT_NE(close, nullptr);
  close->GetComponent<engine::ui::Button>()->Press();
  rt().Advance(5);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 1);
}

class NoVideoStandInTest : public StandInTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    developer = {{"NoVideos", "1"}};
    BridgeTest::Configure(o);
  }
};

TEST_F(NoVideoStandInTest, WithVideosSwitchedOffThePhoneAnswersAnErrorAtOnce) {
  MiniGameBase::Instance()->ShowRewardedVideoAd(Pay(), Fail(), Error());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(platform::StandInVideoPanel::Current(), nullptr);
}

}  // namespace
