/*
 * Drives single agents over small floors and checks where they end up, how they get there and what
 * they report on the way. A typical test lays out a floor and boxes, places an agent, gives it a
 * destination, runs frames and then reads position, velocity and path back. Queries made straight
 * after a call, with no frame between, check that the call takes effect at once. Many expected
 * coordinates come from the edge of the walkable area, which lies about 0.3 m off a solid and on a
 * cell border. GoogleTest makes a new fixture object for each test, so only the tests that loop
 * clear away their own agents.
 */
#include "navigation/NavigationFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using NavigationTesting::NavigationFixture;

namespace {

using NavMeshAgentTest = NavigationFixture;

TEST_F(NavMeshAgentTest, WalksAroundAWallToItsDestinationWithinItsSpeed) {
    Floor({0, 0, 0}, {20, 20});
    // The wall spans x from -7 to 5 across the straight line to the target, so the short way round
    // is by its end at x = 5.
    Box({-1, 0.5f, 0}, {12, 1, 0.5f});
    auto* agent = Agent({0, 0, -4});
    const Vector3 target{0, 0, 4};
    ASSERT_TRUE(agent->SetDestination(target));
    float topSpeed = 0;
    bool alwaysOnMesh = true;
    // The flag latches: one sample off the mesh keeps it false for the rest of the walk, so a
    // brief excursion can't be hidden by a good final position.
    double took = WalkAll({agent}, 20, [&] {
        topSpeed = std::max(topSpeed, agent->velocity().Magnitude());
        alwaysOnMesh = alwaysOnMesh && OnMesh(PositionOf(agent));
    });
    EXPECT_TRUE(alwaysOnMesh);
    EXPECT_EQ(PositionOf(agent), target) << "with no stopping distance it stops on the point";
    EXPECT_EQ(agent->velocity(), Vector3{});
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_LE(topSpeed, agent->speed + 1e-3f);
    EXPECT_GT(topSpeed, agent->speed - 1e-3f) << "a long walk reaches full speed";
    // About 13.5 m at 3.5 m/s, plus speeding up and braking.
    EXPECT_GT(took, 13.5 / 3.5);
    // 13.5 / 3.5 is about 3.86 s, which no walk within the speed limit can beat; the upper bound
    // is then about 5.36 s.
    EXPECT_LT(took, 13.5 / 3.5 + 1.5);
}

TEST_F(NavMeshAgentTest, RemainingDistanceIsValidAsSoonAsTheDestinationIsSet) {
    Floor({0, 0, 0}, {20, 20});
    Box({-1, 0.5f, 0}, {12, 1, 0.5f});
    auto* agent = Agent({0, 0, -4});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
    NavMeshPath expected;
    // The same two ends are asked of the mesh directly, so the agent's distance is compared with a
    // path it did not make itself.
    NavMesh::CalculatePath({0, 0, -4}, {0, 0, 4}, expected);
    EXPECT_TRUE(agent->hasPath());
    // No frame has run since SetDestination, so the path must be worked out inside that call and
    // not left pending for a later one.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->remainingDistance(), expected.Length(), 1e-4f);

    RunSeconds(1.0);
    const float walked = expected.Length() - agent->remainingDistance();
    // One second at 3.5 m/s would cover 3.5 m; getting up to speed costs some of it, hence a range
    // and not a single value.
    EXPECT_GT(walked, 2.0f);
    EXPECT_LT(walked, 3.5f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // The position is taken right after the reset and must still hold half a second later, so
    // dropping the path also ends the motion, with no coasting.
    const Vector3 held = PositionOf(agent);
    RunSeconds(0.5);
    EXPECT_EQ(PositionOf(agent), held);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    Floor({0, 0, 0}, {20, 20});
    auto* agent = Agent({-5, 0, 0});
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    WalkAll({agent}, 10);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 1e-3f);
    // The path is straight along x, so stopping 1 m short of x = 5 leaves the agent at x = 4.
    EXPECT_NEAR(PositionOf(agent).x, 4.0f, 1e-3f);
    EXPECT_TRUE(agent->hasPath()) << "the path is kept after arrival";
}

TEST_F(NavMeshAgentTest, DestinationsOffTheMeshAreSnappedWithinReachAndRefusedBeyond) {
    Floor({0, 0, 0}, {20, 20});
    Box({0, 0.5f, 5}, {2, 1, 2}); // solid from x -1..1, z 4..6
    struct Case {
        const char* name;
        Vector3 target;
        bool accepted;
        Vector3 readBack; // for accepted targets
    };
    // For the target inside the obstacle, the free edge at z = 3.75 is 0.85 m away and the one at
    // x = 1.25 is 1.15 m away, so it moves along z and keeps its x. The refused target at z = 14
    // lies 4 m beyond the floor's edge.
    const Case cases[] = {
        {"on the mesh reads back exactly", {2.3f, 0, 3.1f}, true, {2.3f, 0, 3.1f}},
        {"above the floor reads back on it", {2.3f, 1.2f, 3.1f}, true, {2.3f, 0, 3.1f}},
        // Nearest point outside the obstacle grown by 0.3, to the cell: z = 4 - 0.3 rounded out to 3.75.
        {"inside an obstacle goes to the nearest free point", {0.1f, 0, 4.6f}, true, {0.1f, 0, 3.75f}},
        {"beyond the snap distance is refused", {0, 0, 14}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* agent = Agent({0, 0, -5});
        // A first, valid destination gives the refused case something to preserve: target, path
        // and remaining distance must all survive the failed call.
        ASSERT_TRUE(agent->SetDestination({3, 0, -5}));
        const Vector3 before = agent->destination();
        const float remainingBefore = agent->remainingDistance();
        EXPECT_EQ(agent->SetDestination(c.target), c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(agent->destination().x, c.readBack.x, 1e-3f);
            EXPECT_EQ(agent->destination().y, c.readBack.y);
            EXPECT_NEAR(agent->destination().z, c.readBack.z, 1e-3f);
            EXPECT_TRUE(OnMesh(agent->destination()));
            // The path has to end at the snapped point, not at the point asked for, or the agent
            // would walk to a place other than the one it reports.
            EXPECT_EQ(agent->path().corners.back(), agent->destination());
        } else {
            EXPECT_EQ(agent->destination(), before) << "the refused target leaves the old one";
            EXPECT_TRUE(agent->hasPath());
            EXPECT_EQ(agent->remainingDistance(), remainingBefore);
        }
        // Every case starts its agent at the same spot, so the previous one is destroyed and a
        // frame run before the next is made.
        Object::Destroy(agent->gameObject());
        Frame();
    }
}

TEST_F(NavMeshAgentTest, DisabledAgentIsOffTheMeshAndSnapsBackWhenEnabledOrWarped) {
    Floor({0, 0, 0}, {20, 20});
    Box({5, 0.5f, 0}, {2, 1, 2}); // solid from x 4..6
    auto* agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    RunSeconds(0.5);

    // Disabling drops the path as well as the place on the mesh, and both SetDestination and Warp
    // are refused until the agent is enabled again.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({-5, 0, 0}));
    EXPECT_TRUE(LogContains("not on the navigation mesh"));
    EXPECT_FALSE(agent->Warp({1, 0, 1}));

    // Teleported into the obstacle while disabled: enabling puts it on the nearest free point.
    agent->transform()->SetPosition({4.4f, 0, 0.1f});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMeshHit nearest;
    NavMesh::SamplePosition({4.4f, 0, 0.1f}, nearest, 2);
    // The agent must land on the very point SamplePosition gives for the same spot. From x = 4.4
    // the free edge at 3.75 is 0.65 m away, nearer than the sides of the box along z.
    EXPECT_EQ(PositionOf(agent), nearest.position);
    EXPECT_NEAR(PositionOf(agent).x, 3.75f, 1e-3f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3{});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));

