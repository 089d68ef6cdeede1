// The environment's layout for a lot size (at once and with the 0.5 s transition), the pattern
// blend, the copy of another environment's layout, and the road end points.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/EnvironmentController.h"
#include "game/level/Level.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;
using game::EnvironmentController;
using game::Level;

namespace {

// Builds environment objects from their templates and compares where their pieces stand, and how
// long they are, with figures worked out from the lot's width S and depth D. Make turns a template
// into a controller, and the table of lots feeds ExpectLayout. The tests reach a layout at once
// through Init, over time through NewLevelTransition, or by copying another environment. The blend
// coefficient is followed alongside: 1 is plain ground, 0 is the full pattern. A transition or
// blend moves on only when a test steps or advances the runtime, so final values can be checked
// only after enough time has been run.
class EnvironmentTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  // A method that returns a value cannot use ASSERT, so a failed Instantiate is recorded and null
  // is handed back. Callers must assert on the result before they use it.
  EnvironmentController* Make(const char* templ = "environments/Parking") {
    engine::GameObject* go = rt().Instantiate(templ);
    EXPECT_NE(go, nullptr);
    return go ? go->GetComponent<EnvironmentController>() : nullptr;
  }
};

// Each axis is compared by itself, so a failure shows which coordinate of which piece is off. The
// tolerance is absolute and leaves room for float rounding.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The numbers of the layout table for one lot: where each piece goes and how long it gets.
struct LayoutCase {
  float S, D;
  // Init and the transition end 0.01 apart, so each has its own expected depth. Depths 15 and 17
  // fit D - 9.46 and D - 9.45 (17 gives 7.54 and 7.55), but depth 9 has 0.04 and 0.05, which is
  // why the values are listed and not calculated.
  float middleDepthInit, middleDepthTransition;
  // For the three lots this equals S / 3 with the fraction dropped: 11 / 3 = 3.67 gives 3.
  float tiling;
};

// The depth of the middle strip comes in as its own argument because one table row serves both the
// immediate layout and the transition.
void ExpectLayout(EnvironmentController* e, const LayoutCase& c, float middleDepth) {
  const float S = c.S, D = c.D;
  ExpectNear(e->topEnvironment->position(), {0, 0, D + 5}, "topEnvironment");
  ExpectNear(e->rightEnvironment->position(), {S + 5, 0, D}, "rightEnvironment");
  ExpectNear(e->bottomEnvironment->position(), {S, 0, -5}, "bottomEnvironment");
  EXPECT_NEAR(e->leftBorder->localPosition().z, D * 0.5f, 1e-4);
  EXPECT_NEAR(e->rightBorder->localPosition().z, D * 0.5f, 1e-4);
  EXPECT_NEAR(e->topBorder->localPosition().x, S * 0.5f, 1e-4);
  // This border's offset lies on its local z, yet it is half the width: 5.5 on the 11 x 17 lot,
  // where the side borders have 8.5.
  EXPECT_NEAR(e->bottomBorder->localPosition().z, S * 0.5f, 1e-4);
  // Local x carries the length of every border, also of the left one that follows the depth. Each
  // is 1.5 shorter than its side, so 11 x 17 gives 15.5 here and 9.5 for the top and bottom.
  ExpectNear(e->leftBorder->localScale(), {D - 1.5f, 1, 1}, "leftBorder scale");
  ExpectNear(e->topBorder->localScale(), {S - 1.5f, 1, 1}, "topBorder scale");
  ExpectNear(e->bottomBorder->localScale(), {S - 1.5f, 1, 1}, "bottomBorder scale");
  ExpectNear(e->topRoad->position(), {-0.25f, 0, D + 0.25f}, "topRoad");
  ExpectNear(e->rightRoad->position(), {S + 0.25f, 0, D + 0.25f}, "rightRoad");
  ExpectNear(e->bottomRoad->position(), {S + 0.25f, 0, -0.25f}, "bottomRoad");
  ExpectNear(e->bottomParking->position(), {S + 0.25f, 0, 4.75f}, "bottomParking");
  // The middle strip alone is raised by 0.01; the other two lie at height 0.
  ExpectNear(e->middleParking->position(), {-0.25f, 0.01f, 4.73f}, "middleParking");
  ExpectNear(e->topParking->position(), {-0.25f, 0, D - 4.75f}, "topParking");
  // S + 0.5 is the distance from x = -0.25 to x = S + 0.25, the overhang of 0.25 on both sides
  // that the roads use too.
  ExpectNear(e->topParking->localScale(), {S + 0.5f, 1, 5}, "topParking scale");
  ExpectNear(e->middleParking->localScale(), {S + 0.5f, 1, middleDepth}, "middleParking scale");
  EXPECT_FLOAT_EQ(e->Tiling().x, c.tiling);
}

// The 11 x 17 row is the one that catches a mix-up of width and depth, since the other two lots
// are square.
const LayoutCase kLayouts[] = {
    {15, 15, 5.54f, 5.55f, 5},
    {9, 9, 0.04f, 0.05f, 3},
    {11, 17, 7.54f, 7.55f, 3},
};

}  // namespace

