// Particle effects that play and stop, and animators whose triggers and booleans pick the
// procedural clips that pose an object's children.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Checks particle systems and animators by building objects from inline JSON and advancing them by
// hand with Simulate and Tick, so that each count and angle can be worked out beforehand. The
// particle tests follow burst, rate and lifetime through Play and Stop. The animator tests share
// the Walker tree, whose parameters select states and whose clips pose Body and LegL; a part that
// the current clip does not drive goes back to its own pose.
class EffectsTest : public testsupport::RuntimeTest {
 protected:
  GameObject* Build(const Json& node) { return rt().InstantiateJson(node, nullptr, "test"); }
};

// Makes one keyframe, the time followed by the vector: Key(0.5, {-30, 0, 0}) gives [0.5, [-30, 0,
// 0]].
Json Key(float t, Vector3 v) { return Json::array({t, {v.x, v.y, v.z}}); }

// A walker: idle, a looping walk that swings the left leg, a one-shot attack that tips the body
// and returns to idle, and a bobbing state switched by a boolean.
Json Walker() {
  // With smoothing off the values between keys are linear, which lets the tests state exact
  // angles: 30 at 0 s and -30 at 0.5 s give 0 at 0.25 s.
  Json walkClip = {{"loop", true},
                   {"length", 1.0},
                   {"curves",
                    {{{"path", "Body/LegL"},
                      {"property", "euler"},
                      {"smooth", false},
                      {"keys", {Key(0, {30, 0, 0}), Key(0.5, {-30, 0, 0}), Key(1, {30, 0, 0})}}}}}};
  // No length is given here, so the last key at 0.4 s sets it; the exit time of the attack is
  // measured against that.
  Json attackClip = {{"curves",
                      {{{"path", "Body"},
                        {"property", "euler"},
                        {"smooth", false},
                        {"keys", {Key(0, {0, 0, 0}), Key(0.4, {0, 0, 40})}}}}}};
  Json bobClip = {{"loop", true},
                  {"curves",
                   {{{"path", "Body"},
                     {"property", "position"},
                     {"smooth", false},
                     {"keys", {Key(0, {0, 0, 0}), Key(1, {0, 1, 0})}}}}}};
  // An exitTime counts in clip lengths, not seconds: 1.5 on the 0.4 s attack means 0.6 s. Keep the
  // walk transition first in the list, because the cross-fade test changes it by index.
  Json animator = {{"type", "Animator"},
                   {"defaultState", "Idle"},
                   {"parameters",
                    {{{"name", "walk"}, {"type", "Trigger"}},
                     {{"name", "attack"}, {"type", "Trigger"}},
                     {{"name", "shake"}, {"type", "Bool"}}}},
                   {"states",
                    {{{"name", "Idle"}},
                     {{"name", "Walk"}, {"clip", walkClip}},
                     {{"name", "Attack"}, {"clip", attackClip}},
                     {{"name", "Bob"}, {"clip", bobClip}}}},
                   {"transitions",
                    {{{"from", "Any"}, {"to", "Walk"}, {"trigger", "walk"}},
                     {{"from", "Any"}, {"to", "Attack"}, {"trigger", "attack"}},
                     {{"from", "Attack"}, {"to", "Idle"}, {"exitTime", 1.5}},
                     {{"from", "Idle"}, {"to", "Bob"}, {"bool", "shake"}, {"value", true}},
                     {{"from", "Bob"}, {"to", "Idle"}, {"bool", "shake"}, {"value", false}}}}};
  // The cross-fade test reaches the animator as component 0 and LegL as child 0 of child 0, so new
  // components or children belong after these.
  return {{"name", "Walker"},
          {"components", {animator}},
          {"children",
           {{{"name", "Body"},
             {"transform", {{"position", {0, 0.5, 0}}}},
             {"children", {{{"name", "LegL"}, {"transform", {{"euler", {5, 0, 0}}}}}}}}}}};
}

}  // namespace

TEST_F(EffectsTest, BurstAndRateEmitAndStopLetsParticlesLiveOut) {
  // Both ends of the lifetime range are 0.5, which takes chance out of the particle counts below.
  GameObject* go = Build({{"name", "Exhaust"},
                          {"components",
                           {{{"type", "ParticleSystem"},
                             {"burst", 5},
                             {"rateOverTime", 30},
                             {"startLifetime", {0.5, 0.5}},
                             {"duration", 1},
                             {"looping", true}}}}});
  auto* ps = go->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  // The burst is emitted by Play itself, before any time has passed.
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 5 + 7);  // 30/s for a quarter second, fractions carried
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // The burst is now 0.55 s old, past its 0.5 s. The other seven count their age from the step
  // that emitted them, so they are about 0.3 s old; had their births been spread back over that
  // step, one born at 1/30 s would already be dead.
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 7);  // the burst has died, the rest are still in the air
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(EffectsTest, OneShotEndsAfterItsDurationAndChildrenFollowThePlay) {
  GameObject* go =
      Build({{"name", "Hit"},
             {"components", {{{"type", "ParticleSystem"}, {"looping", false}, {"duration", 0.2}, {"burst", 8}}}},
             {"children", {{{"name", "Wake"}, {"components", {{{"type", "ParticleSystem"}, {"burst", 3}}}}}}}});
  auto* ps = go->GetComponent<ParticleSystem>();
  auto* child = go->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
  ps->Play();
  // Play on the parent also starts the systems of its children.
  EXPECT_TRUE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 3);
  // 0.25 s is past the 0.2 s duration, so a system that does not loop stops without a call to
  // Stop.
  ps->Simulate(0.25f);
  EXPECT_FALSE(ps->isPlaying());
  // With both flags set the particles vanish at once, in the parent and the child, unlike the
  // plain Stop that lets them live out.
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(EffectsTest, ParticlesNeverDrawFromTheGameRandomSequence) {
  Random::InitState(42);
  float expected = Random::value();
  // Seeding again restarts the sequence, so the value drawn after 50 particles equals the first
  // one only if emission uses another source of numbers.
  Random::InitState(42);
  GameObject* go = Build({{"name", "Sparks"}, {"components", {{{"type", "ParticleSystem"}, {"burst", 50}}}}});
  go->GetComponent<ParticleSystem>()->Play();
  go->GetComponent<ParticleSystem>()->Simulate(0.5f);
  EXPECT_EQ(Random::value(), expected);
}