    // Warp: snapped the same way, the path dropped; too far from the mesh it is refused.
    EXPECT_TRUE(agent->Warp({5.6f, 0, 0.2f}));
    // The box ends at x = 6; grown by 0.3 that is 6.3, which falls to the cell border at 6.25. The
    // left edge at 3.75 is much farther from 5.6.
    EXPECT_NEAR(PositionOf(agent).x, 6.25f, 1e-3f);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 warped = PositionOf(agent);
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_EQ(PositionOf(agent), warped);

    // Moved far off the mesh by its transform while enabled: off the mesh, standing still.
    agent->transform()->SetPosition({40, 0, 0});
    // No frame runs between the move and this question, so the answer must follow the transform as
    // it is now.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    RunSeconds(0.5);
    // The parentheses are needed: the preprocessor would split the macro's arguments at the commas
    // inside bare braces.
    EXPECT_EQ(PositionOf(agent), (Vector3{40, 0, 0}));
    // Back within reach, it is put on the mesh again.
    agent->transform()->SetPosition({10.5f, 0, 0});
    EXPECT_TRUE(agent->isOnNavMesh());
    // The floor ends at x = 10 and its walkable part at 9.75, so the agent is pulled in by 0.75 m.
    EXPECT_NEAR(PositionOf(agent).x, 9.75f, 1e-3f);
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndWalksOnWhenReleased) {
    Floor({0, 0, 0}, {20, 20});
    auto* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    RunSeconds(0.5);
    agent->Stop();
    EXPECT_TRUE(agent->isStopped());
    // Stop clears the velocity in the call itself, with no frame run to brake in.
    EXPECT_EQ(agent->velocity(), Vector3{});
    const Vector3 held = PositionOf(agent);
    RunSeconds(1.0);
    EXPECT_EQ(PositionOf(agent), held);
    EXPECT_TRUE(agent->hasPath());
    // No new SetDestination follows: the release alone must set the agent walking on the path it
    // kept.
    agent->SetIsStopped(false);
    WalkAll({agent}, 10);
    EXPECT_EQ(PositionOf(agent), (Vector3{5, 0, 0}));
}

