// Triggers see objects whatever moves them: a navigation agent walking or a tween carrying them.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tweens/Tweens.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Callbacks are logged in order with the other object's name, so comparing the whole list also
// catches repeated, missing or swapped events.
class TriggerLog : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject()->name); }
};

class MovedIntoTriggerTest : public TestSupport::EngineFixture {
protected:
    // The log sits on the same object as the trigger box, whose size of 2 reaches 1 unit to each
    // side.
    TriggerLog* MakeZone(Vector3 at) {
        auto* zone = GameObject::Create("Zone");
        zone->transform()->SetPosition(at);
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        return zone->AddComponent<TriggerLog>();
    }
    // The walker gets a collider but no rigid body here; the tests move it by agent or tween.
    GameObject* MakeWalker(Vector3 at) {
        auto* walker = GameObject::Create("Walker");
        walker->transform()->SetPosition(at);
        walker->AddComponent<SphereCollider>();
        return walker;
    }
};

TEST_F(MovedIntoTriggerTest, AnAgentWalkingThroughATriggerEntersAndLeavesIt) {
    auto* floor = GameObject::Create("Floor");
    // The 30 by 30 surface has room for both ends of the walk, x = -8 and x = 8.
    floor->AddComponent<NavMeshSurface>()->size = {30, 30};
    TriggerLog* zone = MakeZone({0, 0, 0});
    GameObject* walker = MakeWalker({-8, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    // A frame runs before the destination is requested, and the assertion stops the test if the
    // agent refuses it.
    Frame();
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunSeconds(8.0);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
}

TEST_F(MovedIntoTriggerTest, ATweenCarryingAnObjectIntoATriggerEntersIt) {
    TriggerLog* zone = MakeZone({5, 0, 0});
    GameObject* walker = MakeWalker({0, 0, 0});
    Tweens::Move(walker->transform(), {5, 0, 0}, 1.0f);
    // The extra 0.2 seconds let the one-second tween finish. It ends at the zone's centre, so no
    // exit may be logged.
    RunSeconds(1.2);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Walker"}));
}

} // namespace