TEST_F(EffectsTest, TriggersPickClipsThatPoseChildren) {
  GameObject* w = Build(Walker());
  auto* anim = w->GetComponent<Animator>();
  Transform* body = w->transform()->GetChild(0);
  Transform* leg = body->GetChild(0);
  rt().Step(1);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(leg->localEulerAngles().x, 5, 1e-3f);  // idle animates nothing

  anim->SetTrigger("walk");
  // A tick of zero length is enough to take a transition, and it leaves the new clip at its start.
  anim->Tick(0.0f);
  EXPECT_EQ(anim->currentState(), "Walk");
  EXPECT_FALSE(anim->IsTriggerSet("walk"));  // used up by the transition
  anim->Tick(0.25f);
  EXPECT_NEAR(leg->localEulerAngles().x, 0, 1e-3f);  // half way from 30 to -30
  anim->Tick(1.0f);                                  // wraps: 1.25 s into a 1 s loop
  EXPECT_NEAR(leg->localEulerAngles().x, 0, 1e-3f);

  anim->SetTrigger("attack");
  // The tick that changes state does not advance the new clip. That is why the next 0.2 s brings
  // the body to 20 degrees, half of the attack, and not to the full 40.
  anim->Tick(0.2f);
  EXPECT_EQ(anim->currentState(), "Attack");
  // The leg goes back to its own pose: the attack clip does not drive it.
  EXPECT_NEAR(leg->localEulerAngles().x, 5, 1e-3f);
  anim->Tick(0.2f);
  EXPECT_NEAR(body->localEulerAngles().z, 20, 1e-3f);
  anim->Tick(0.5f);  // 0.7 s: past 1.5 lengths of the 0.4 s clip
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(EffectsTest, BooleansSwitchStatesBothWaysAndUnknownParametersWarnOnce) {
  GameObject* w = Build(Walker());
  auto* anim = w->GetComponent<Animator>();
  Transform* body = w->transform()->GetChild(0);
  rt().Step(1);
  anim->SetBool("shake", true);
  anim->Tick(0.5f);
  EXPECT_EQ(anim->currentState(), "Bob");
  // Bob was entered at time 0 by the tick before, so this one reaches 0.5 s and a height of 0.5.
  // Keys replace the local position and are not added to the resting height of 0.5, which would
  // give 1.
  anim->Tick(0.5f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);
  anim->SetBool("shake", false);
  anim->Tick(0.1f);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);  // back where it stood before bobbing

  anim->SetTrigger("jump");
  anim->SetTrigger("jump");
  EXPECT_EQ(log.Count("parameter 'jump' does not exist"), 1);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(EffectsTest, CrossFadeTurnsTheShortWayAndBadClipsAreReported) {
  Json node = Walker();
  node["components"][0]["transitions"][0]["duration"] = 0.2;
  // 350 degrees is the same pose as -10, which puts the start of the fade and its target on
  // opposite sides of zero.
  node["children"][0]["children"][0]["transform"]["euler"] = {350, 0, 0};
  GameObject* w = Build(node);
  auto* anim = w->GetComponent<Animator>();
  Transform* leg = w->transform()->GetChild(0)->GetChild(0);
  rt().Step(1);
  anim->SetTrigger("walk");
  anim->Tick(0.0f);
  anim->Tick(0.1f);  // half-way through the fade from -10 towards the clip's 18 at t=0.1
  float x = leg->localEulerAngles().x;
  // Angles can be read back in the range 0 to 360, so a small negative turn is brought back below
  // zero before comparing.
  if (x > 180) x -= 360;
  // At 0.1 s the clip stands at 30 - 60 * 0.1 / 0.5 = 18, and half way from -10 to 18 is 4.
  // Blending the raw numbers 350 and 18 would give 184.
  EXPECT_NEAR(x, 4, 0.5f);

  Build({{"name", "Broken"},
         {"components",
          {{{"type", "Animator"},
            {"states",
             {{{"name", "A"}, {"clip", {{"curves", {{{"property", "colour"}, {"keys", {Key(0, {0, 0, 0})}}}}}}}}}}}}}});
  EXPECT_TRUE(log.Contains("unknown property 'colour'", LogLevel::Error));
}