TEST_F(NavMeshAgentTest, TurnsToFaceWhereItWalksUnlessToldNotTo) {
    Floor({0, 0, 0}, {20, 20});
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn ? "updateRotation" : "no updateRotation");
        auto* agent = Agent({-5, 0, 0});
        agent->updateRotation = turn;
        ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
        // The turn needs 0.75 s, and 10 m at 3.5 m/s takes over 2.8 s, so the agent has finished
        // turning but is still walking when it is looked at.
        RunSeconds(1.5); // 90 degrees at 120 degrees a second
        Vector3 forward = agent->transform()->forward();
        if (turn)
            EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
        else
            EXPECT_EQ(forward, Vector3::Forward());
        Object::Destroy(agent->gameObject());
        Frame();
    }
}

TEST_F(NavMeshAgentTest, NewObstacleAcrossThePathIsWalkedAround) {
    Floor({0, 0, 0}, {20, 20});
    auto* agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    RunSeconds(0.5);
    // The agent can have covered at most 1.75 m by now, so it is still well short of the wall,
    // which spans z from -3 to 3 across its line. The destination isn't set again; the agent has
    // to replan by itself.
    auto* wall = Box({0, 0.5f, 0}, {0.5f, 1, 6});
    bool alwaysOnMesh = true;
    WalkAll({agent}, 15, [&] { alwaysOnMesh = alwaysOnMesh && OnMesh(PositionOf(agent)); });
    EXPECT_TRUE(alwaysOnMesh);
    EXPECT_EQ(PositionOf(agent), (Vector3{6, 0, 0}));
    EXPECT_GT(agent->path().corners.size(), 2u) << "the path was made again around the wall";
    (void)wall;
}

// An agent off its path looks every frame for the corner after the one it makes for; standing still, it
// asks the same question each time, and the answer must follow the mesh.
TEST_F(NavMeshAgentTest, AnAgentStandingOffItsPathSeesPastAWallOnceTheWallIsGone) {
    Floor({0, 0, 0}, {20, 20});
    auto* wall = Box({-1, 0.5f, 0}, {12, 1, 0.5f});
    auto* agent = Agent({0, 0, -4});
    agent->speed = 0; // it stands where it is
    ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
    // The third corner is read by index further down, so the test ends here if the path has fewer.
    ASSERT_GE(agent->path().corners.size(), 3u);
    const Vector3 aroundTheWall = agent->steeringTarget();
    agent->transform()->SetPosition({0.1f, 0, -4}); // nudged off its path
    Frames(3);
    EXPECT_EQ(agent->steeringTarget(), aroundTheWall) << "what lies beyond is behind the wall";
    wall->gameObject()->SetActive(false);
    Frames(1);
    // The path itself must outlive the wall: a newly planned one would be straight, with two
    // corners, and this index would be out of range.
    EXPECT_EQ(agent->steeringTarget(), agent->path().corners[2]) << "the next corner is in sight now";
    // One frame for each corner is enough for the target to move on to the last, even if it
    // advances by only one corner a frame.
    Frames(static_cast<int>(agent->path().corners.size()));
    EXPECT_EQ(agent->steeringTarget(), agent->destination());
    EXPECT_EQ(PositionOf(agent), (Vector3{0.1f, 0, -4}));
}

