// Ease curves: every curve starts at 0 and ends at 1, with the shapes their names promise.

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    // The cast turns every index below kEaseCount into a curve, so the enum values must run from 0
    // without gaps; SCOPED_TRACE then names the curve that failed.
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_FLOAT_EQ(EaseEvaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseEvaluate(e, 1), 1);
    // Continuous near both ends: no jump at the edges of the formulas.
    EXPECT_NEAR(EaseEvaluate(e, 1e-5f), 0, 0.02);
    // The tolerance has to allow for steep ends: the usual circular ease-in, 1 - sqrt(1 - t*t), is
    // still about 0.0045 short of 1 at this point.
    EXPECT_NEAR(EaseEvaluate(e, 1 - 1e-5f), 1, 0.02);
  }
}

TEST(Ease, ShapesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // OutBounce at 0.5 falls in its second arc: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625, and
  // InBounce is 1 minus that. Unset must give the same 0.75 as OutQuad here.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289f},    {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.5f, 0.13397f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::Unset, 0.5f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.value, 1e-4);
  }
  // Every in-out curve is symmetric around the middle.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_NEAR(EaseEvaluate(e, 0.5f), 0.5f, 1e-4);
    // Point symmetry means the two values add up to 1; for the quadratic curve they are 0.08 and
    // 0.92.
    EXPECT_NEAR(EaseEvaluate(e, 0.2f) + EaseEvaluate(e, 0.8f), 1, 1e-4);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  float lowest = 0, highest = 0;
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    lowest = std::min(lowest, EaseEvaluate(Ease::InBack, t));
    highest = std::max(highest, EaseEvaluate(Ease::OutBack, t));
  }
  EXPECT_NEAR(lowest, -0.1f, 0.01f);  // the classic 10 % pull-back
  EXPECT_NEAR(highest, 1.1f, 0.01f);
  EXPECT_GT(EaseEvaluate(Ease::OutElastic, 0.1f), 1);
}

TEST(Ease, NamesReadBack) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i), back = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(e), back));
    EXPECT_EQ(back, e);
  }
  Ease e = Ease::Linear;
  EXPECT_TRUE(EaseFromName("outback", e));
  EXPECT_EQ(e, Ease::OutBack);
  // A decimal enum value is accepted as well as a name in any letter case, so renumbering the enum
  // would break this lookup.
  EXPECT_TRUE(EaseFromName("24", e));
  EXPECT_EQ(e, Ease::OutBack);
  for (const char* bad : {"", "Bouncy", "99", "-1", "OutBack2"}) {
    // Reset for each bad input, so the check below shows that a failed lookup leaves the output
    // argument untouched.
    e = Ease::InSine;
    EXPECT_FALSE(EaseFromName(bad, e)) << bad;
    EXPECT_EQ(e, Ease::InSine);
  }
}