TEST_F(EnvironmentTest, InitLaysTheLotOutAtOnceAndClearShowsThePlainGround) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << c.S << " x " << c.D);
    EnvironmentController* e = Make();
    ASSERT_NE(e, nullptr);
    Level level({c.S, c.D});
    e->Init(level, true);
    ExpectLayout(e, c, c.middleDepthInit);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 1);
    e->Init(level, false);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 0);
    EXPECT_TRUE(log.Contains("初始化场景 1"));
  }
}

TEST_F(EnvironmentTest, TransitionStretchesOverHalfASecondThenBlendsThePatternIn) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << c.S << " x " << c.D);
    EnvironmentController* e = Make();
    ASSERT_NE(e, nullptr);
    // Every case starts from 15 x 15, so the first row is a transition to the size already shown.
    e->Init(Level({15, 15}), true);
    rt().Step(1);
    e->NewLevelTransition(Level({c.S, c.D}));
    // The tiling is set at once; the pieces are on their way.
    EXPECT_FLOAT_EQ(e->Tiling().x, c.tiling);
    rt().Advance(0.25);
    // With an unchanged width the border has its final scale from the start, so only a different
    // width can show that the move is unfinished.
    if (c.S != 15) {
      EXPECT_NE(e->topBorder->localScale().x, c.S - 1.5f);
    }
    // 0.25 + 0.4 = 0.65 s have now passed, beyond the 0.5 s stretch.
    rt().Advance(0.4);
    ExpectLayout(e, c, c.middleDepthTransition);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 0);
  }
}

TEST_F(EnvironmentTest, BlendRunsLinearlyOverItsDurationAndANewBlendTakesOver) {
  EnvironmentController* e = Make();
  ASSERT_NE(e, nullptr);
  e->Init(Level({15, 15}), false);
  e->BlendToClear();
  EXPECT_FLOAT_EQ(e->BlendCoef(), 0);  // nothing moves in the frame of the call
  rt().Step(15);                       // 0.25 s of blending
  // Half the way after 0.25 s means a full blend takes 0.5 s.
  EXPECT_NEAR(e->BlendCoef(), 0.5f, 1e-4);
  e->NewLevelTransition(Level({15, 15}));  // blends back in from 1
  // Had the earlier blend to clear kept running, it would pull the coefficient towards 1; ending
  // on 0 shows the new one replaced it.
  rt().Advance(0.7);
  EXPECT_FLOAT_EQ(e->BlendCoef(), 0);
}

TEST_F(EnvironmentTest, CopiesTheLayoutOfAnotherEnvironment) {
  EnvironmentController* old = Make();
  ASSERT_NE(old, nullptr);
  old->Init(Level({9, 13}), true);
  old->StartPanelGroup()->alpha = 0;  // a game is being played: the panel is faded out
  EnvironmentController* fresh = Make("environments/Snow");
  ASSERT_NE(fresh, nullptr);
  // No level is passed here: the size has to come from the old environment. Its 9 x 13 lot gives a
  // start panel of 900 x 1300, 100 units to each lot unit.
  fresh->Init(old);
  ASSERT_NE(fresh->StartPanelGroup(), nullptr);
  EXPECT_FLOAT_EQ(fresh->StartPanelGroup()->alpha, 0);
  // The cast yields null both when no such child is found and when the child is not a
  // RectTransform, so one assertion covers the two.
  auto* panel = dynamic_cast<engine::ui::RectTransform*>(fresh->transform()->Find("StartPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->sizeDelta().x, 900);
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 1300);
  ExpectNear(fresh->topParking->position(), old->topParking->position(), "topParking");
  ExpectNear(fresh->middleParking->localScale(), old->middleParking->localScale(), "middleParking");
  ExpectNear(fresh->bottomBorder->localPosition(), old->bottomBorder->localPosition(), "bottomBorder");
  ExpectNear(fresh->rightRoad->position(), old->rightRoad->position(), "rightRoad");
  ExpectNear(fresh->topEnvironment->position(), old->topEnvironment->position(), "topEnvironment");
}

TEST_F(EnvironmentTest, EachRoadLeadsToItsOwnEndPointAndAnyOtherToTheLeftOne) {
  EnvironmentController* e = Make();
  ASSERT_NE(e, nullptr);
  e->Init(Level({15, 15}), false);
  ExpectNear(e->GetFinishPosition(e->bottomRoad), e->bottomRoadEndPoint->position(), "bottom");
  ExpectNear(e->GetFinishPosition(e->rightRoad), e->rightRoadEndPoint->position(), "right");
  ExpectNear(e->GetFinishPosition(e->topRoad), e->topRoadEndPoint->position(), "top");
  ExpectNear(e->GetFinishPosition(e->leftRoad), e->leftOutRoadEndPoint->position(), "left");
  ExpectNear(e->GetFinishPosition(e->topBorder), e->leftOutRoadEndPoint->position(), "other");
  // If these end points coincided, the checks above could not tell the bottom road's answer from
  // the fallback.
  EXPECT_NE(e->bottomRoadEndPoint->position().x, e->leftOutRoadEndPoint->position().x);
}
