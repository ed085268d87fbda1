/*
 * Checks the playing, paused and stopped states of particle systems and how game time moves them
 * along. No particle is looked at directly: IsAlive stands for "playing or still having
 * particles", and time() for the position within the duration. Make builds systems with a particle
 * lifetime of 0.5 seconds, and the tests run the clock to just before and just after a limit, so
 * that small frame rounding does not matter.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/visuals/ParticleSystem.h"

#include <algorithm>

using namespace Engine;

namespace {

class ParticleSystemTest : public TestSupport::EngineFixture {
protected:
    // A system configured before it is first shown, as content does.
    ParticleSystem* Make(bool loop, float duration, bool playOnAwake = true, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Dirt", parent);
        // Hidden before the component is added, so the system does not wake with its default
        // fields; the SetActive(true) at the end wakes it with the values set in between.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = duration;
        ps->startLifetime = 0.5f;
        ps->playOnAwake = playOnAwake;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, PlayOnAwakeDecidesWhetherASystemStartsWhenShown) {
    EXPECT_TRUE(Make(true, 1.0f, true)->isPlaying());
    ParticleSystem* idle = Make(true, 1.0f, false);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_TRUE(idle->isStopped());
    EXPECT_FALSE(idle->IsAlive());
    idle->Play();
    EXPECT_TRUE(idle->isPlaying());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationOfGameTime) {
    ParticleSystem* once = Make(false, 1.0f);
    ParticleSystem* looping = Make(true, 1.0f);
    RunSeconds(0.95);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.95f, 1e-3f);
    // This brings the total to 1.05 seconds, just past the duration of 1, where time() stays at
    // 1.0 instead of running on.
    RunSeconds(0.1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isStopped());
    EXPECT_TRUE(once->IsAlive()); // its last particles fade out over their lifetime
    EXPECT_EQ(once->time(), 1.0f);
    // At 1.55 seconds even a particle emitted right at the end, at 1.0, has outlived its 0.5.
    RunSeconds(0.5);
    EXPECT_FALSE(once->IsAlive());

    EXPECT_TRUE(looping->isPlaying());
    // The looping system wrapped round at 1.0, so 1.55 seconds read as 0.55.
    EXPECT_NEAR(looping->time(), 0.55f, 1e-3f);
    // Played again, a finished system starts from the beginning.
    once->Play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
}

TEST_F(ParticleSystemTest, GameTimeScaleDrivesTheDuration) {
    ParticleSystem* once = Make(false, 1.0f);
    Time::SetTimeScale(0.5f);
    // At half speed 1.9 seconds are 0.95 of game time, and the 0.2 that follow bring it to 1.05,
    // past the end.
    RunSeconds(1.9);
    EXPECT_TRUE(once->isPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(once->isPlaying());
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, PauseFreezesTimeAndParticlesUntilPlay) {
    ParticleSystem* once = Make(false, 1.0f);
    RunSeconds(0.5);
    once->Pause();
    EXPECT_TRUE(once->isPaused());
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(once->isStopped());
    // Four particle lifetimes pass, yet the system stays alive: while paused, particles do not age
    // either.
    RunSeconds(2.0);
    EXPECT_NEAR(once->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(once->IsAlive());
    once->Play();
    EXPECT_FALSE(once->isPaused());
    // The paused time does not count: 0.5 + 0.45 = 0.95 is still playing, and 0.1 more ends it.
    RunSeconds(0.45);
    EXPECT_TRUE(once->isPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesWhatIsLeft) {
    struct Case {
        ParticleSystemStopBehavior behavior;
        bool clearAfter;
        bool aliveAfterStop;
    } cases[] = {{ParticleSystemStopBehavior::StopEmitting, false, true},
                 {ParticleSystemStopBehavior::StopEmitting, true, false},
                 {ParticleSystemStopBehavior::StopEmittingAndClear, false, false}};
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(true, 1.0f);
        RunSeconds(0.3);
        ps->Stop(true, c.behavior);
        if (c.clearAfter) ps->Clear();
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_TRUE(ps->isStopped());
        // Stop rewinds to 0, unlike a system that runs out by itself, which keeps its duration as
        // the time.
        EXPECT_EQ(ps->time(), 0.0f);
        EXPECT_EQ(ps->IsAlive(), c.aliveAfterStop);
        // Slightly longer than the particle lifetime, so particles left by a plain StopEmitting
        // are gone as well.
        RunSeconds(0.55);
        EXPECT_FALSE(ps->IsAlive());
        // Stopped, it plays again from the beginning.
        ps->Play();
        RunSeconds(0.2);
        EXPECT_NEAR(ps->time(), 0.2f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, ClearWhilePlayingKeepsItEmitting) {
    ParticleSystem* ps = Make(true, 1.0f);
    ps->Clear();
    EXPECT_TRUE(ps->isPlaying());
    // No time has passed and the particles were just cleared, so being alive here comes from
    // playing alone.
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, HidingStopsAndClearsShowingPlaysAgainOnAwake) {
    ParticleSystem* ps = Make(true, 1.0f);
    // Held by reference, so the counts below see systems leave and join the list as they are
    // hidden and shown.
    auto& active = ParticleSystem::ActiveSystems();
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(std::count(active.begin(), active.end(), ps), 0);
    ps->Play(); // a hidden system does not play
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(std::count(active.begin(), active.end(), ps), 1);

    // Being started by hand is not remembered: showing the object again follows playOnAwake, which
    // is false here.
    ParticleSystem* manual = Make(true, 1.0f, false);
    manual->Play();
    manual->gameObject()->SetActive(false);
    manual->gameObject()->SetActive(true);
    EXPECT_FALSE(manual->isPlaying());
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
    ParticleSystem* root = Make(true, 1.0f, false);
    ParticleSystem* child = Make(true, 1.0f, false, root->transform());
    ParticleSystem* grandchild = Make(true, 1.0f, false, child->transform());
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // The root is already playing, yet the call must still pass down to the child and the
    // grandchild; without an argument, children are included.
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    root->Pause();
    EXPECT_TRUE(grandchild->isPaused());
    root->Stop();
    EXPECT_TRUE(child->isStopped());
    EXPECT_TRUE(grandchild->isStopped());
}

} // namespace
