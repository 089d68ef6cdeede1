// The HUD and the props on a small real lot: offer amounts by cars left, uses counted and spent,
// the lose screen when a prop is gone, the random removal of parked cars, the charges of the
// shorten and see-through props with their buttons, offers that pause the clock and lock the
// board, the hidden groups, the penalty float and the boat pictures.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/PropTap.h"
#include "game/parking/MovementController.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/ADManager.h"
#include "platform/bridge/MiniGameBase.h"
#include "tests/game/props/PropsScene.h"
#include "ui/core/UISubManager.h"

using game::GameState;
using game::LevelObjectsSpawner;
using game::MovableController;
using game::UITouchHandler;

namespace {

constexpr int kAddStep = 0, kRemoveCar = 1, kAddTime = 2, kReduce = 3, kHyaline = 4;

class Props : public propstest::PropsScene {};

// A level with 45 or 25 cars left: the offer names the amount of the band, and the video gives it.
TEST_F(Props, OfferAmountsFollowTheCarsLeftAndTheVideoGivesThem) {
  struct Case {
    int carsLeft, index;
    const char* widget;
    const char* text;
  } cases[] = {
      {45, kAddTime, "AddTimeCountDownText_N", "补充时间<color='#0062ff'>90</color>秒"},
      {25, kAddStep, "AddStepText_N", "补充步数<color='#0062ff'>10</color>步"},
      {85, kAddStep, "AddStepText_N", "补充步数<color='#0062ff'>40</color>步"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartLevel();
    game::propTap::RestCarCount = [n = c.carsLeft] { return n; };
    GameState::CurStepRemain = 5;
    GameState::CurTimeCountDown = 30;
    hud->SetIsShowOffer(c.index, true);
    EXPECT_EQ(Text(c.widget), c.text);
    if (c.index == kAddTime)
      hud->AddTimeCountDownEvent(c.index, 0);
    else
      hud->AddStepRemainEvent(c.index);
    EXPECT_FALSE(hud->IsShowOffer(c.index));
    EXPECT_EQ(Record(c.index).CurUseTimes, 1);
    if (c.index == kAddTime) {
      EXPECT_FLOAT_EQ(GameState::curTimeCountDown, 120);
      EXPECT_TRUE(GameState::isActiveTimeCountDown);
    } else {
      EXPECT_EQ(GameState::curStepRemain, 5 + (c.carsLeft >= 80 ? 40 : 10));
    }
  }
}

// Two entries: two offers taken, and the third time the moves run out the lose screen opens
// without an offer.
TEST_F(Props, ATwoEntryListIsLostOnTheThirdTimeTheMovesRunOut) {
  level.tapsPropGroup = std::make_shared<game::PropTapList>(game::RepeatPropTap({40, 30, 25, 20, 15, 10}, 2));
  StartLevel();
  GameState::IsActiveTimeCountDown = true;
  for (int round = 0; round < 2; ++round) {
    GameState::CurStepRemain = 0;
    ASSERT_TRUE(hud->IsShowAddStep()) << round;
    EXPECT_FALSE(GameState::isActiveTimeCountDown) << "the clock stands still while the offer is open";
    EXPECT_EQ(Text("AddStepPropText_N"), "已使用次数" + std::to_string(round) + "/2");
    hud->AddStepRemainEvent(kAddStep);
    EXPECT_EQ(GameState::curStepRemain, 10);
    EXPECT_TRUE(GameState::isActiveTimeCountDown);
  }
  EXPECT_EQ(loses, 0);
  GameState::CurStepRemain = 0;
  EXPECT_FALSE(hud->IsShowAddStep());
  EXPECT_EQ(loses, 1);
}

TEST_F(Props, DecliningEndsTheLevelOnlyWhenNothingIsLeft) {
  StartLevel();
  GameState::CurStepRemain = 0;
  ASSERT_TRUE(hud->IsShowAddStep());
  hud->NotGetAddStepPropButtonEvent();
  EXPECT_FALSE(hud->IsShowAddStep());
  EXPECT_EQ(loses, 1);

  GameState::CurStepRemain = 3;
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  ASSERT_TRUE(hud->IsShowRemoveCar());
  hud->NotGetRemoveCarPropButtonEvent();
  EXPECT_EQ(loses, 1) << "remove cars still has uses";
  hud->UseReduceCarPropButton(kReduce, 0);
  ASSERT_TRUE(hud->IsShowReduceCar());
  hud->SetIsShowReduceCar(false);
  EXPECT_EQ(loses, 1);

  Record(kRemoveCar).CurUseTimes = Record(kRemoveCar).MaxUseTimes;
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  EXPECT_FALSE(hud->IsShowRemoveCar()) << "a spent prop opens no offer";
  hud->NotGetRemoveCarPropButtonEvent();
  EXPECT_EQ(loses, 2);
  hud->IsShowPropButtonEvent(false);
  hud->IsShowPropButtonEvent(true);
  EXPECT_FALSE(ButtonEnabled(kRemoveCar)) << "a spent prop's button stays disabled";
  EXPECT_TRUE(ButtonEnabled(kHyaline));
}

// The video of an offer: the request's labels, then the watched video counts one use.
TEST_F(Props, AVideoFromTheOfferCountsOneUse) {
  PlaceCar("Movable3x5", 0, 5, 0);
  PlaceCar("Movable3x5", 6, 5, 0);
  StartLevel();
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  Run(0.1);
  EXPECT_EQ(Text("RemoveCarPropText_N"), "已使用次数0/5");
  EXPECT_EQ(Text("RemoveCarText_N"), "随机移除<color='#0062ff'>1</color>辆车");
  hud->GetPropByAD(kRemoveCar);
  EXPECT_EQ(platform::ADManager::Get()->LastPlacement(), "GamePanel GetProp_id2_Start 1 1 1 1 0");
  EXPECT_TRUE(hud->IsShowRemoveCar()) << "open until the video is watched";
  EXPECT_EQ(Record(kRemoveCar).CurUseTimes, 0);
  platform::MiniGameBase::Instance()->SuccessCallback_RewardAd();
  EXPECT_FALSE(hud->IsShowRemoveCar());
  EXPECT_EQ(Record(kRemoveCar).CurUseTimes, 1);
  EXPECT_EQ(props->MarkedCount(), 1);
  Run(0.6);
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  Run(0.1);
  EXPECT_EQ(Text("RemoveCarPropText_N"), "已使用次数1/5");
}

// Three cars asked for, two parked and one already on its way out: the two leave after 0.7 s, the
// leaving one is left alone (it has paid its coin already), and the picks give up after 1000 misses.
TEST_F(Props, RemovingTakesOnlyParkedCarsAndGivesUpAfterAThousandMisses) {
  MovableController* a = PlaceCar("Movable3x5", 0, 5, 0);
  MovableController* b = PlaceCar("Movable3x5", 6, 5, 0);
  MovableController* leaving = PlaceCar("Movable3x5", 11, 5, 0);
  leaving->SetIsFinishing(true);
  const int coins = GameState::getCoinAmount;
  const int cars = GameState::remainingCars;
  props->RemoveRandomCar(3);
  EXPECT_TRUE(log.Contains("计算次数过多 强行停止"));
  EXPECT_TRUE(props->IsMarkedForRemoval(a));
  EXPECT_TRUE(props->IsMarkedForRemoval(b));
  EXPECT_FALSE(props->IsMarkedForRemoval(leaving));
  props->RemoveRandomCar(1);  // an overlapping removal finds no car it may take either
  EXPECT_EQ(props->MarkedCount(), 2);
  Run(0.65);
  EXPECT_TRUE(a->IsActive());
  EXPECT_EQ(GameState::getCoinAmount, coins);
  Run(0.1);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(GameState::getCoinAmount, coins + 2);
  EXPECT_EQ(GameState::remainingCars, cars - 2);
  EXPECT_EQ(props->MarkedCount(), 0);
}

TEST_F(Props, AMarkedCarDrivenOutBeforeItsTurnIsNotFinishedTwice) {
  MovableController* a = PlaceCar("Movable3x5", 0, 5, 0);
  props->RemoveRandomCar(1);
  ASSERT_TRUE(props->IsMarkedForRemoval(a));
  a->SetIsFinishing(true);  // the player drove it onto the road meanwhile
  const int coins = GameState::getCoinAmount;
  Run(0.8);
  EXPECT_EQ(GameState::getCoinAmount, coins);
  EXPECT_TRUE(a->IsActive());
}

TEST_F(Props, TheShortenButtonIsGreyWhileAChargeIsPendingOrNoLongCarStands) {
  MovableController* shortCar = PlaceCar("Movable3x5", 0, 5, 0);
  PlaceCar("Movable3x9", 9, 3, 0);
  StartLevel();
  EXPECT_TRUE(ButtonEnabled(kReduce));
  hud->UseReduceCarPropButton(kReduce, 0);
  hud->ReduceCarEvent(kReduce);
  EXPECT_EQ(GameState::IsReduceCar, 1);
  EXPECT_FALSE(ButtonEnabled(kReduce)) << "bought, not yet spent";
  EXPECT_EQ(Record(kReduce).CurUseTimes, 1);
  // A tap on the short car is an ordinary touch: the charge stays, the button stays grey.
  (void)shortCar;
  hud->ResetPropButton(kReduce, false);
  EXPECT_FALSE(ButtonEnabled(kReduce));
  GameState::IsReduceCar = 0;  // a tap on the long car spent it
  hud->ResetPropButton(kReduce, false);
  EXPECT_TRUE(ButtonEnabled(kReduce));
  GameState::IsReduceCar = -3;
  hud->ResetProp_4Button();
  EXPECT_EQ(GameState::IsReduceCar, 0) << "clamped";

  LevelObjectsSpawner::RemoveCar(LevelObjectsSpawner::movables.back());
  EXPECT_FALSE(ButtonEnabled(kReduce)) << "no long car left";
}

TEST_F(Props, TheSeeThroughButtonIsGreyWithOneCarLeft) {
  MovableController* a = PlaceCar("Movable3x5", 0, 5, 0);
  PlaceCar("Movable3x5", 6, 5, 0);
  StartLevel();
  EXPECT_TRUE(ButtonEnabled(kHyaline));
  LevelObjectsSpawner::RemoveCar(a);
  EXPECT_FALSE(ButtonEnabled(kHyaline));
  auto* image = PropButton(kHyaline)->GetComponent<engine::ui::Image>();
  EXPECT_EQ(image->color, game::GameStatesUI::kGreyColor);

  hud->HyalineCarEvent(kHyaline);
  EXPECT_EQ(GameState::IsHyaline, 1);
}

TEST_F(Props, AnOpenOfferPausesTheClockAndLocksTheBoard) {
  StartLevel();
  GameState::IsActiveTimeCountDown = true;
  UITouchHandler::SetEnabled(true);
  hud->SetIsShowRemoveCar(true);
  EXPECT_FALSE(GameState::isActiveTimeCountDown);
  Run(1.0 / 60);
  EXPECT_TRUE(Widget("RemoveCarMask_N")->activeSelf());
  EXPECT_FALSE(UITouchHandler::Enabled());

  hud->SetIsShowRemoveCar(false);
  EXPECT_TRUE(GameState::isActiveTimeCountDown);
  Run(0.4);
  EXPECT_TRUE(Widget("RemoveCarMask_N")->activeSelf()) << "until the slide has ended";
  Run(0.15);
  EXPECT_FALSE(Widget("RemoveCarMask_N")->activeSelf());
  EXPECT_TRUE(UITouchHandler::Enabled());

  // Closed and at once opened again: the late step of the close must not unlock the board.
  hud->SetIsShowHyalineCar(true);
  Run(0.1);
  hud->SetIsShowHyalineCar(false);
  hud->SetIsShowHyalineCar(true);
  Run(0.6);
  EXPECT_TRUE(Widget("HyalineMask_N")->activeSelf());
  EXPECT_FALSE(UITouchHandler::Enabled());
  EXPECT_FALSE(GameState::isActiveTimeCountDown);
}

TEST_F(Props, TheAddMovesAndAddTimeGroupsAreNeverShown) {
  StartLevel();
  for (bool shown : {true, false, true}) {
    hud->IsShowPropButtonEvent(shown);
    EXPECT_FALSE(Widget("Prop1_S")->activeSelf());
    EXPECT_FALSE(Widget("Prop3_S")->activeSelf());
    EXPECT_EQ(Widget("Prop2_S")->activeSelf(), shown);
    EXPECT_EQ(Widget("Prop5_S")->activeSelf(), shown);
  }
}

TEST_F(Props, SpentPropsAreGreyWithoutTheVideoMark) {
  StartLevel();
  Record(kRemoveCar).CurUseTimes = Record(kRemoveCar).MaxUseTimes;
  hud->ResetPropButton(kRemoveCar, false);
  EXPECT_FALSE(ButtonEnabled(kRemoveCar));
  ui::UISubManager* group = hud->GetUISubManager("Prop2_S");
  EXPECT_FALSE(group->GetWidgetGameObject("AddIcon_N")->activeSelf());
  Record(kRemoveCar).CurUseTimes = 0;
  Record(kRemoveCar).IsActive = true;  // held: applied without a video, so no video mark
  hud->ResetPropButton(kRemoveCar, true);
  EXPECT_TRUE(ButtonEnabled(kRemoveCar));
  EXPECT_FALSE(group->GetWidgetGameObject("AddIcon_N")->activeSelf());
  PlaceCar("Movable3x5", 0, 5, 0);
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  EXPECT_FALSE(hud->IsShowRemoveCar()) << "a held prop is applied at once";
  EXPECT_FALSE(Record(kRemoveCar).IsActive);
  EXPECT_EQ(Record(kRemoveCar).CurUseTimes, 1);
  EXPECT_EQ(props->MarkedCount(), 1);
}

TEST_F(Props, APenaltyFloatsUpInRedAndFades) {
  StartLevel();
  hud->showStepReduce(10);
  engine::GameObject* go = Widget("CurStepReduceText_N");
  EXPECT_EQ(Text("CurStepReduceText_N"), "-10");
  auto* text = go->GetComponent<engine::ui::Text>();
  EXPECT_FLOAT_EQ(text->color.a, 1);
  Run(0.6);
  EXPECT_NEAR(go->transform()->localScale().x, 2, 0.05);
  Run(0.5);
  EXPECT_NEAR(go->transform()->localPosition().y, 100, 0.5);
  EXPECT_NEAR(text->color.a, 0, 0.01);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 0.05);
}

TEST_F(Props, SeaLevelsShowTheBoatsInPicturesAndTexts) {
  GameState::levelType = game::LevelType::sea;
  StartLevel();
  EXPECT_EQ(hud->GetImageSprite("RemoveTittle_N").value_or(""), "PropRemoveBoat");
  EXPECT_EQ(hud->GetImageSprite("HyalineMain_N").value_or(""), "PanelBlue");
  EXPECT_EQ(hud->GetUISubManager("Prop4_S")->GetImageSprite("PropButton_N").value_or(""), "PropShortenBoat");
  EXPECT_EQ(Text("RemoveCarText_N"), "随机移除<color='#0062ff'>1</color>艘船只");
  EXPECT_EQ(Text("HyalineText_N"), "指定<color='#0062ff'>1</color>艘船只变得透明\n持续一回合");
  GameState::levelType = game::LevelType::main;
  hud->ShowPanelEvent(true);
  EXPECT_EQ(hud->GetImageSprite("RemoveTittle_N").value_or(""), "PropRemoveCar");
  EXPECT_EQ(hud->GetImageSprite("AddStepTittle_N").value_or(""), "PropAddMoves") << "kept as built";
}

TEST_F(Props, DisplaysShowMovesAndMinutesWithTwoDigitSeconds) {
  StartLevel();
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{9, "0:09"}, {60, "1:00"}, {65.7f, "1:05"}, {-0.4f, "0:00"}};
  for (const Case& c : cases) {
    GameState::CurTimeCountDown = c.seconds;
    EXPECT_EQ(Text("CurTimeCountDownText_N"), c.text);
  }
  GameState::CurStepRemain = 7;
  EXPECT_EQ(Text("CurStepRemainText_N"), "7");
}