TEST_F(NavMeshAgentTest, NonCarvingObstacleIsSteeredAroundAndNeverEntered) {
    Floor({0, 0, 0}, {20, 20});
    // The crate covers z from -0.3 to 0.7, so the straight walk along z = 0 would cut through it,
    // closer to its lower side.
    auto* crate = Box({0, 0.5f, 0.2f}, {1, 1, 1}, /*carve*/ false);
    auto* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->path().corners.size(), 2u) << "paths are planned through it";
    const NavFootprint box = crate->Shape().area;
    float closest = 100;
    WalkAll({agent}, 15, [&] {
        Vector3 p = PositionOf(agent);
        // Distance is measured from the agent's centre to the box on the floor plane, so it can
        // fall below the radius without the centre entering the box.
        closest = std::min(closest, box.DistanceTo({p.x, p.z}));
    });
    EXPECT_GT(closest, 0.0f) << "never inside the box";
    EXPECT_GT(closest, agent->radius * 0.5f) << "kept most of its radius away";
    EXPECT_LT(NavigationFixture::Flat(PositionOf(agent), {5, 0, 0}), 1e-3f);
}

TEST_F(NavMeshAgentTest, AvoidancePriorityReadsBackAsSet) {
    Floor({0, 0, 0}, {20, 20});
    auto* agent = Agent({0, 0, 0}, 7);
    EXPECT_EQ(agent->avoidancePriority, 7);
    agent->avoidancePriority += 100; // a leaving customer's value is kept beyond the usual 0 to 99
    // The frame lets the simulation run with the large value, which must come out of it neither
    // clamped nor reset.
    Frame();
    EXPECT_EQ(agent->avoidancePriority, 107);
}

TEST_F(NavMeshAgentTest, ContentFilesDeclareFloorsObstaclesAndAgents) {
    const ContentDocument scene = ContentDocument::Parse(R"({ "objects": [
        { "id": "floor", "name": "Cafe Floor",
          "components": [ { "type": "NavMeshSurface",
                            "fields": { "size": [12, 8], "cellSize": 0.2, "agentRadius": 0.4 } } ] },
        { "id": "counter", "name": "Counter", "position": [0, 0.5, 0],
          "components": [ { "type": "NavMeshObstacle", "fields": { "size": [4, 1, 1], "carve": true } } ] },
        { "id": "walker", "name": "Walker", "position": [0, 0, -3],
          "components": [ { "type": "NavMeshAgent",
                            "fields": { "speed": 2, "angularSpeed": 360, "acceleration": 20,
                                        "stoppingDistance": 0.5, "radius": 0.4, "avoidancePriority": 7,
                                        "autoBraking": false, "updateRotation": false } } ] }
    ] })");
    ContentLoader::LoadScene(scene.Root(), "Cafe.json", Runtime::Get().CreateScene("Cafe", -1));
    auto* agent = Runtime::Get().FindFirstObjectByType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 2.0f);
    EXPECT_EQ(agent->angularSpeed, 360.0f);
    EXPECT_EQ(agent->acceleration, 20.0f);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_EQ(agent->radius, 0.4f);
    EXPECT_EQ(agent->avoidancePriority, 7);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FLOAT_EQ(NavMesh::Grid().CellSize(), 0.2f);
    NavMeshHit hit;
    // The counter reaches z = 0.5, and 0.9 once grown, so 0.7 is blocked; a reach of 1 mm keeps
    // the query from finding free floor nearby.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0.7f}, hit, 1e-3f)) << "the counter, grown by 0.4";
    ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
    // The counter spans x from -2 to 2 across the straight line, so a path of only two corners
    // would mean it had not been cut out of the mesh.
    EXPECT_GT(agent->path().corners.size(), 2u);
}

} // namespace

namespace {
TEST_F(NavMeshAgentTest, WithoutAPathTheDestinationIsWhereTheAgentStands) {
    Floor({0, 0, 0}, {20, 20});
    Engine::NavMeshAgent* agent = Agent({-5, 0, 0});
    Frame();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
    agent->ResetPath();
    // No frame has run since the destination was set, so the agent still stands at its start and
    // the old target must not show through.
    EXPECT_EQ(agent->destination(), PositionOf(agent)) << "reset";
    // A path is set again so that Warp has one to drop; after the reset there would be nothing to
    // tell the two apart.
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    ASSERT_TRUE(agent->Warp({0, 0, 3}));
    EXPECT_EQ(agent->destination(), PositionOf(agent)) << "warped";
}
} // namespace
