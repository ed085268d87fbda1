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

} // namespace