// A walker knocks a car with 5 moves left: the display shows 0, -10 floats up, and the add-moves
// offer opens.
TEST_F(Props, AWalkersKnockWithFiveMovesLeftOpensTheAddMovesOffer) {
  StartLevel();
  GameState::CurStepRemain = 5;
  ASSERT_TRUE(game::MovementController::ShowStepReduceCallback);
  game::MovementController::ShowStepReduceCallback(10);
  GameState::CurStepRemain -= 10;
  EXPECT_EQ(Text("CurStepRemainText_N"), "0");
  EXPECT_EQ(Text("CurStepReduceText_N"), "-10");
  EXPECT_TRUE(hud->IsShowAddStep());
}

// The no-ad configuration: every video is granted at once, removal takes up to 20 cars, and the
// uses are never counted.
class PropsWithoutAds : public propstest::PropsScene {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    PropsScene::Configure(o);
    o.developerSettings = {{"NoAdModel", "1"}};
  }
};

TEST_F(PropsWithoutAds, TwentyCarsAndUnlimitedUses) {
  for (int i = 0; i < 3; ++i) PlaceCar("Movable3x5", static_cast<float>(i * 5), 5, 0);
  StartLevel();
  hud->UseRemoveCarPropButton(kRemoveCar, 2);
  EXPECT_EQ(Text("RemoveCarText_N"), "随机移除<color='#0062ff'>20</color>辆车");
  hud->GetPropByAD(kRemoveCar);
  EXPECT_FALSE(hud->IsShowRemoveCar());
  EXPECT_EQ(props->MarkedCount(), 3) << "every car there is";
  EXPECT_EQ(Record(kRemoveCar).CurUseTimes, 0);
  for (int i = 0; i < 6; ++i) hud->GetPropByAD(kAddTime);
  EXPECT_EQ(Record(kAddTime).CurUseTimes, 0);
  EXPECT_TRUE(ButtonEnabled(kRemoveCar));
}

}  // namespace
