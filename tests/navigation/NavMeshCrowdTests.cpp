#include "navigation/NavigationFixture.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;
using NavigationTesting::NavigationFixture;

namespace {

class NavMeshCrowdTest : public NavigationFixture {
protected:
    // Distance from p to the straight line through a and b (x, z).
    static float OffLine(Vector3 p, Vector3 a, Vector3 b) {
        Vector2 d{b.x - a.x, b.z - a.z}, q{p.x - a.x, p.z - a.z};
        return std::fabs(d.x * q.y - d.y * q.x) / d.Magnitude();
    }
    // A fresh engine, the scene `make` lays out, then twelve seconds of frames: every agent's position
    // after every frame.
    std::vector<Vector3> Trace(const std::function<void(std::vector<NavMeshAgent*>&)>& make,
                               std::vector<NavMeshAgent*>& agents) {
        FreshEngine();
        make(agents);
        std::vector<Vector3> trace;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            Frame();
            for (auto* a : agents)
                trace.push_back(PositionOf(a));
        }
        return trace;
    }
};

TEST_F(NavMeshCrowdTest, CrossingAgentsKeepApartAndTheLessImportantOneGivesWay) {
    struct Crossing {
        const char* name;
        Vector3 aFrom, aTo, bFrom, bTo;
        int aPriority, bPriority;
    };
    const Crossing cases[] = {
        {"head-on, first more important", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 10, 90},
        {"head-on, second more important", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 90, 10},
        {"head-on, equal", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 50, 50},
        {"at right angles, first more important", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}, 0, 99},
        {"at right angles, second more important", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}, 99, 0},
        {"a leaving customer's value ranks below every other",
         {-6, 0, 0},
         {6, 0, 0},
         {6, 0, 0},
         {-6, 0, 0},
         150,
         99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Floor({0, 0, 0}, {30, 30});
        auto* a = Agent(c.aFrom, c.aPriority);
        auto* b = Agent(c.bFrom, c.bPriority);
        ASSERT_TRUE(a->SetDestination(c.aTo));
        ASSERT_TRUE(b->SetDestination(c.bTo));
        float aOff = 0, bOff = 0, closest = 100;
        int overlapping = 0;
        WalkAll({a, b}, 20, [&] {
            aOff = std::max(aOff, OffLine(PositionOf(a), c.aFrom, c.aTo));
            bOff = std::max(bOff, OffLine(PositionOf(b), c.bFrom, c.bTo));
            float gap = Flat(PositionOf(a), PositionOf(b));
            closest = std::min(closest, gap);
            if (gap < 0.9f * (a->radius + b->radius)) ++overlapping;
        });
        EXPECT_LT(Flat(PositionOf(a), c.aTo), 1e-3f);
        EXPECT_LT(Flat(PositionOf(b), c.bTo), 1e-3f);
        EXPECT_EQ(overlapping, 0) << "closest " << closest;
        if (c.aPriority < c.bPriority) {
            EXPECT_LT(aOff, 1e-4f) << "the more important agent keeps its line";
            EXPECT_GT(bOff, 0.2f);
        } else if (c.bPriority < c.aPriority) {
            EXPECT_LT(bOff, 1e-4f) << "the more important agent keeps its line";
            EXPECT_GT(aOff, 0.2f);
        } else {
            EXPECT_GT(aOff, 0.1f) << "equals both give way";
            EXPECT_GT(bOff, 0.1f);
        }
    }
}

