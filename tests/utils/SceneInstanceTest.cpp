/*
 * Checks the slot that holds the one instance of a component type, and what each duplicate rule
 * does to a second claimant. The test component claims the slot in Awake and releases it in
 * OnDestroy. Removal takes effect when a frame runs, so the tests step a frame and then look at
 * the survivors through Refs.
 */
#include "support/EngineFixture.h"

#include "Utils/SceneInstance.h"

#include "engine/core/GameObject.h"

using namespace Engine;
using Ostrel::DuplicateRule;
using Ostrel::SceneInstance;

namespace {

// Each rule yields a class of its own with its own static slot, so the three cases do not share an
// instance.
template <DuplicateRule Rule> class Manager : public Component {
public:
    static Manager* Instance() { return instance_.Get(); }
    void Awake() override { claimed = instance_.Claim(this); }
    // A destroyed duplicate calls this too, and the slot must then stay with the first manager, so
    // a release by anyone but the holder changes nothing.
    void OnDestroy() override { instance_.Release(this); }
    // The answer from Claim: true for the manager that took the slot, false for a duplicate.
    bool claimed = false;

private:
    static inline SceneInstance<Manager, Rule> instance_;
};

struct Survivors {
    bool secondClaimed;
    bool secondComponent;
    bool secondObject;
};

class SceneInstanceTest : public TestSupport::EngineFixture {
protected:
    // Adds a first and a second manager on objects of their own and runs the frame that removes things.
    template <DuplicateRule Rule> Survivors AddTwo() {
        using M = Manager<Rule>;
        M* first = GameObject::Create("First")->AddComponent<M>();
        GameObject* secondObject = GameObject::Create("Second");
        M* second = secondObject->AddComponent<M>();
        const bool secondClaimed = second->claimed; // read while the second still exists
        Ref<GameObject> objectRef(secondObject);
        Ref<M> componentRef(second);
        Frame();
        EXPECT_TRUE(first->claimed);
        EXPECT_EQ(M::Instance(), first);
        return {secondClaimed, static_cast<bool>(componentRef), static_cast<bool>(objectRef)};
    }

    // The second claim is refused under each of the rules; only the fate of its component and
    // object differs.
    template <DuplicateRule Rule> void ExpectSurvivors(bool component, bool object) {
        Survivors s = AddTwo<Rule>();
        EXPECT_FALSE(s.secondClaimed);
        EXPECT_EQ(s.secondComponent, component);
        EXPECT_EQ(s.secondObject, object);
    }
};

TEST_F(SceneInstanceTest, TheFirstKeepsTheSlotAndTheRuleSaysWhatBecomesOfTheSecond) {
    {
        SCOPED_TRACE("keep first");
        ExpectSurvivors<DuplicateRule::KeepFirst>(true, true);
    }
    {
        SCOPED_TRACE("destroy component");
        ExpectSurvivors<DuplicateRule::DestroyComponent>(false, true);
    }
    {
        SCOPED_TRACE("destroy game object");
        ExpectSurvivors<DuplicateRule::DestroyGameObject>(false, false);
    }
}

TEST_F(SceneInstanceTest, TheSlotEmptiesWithItsHolderAndALaterManagerTakesIt) {
    using M = Manager<DuplicateRule::KeepFirst>;
    GameObject* firstObject = GameObject::Create("First");
    firstObject->AddComponent<M>();
    M* second = GameObject::Create("Second")->AddComponent<M>();
    EXPECT_FALSE(second->claimed);
    // The holder's OnDestroy empties the slot. The second manager made its only claim in Awake, so
    // it does not move up.
    Object::Destroy(firstObject);
    Frame();
    EXPECT_EQ(M::Instance(), nullptr) << "a duplicate left alone does not inherit the slot";
    M* third = GameObject::Create("Third")->AddComponent<M>();
    EXPECT_TRUE(third->claimed);
    EXPECT_EQ(M::Instance(), third);
}

} // namespace
