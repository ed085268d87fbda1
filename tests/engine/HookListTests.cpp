// The frame loop calls a per-frame hook only on components whose class overrides it, found from the class
// itself: nothing is registered, an override inherited from a base class counts, and the calls keep the
// order in which the components were enabled.
#include "support/EngineFixture.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {
std::vector<std::string> g_calls;

class Nothing : public Component {};
class Updates : public Component {
public:
    void Update() override { g_calls.push_back(name + ":Update"); }
};
class UpdatesByBase : public Updates {}; // no override of its own
class LateOnly : public Component {
public:
    void LateUpdate() override { g_calls.push_back(name + ":LateUpdate"); }
};
class FixedAndStay : public Component {
public:
    void FixedUpdate() override { g_calls.push_back(name + ":FixedUpdate"); }
    void OnTriggerStay(Collider&) override {}
};
class Collides : public Component {
public:
    void OnCollisionExit(const Collision&) override {}
};

// Leaves the per-frame calls after `restAfter` updates, until woken; a sleeper also puts a neighbour to
// sleep.
class Sleeper : public Component {
public:
    int restAfter = 1;
    Sleeper* neighbour = nullptr;
    void Update() override {
        g_calls.push_back(name + ":Update");
        if (neighbour) neighbour->Rest();
        if (--restAfter <= 0) Rest();
    }
    void Rest() { SetReceivesUpdates(false); }
    void Wake() { SetReceivesUpdates(true); }
};

class HookListTest : public TestSupport::EngineFixture {
protected:
    template <class T> T* Make(const std::string& name) {
        T* c = GameObject::Create(name)->AddComponent<T>();
        c->name = name;
        return c;
    }
};

TEST_F(HookListTest, TheHooksOfAClassAreReadFromItsOverrides) {
    struct Case {
        Component* component;
        std::uint32_t hooks;
    };
    const Case cases[] = {
        {Make<Nothing>("nothing"), 0},
        {Make<Updates>("updates"), kHookUpdate},
        {Make<UpdatesByBase>("by base"), kHookUpdate},
        {Make<LateOnly>("late"), kHookLateUpdate},
        {Make<FixedAndStay>("fixed"), kHookFixedUpdate | kHookTriggerStay},
        {Make<Collides>("collides"), kHookCollisionExit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.component->overriddenHooks(), c.hooks) << c.component->name;
        EXPECT_EQ(c.component->gameObject()->overriddenHooks(), c.hooks) << c.component->name;
    }
}

TEST_F(HookListTest, AnObjectsHooksFollowItsComponentsAsTheyComeAndGo) {
    GameObject* go = GameObject::Create("Holder");
    go->AddComponent<LateOnly>();
    auto* stay = go->AddComponent<FixedAndStay>();
    EXPECT_EQ(go->overriddenHooks(), kHookLateUpdate | kHookFixedUpdate | kHookTriggerStay);
    Object::Destroy(stay);
    Frame();
    EXPECT_EQ(go->overriddenHooks(), kHookLateUpdate);
}

TEST_F(HookListTest, EachHookReachesExactlyItsOverridersInEnablingOrder) {
    Make<Updates>("a");
    Make<LateOnly>("b");
    Make<Nothing>("c");
    Make<UpdatesByBase>("d");
    Make<FixedAndStay>("e");
    Frame(Time::kFixedDeltaTime); // Start, and one fixed step
    g_calls.clear();
    Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e:FixedUpdate", "a:Update", "d:Update", "b:LateUpdate"}));
}

TEST_F(HookListTest, AComponentLeavesAndRejoinsItsListsWithItsEnabledFlag) {
    auto* a = Make<Updates>("a");
    Make<Updates>("b");
    Frame();
    a->SetEnabled(false);
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update"}));
    a->SetEnabled(true);
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update", "a:Update"})); // enabled again: now last
}

TEST_F(HookListTest, AComponentMayLeaveTheCallsForAWhileAndRejoinsLast) {
    auto* a = Make<Sleeper>("a");
    auto* b = Make<Sleeper>("b");
    b->restAfter = 100;
    Frame();
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update"})) << "a rests after its first update";

    a->Wake();
    a->Wake(); // a second wake does not list it twice
    a->restAfter = 2;
    g_calls.clear();
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update", "a:Update", "b:Update", "a:Update"}));

    // Resting while disabled, then enabled again: it stays off the calls until woken.
    a->SetEnabled(false);
    a->SetEnabled(true);
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update"}));
    a->Wake();
    a->restAfter = 100;
    // Put to sleep by a component updated before it within the same pass: it is skipped at once.
    b->neighbour = a;
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Update"}));
}

} // namespace