TEST_F(NavMeshCrowdTest, AgentsPassingJustInsideTheClearanceGiveWayAndJustOutsideKeepTheirLines) {
    // Two agents walk towards each other on parallel lines; the wanted clearance is both radii and 5 cm
    // (0.65 m). The sieve that spares most pairs the exact look must keep every pair that passes inside it,
    // near the edge included, whichever way they move: towards each other, after one that stands, or away.
    struct Passing {
        const char* name;
        float gap;     // between the two lines
        bool other;    // the second agent walks (else it stands at its start)
        float otherTo; // where it walks to along x
        bool givesWay; // the less important one leaves its line
    };
    const Passing cases[] = {
        {"head-on, well inside", 0.40f, true, -6.0f, true},
        {"head-on, just inside", 0.645f, true, -6.0f, true},
        {"head-on, just outside", 0.655f, true, -6.0f, false},
        {"head-on, well outside", 0.80f, true, -6.0f, false},
        {"past one standing, just inside", 0.645f, false, 0.0f, true},
        {"past one standing, just outside", 0.655f, false, 0.0f, false},
        {"walking apart, side by side inside", 0.62f, true, 9.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Floor({0, 0, 0}, {30, 30});
        auto* a = Agent({-6, 0, 0}, 90);
        auto* b = Agent({c.otherTo == 9.0f ? -5.0f : 6.0f, 0, c.gap}, 10);
        ASSERT_TRUE(a->SetDestination({6, 0, 0}));
        if (c.other) ASSERT_TRUE(b->SetDestination({c.otherTo, 0, c.gap}));
        float aOff = 0;
        WalkAll({a, b}, 20, [&] { aOff = std::max(aOff, std::fabs(PositionOf(a).z)); });
        EXPECT_LT(Flat(PositionOf(a), {6, 0, 0}), 1e-3f);
        if (c.givesWay)
            EXPECT_GT(aOff, 1e-3f);
        else
            EXPECT_EQ(aOff, 0.0f);
    }
}

TEST_F(NavMeshCrowdTest, ASlowAgentStepsAsideEarlyForAFastOneAmongFarCrowds) {
    // A slow, small agent meets a fast, large, more important one head-on; other crossings run far away on
    // the same floor. The slow one must see the fast one a second of the fast one's walking ahead, not
    // only within its own reach.
    FreshEngine();
    Floor({0, 0, 0}, {60, 60});
    auto* slow = Agent({4, 0, 0}, 80);
    slow->speed = 0.5f;
    slow->radius = 0.2f;
    auto* fast = Agent({-12, 0, 0}, 10);
    fast->speed = 6.0f;
    fast->acceleration = 100.0f;
    fast->radius = 0.5f;
    ASSERT_TRUE(slow->SetDestination({-4, 0, 0}));
    ASSERT_TRUE(fast->SetDestination({12, 0, 0}));
    std::vector<NavMeshAgent*> all{slow, fast};
    for (int i = 0; i < 6; ++i) {
        const float z = i < 3 ? -20.0f - 3.0f * static_cast<float>(i) : 11.0f + 3.0f * static_cast<float>(i);
        auto* a = Agent({-8, 0, z}, 30 + i);
        auto* b = Agent({8, 0, z}, 60 + i);
        ASSERT_TRUE(a->SetDestination({8, 0, z}));
        ASSERT_TRUE(b->SetDestination({-8, 0, z}));
        all.push_back(a);
        all.push_back(b);
    }
    float asideWhenNear = -1, closest = 100;
    int overlapping = 0;
    WalkAll(all, 30, [&] {
        const float gap = Flat(PositionOf(slow), PositionOf(fast));
        closest = std::min(closest, gap);
        if (asideWhenNear < 0 && gap < 1.5f) asideWhenNear = std::fabs(PositionOf(slow).z);
        for (size_t i = 2; i + 1 < all.size(); i += 2)
            if (Flat(PositionOf(all[i]), PositionOf(all[i + 1])) <
                0.9f * (all[i]->radius + all[i + 1]->radius))
                ++overlapping;
    });
    EXPECT_GT(asideWhenNear, 0.15f) << "closest " << closest;
    EXPECT_GT(closest, 0.9f * (slow->radius + fast->radius));
    EXPECT_EQ(overlapping, 0);
    for (auto* a : all)
        EXPECT_LT(a->remainingDistance(), 1e-3f) << a->avoidancePriority;
}

TEST_F(NavMeshCrowdTest, SameInputsGiveTheSamePositionsFrameByFrame) {
    // Eight agents crossing a room with furniture, from all sides at once.
    auto make = [this](std::vector<NavMeshAgent*>& agents) {
        agents.clear();
        Floor({0, 0, 0}, {24, 24});
        Box({0, 0.5f, 0}, {2, 1, 2});
        Box({-4, 0.5f, 3}, {1.5f, 1, 0.8f});
        Box({4, 0.5f, -3}, {0.8f, 1, 1.5f});
        for (int i = 0; i < 8; ++i) {
            float angle = static_cast<float>(i) * Mathf::PI / 4.0f;
            Vector3 from{8 * std::cos(angle), 0, 8 * std::sin(angle)};
            auto* a = Agent(from, (i * 37) % 100);
            a->speed = 2.5f + 0.25f * static_cast<float>(i % 3);
            agents.push_back(a);
        }
        for (auto* a : agents)
            a->SetDestination(-PositionOf(a));
    };
    std::vector<NavMeshAgent*> agents;
    const auto first = Trace(make, agents);
    int arrived = 0;
    for (auto* a : agents)
        arrived += a->remainingDistance() < 1e-3f ? 1 : 0;
    const auto second = Trace(make, agents);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the two runs differ";
    EXPECT_EQ(arrived, 8) << "every agent reached the far side";
}

TEST_F(NavMeshCrowdTest, AgentsPushingThroughACorridorNeverLeaveTheMesh) {
    Floor({0, 0, 0}, {24, 24});
    Box({0, 0.5f, 1.2f}, {16, 1, 0.4f}); // a corridor 2 m wide, 1.4 m of it walkable
    Box({0, 0.5f, -1.2f}, {16, 1, 0.4f});
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 3; ++i) {
        auto* east = Agent({-10.0f - static_cast<float>(i), 0, 0}, 20 + i);
        ASSERT_TRUE(east->SetDestination({10.0f + static_cast<float>(i), 0, 0.3f}));
        auto* west = Agent({10.0f + static_cast<float>(i), 0, 0}, 60 + i);
        ASSERT_TRUE(west->SetDestination({-10.0f - static_cast<float>(i), 0, -0.3f}));
        walkers.push_back(east);
        walkers.push_back(west);
    }
    auto* idler = Agent({0, 0, 0}, 99); // stands in the middle of the corridor, least important of all
    std::vector<NavMeshAgent*> everyone = walkers;
    everyone.push_back(idler);
    int offMesh = 0, overlapping = 0;
    WalkAll(walkers, 60, [&] {
        for (auto* a : everyone)
            offMesh += OnMesh(PositionOf(a)) ? 0 : 1;
        for (size_t i = 0; i < everyone.size(); ++i)
            for (size_t j = i + 1; j < everyone.size(); ++j)
                if (Flat(PositionOf(everyone[i]), PositionOf(everyone[j])) <
                    0.9f * (everyone[i]->radius + everyone[j]->radius))
                    ++overlapping;
    });
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(overlapping, 0) << "nobody walks through anybody, the idler is pushed aside";
    for (auto* a : walkers)
        EXPECT_LT(a->remainingDistance(), 1e-3f) << a->avoidancePriority;
    EXPECT_TRUE(idler->isOnNavMesh());
}

// A crowd of twenty standing on top of each other (more than one word of the pair passes' flags) is pushed
// apart within a second, each pair by the rule of their priorities, without leaving the mesh.
TEST_F(NavMeshCrowdTest, APileOfAgentsIsPushedApart) {
    Floor({0, 0, 0}, {12, 12});
    std::vector<NavMeshAgent*> pile;
    for (int i = 0; i < 20; ++i) {
        const float t = static_cast<float>(i);
        pile.push_back(Agent({0.01f * std::cos(t), 0, 0.01f * std::sin(t)}, (i * 13) % 4 * 10));
    }
    RunSeconds(1);
    int offMesh = 0, overlapping = 0;
    for (size_t i = 0; i < pile.size(); ++i) {
        offMesh += OnMesh(PositionOf(pile[i])) ? 0 : 1;
        for (size_t j = i + 1; j < pile.size(); ++j)
            if (Flat(PositionOf(pile[i]), PositionOf(pile[j])) < 0.9f * (pile[i]->radius + pile[j]->radius))
                ++overlapping;
    }
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(overlapping, 0);
}

} // namespace
