// The arrow trail on a real navigation mesh: nothing while the player stands still, then one arrow per 0.1 s
// along the path, at most maxArrows; a player turned away from the trail loses it; a completed phase scales
// every arrow back into the pool.
#include "TutorialFixture.h"

#include "Tutorial/TutorialPathfinder.h"

#include "engine/navigation/NavMeshSurface.h"

namespace TutorialTests {
namespace {

using Ostrel::Tutorial::TutorialPathfinder;

class TutorialTrailTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        Engine::GameObject* floor = Create("Floor");
        auto* surface = floor->AddComponent<Engine::NavMeshSurface>();
        surface->size = {60, 4};
        walker = Create("Walker")->transform();
        walker->SetPosition({-28, 0, 0});
        walker->SetRotation(Engine::Quaternion::LookRotation({1, 0, 0}));
        Engine::GameObject* point = Create("Point");
        point->transform()->SetPosition({28, 0, 0});
        phase = MakePhase<First>();
        phase->TutorialPoint = point->transform();
        manager->RegisterTutorial(phase);
        trail = Create("Trail")->AddComponent<TutorialPathfinder>();
        trail->player = walker;
        Frame();
    }
    size_t Shown() const {
        size_t n = 0;
        for (const auto& arrow : trail->ActiveArrows())
            if (arrow.Get() && arrow->activeSelf()) ++n;
        return n;
    }
    Engine::Transform* walker = nullptr;
    First* phase = nullptr;
    TutorialPathfinder* trail = nullptr;
};

TEST_F(TutorialTrailTest, ArrowsFollowThePlayersMovesAndGoBackToThePoolWhenThePhaseEnds) {
    EXPECT_EQ(trail->PooledArrowCount(), 20u) << "made in advance";
    manager->StartTutorial<First>();
    RunSeconds(1);
    EXPECT_EQ(Shown(), 0u) << "the player has not moved yet";

    walker->SetPosition({-25.9f, 0, 0});
    RunSeconds(0.25);
    EXPECT_EQ(Shown(), 3u) << "one arrow every 0.1 s from the player's end";
    RunSeconds(3);
    ASSERT_EQ(Shown(), 20u) << "at most maxArrows";
    const auto& arrows = trail->ActiveArrows();
    EXPECT_NEAR(arrows.front()->transform()->position().x, -25.9f, 0.05f);
    const float spacing = arrows[1]->transform()->position().x - arrows[0]->transform()->position().x;
    EXPECT_NEAR(spacing, 53.9f / 26, 0.05f) << "evenly spread, about arrowSpacing apart";

    // Moving on while facing away from the trail's start clears the trail before the new one is laid.
    walker->SetPosition({-23.8f, 0, 0});
    Frame();
    EXPECT_LE(Shown(), 1u);
    RunSeconds(3);
    // While the old arrows scale out the pool is empty and the first new arrows are taken from the new
    // trail's own front, so it is laid again a little shorter.
    EXPECT_GT(Shown(), 10u);
    EXPECT_LE(Shown(), 20u);

    phase->Finish();
    RunSeconds(0.35);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_GE(trail->PooledArrowCount(), 20u) << "every arrow back in the pool";
    EXPECT_FALSE(trail->IsActive());
}

} // namespace
} // namespace TutorialTests
