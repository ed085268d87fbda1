// The end-of-frame destroy pass takes the destroyed objects out of the object list and leaves every other
// object where it was, in its order: also when only components went, and when an OnDestroy destroys another
// object at once and makes a new one (which may take the memory of one destroyed earlier in the pass).
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class Swapper : public Component {
public:
    Ref<GameObject> victim;
    Ref<GameObject> made;
    void OnDestroy() override {
        if (GameObject* v = victim.Get()) Runtime::Get().DestroyImmediate(v);
        made = GameObject::Create("Made in OnDestroy");
    }
};
class Marker : public Component {};
class Tagged {
public:
    virtual ~Tagged() = default;
};
class TaggedMarker : public Component, public Tagged {};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& go : Runtime::Get().Objects())
        names.push_back(go->name);
    return names;
}

using DestroyPassTest = TestSupport::EngineFixture;

TEST_F(DestroyPassTest, OnlyTheDestroyedObjectsLeaveTheList) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("B child");
    child->transform()->SetParent(b->transform());
    GameObject::Create("C");
    Marker* marker = a->AddComponent<Marker>();
    Frame();

    Object::Destroy(marker); // a component alone: every object stays
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "B child", "C"}));
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);

    Object::Destroy(b); // with its child
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

// Look-ups are remembered: a destroyed component must never be the answer once it is gone, by its class or
// by an interface, and the next live one of that kind takes its place.
TEST_F(DestroyPassTest, ALookUpNeverAnswersADestroyedComponent) {
    GameObject* a = GameObject::Create("A");
    TaggedMarker* first = a->AddComponent<TaggedMarker>();
    TaggedMarker* second = a->AddComponent<TaggedMarker>();
    Frame();
    ASSERT_EQ(a->GetComponent<TaggedMarker>(), first);
    ASSERT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(first));

    Object::Destroy(first);
    EXPECT_EQ(a->GetComponent<TaggedMarker>(), first) << "still there until the end of the frame";
    Frame();
    EXPECT_EQ(a->GetComponent<TaggedMarker>(), second);
    EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(second));
    Object::Destroy(second);
    Frame();
    EXPECT_EQ(a->GetComponent<TaggedMarker>(), nullptr);
    EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    Marker* marker = a->AddComponent<Marker>();
    EXPECT_EQ(a->GetComponent<Marker>(), marker) << "a component added after a miss is found";
}

TEST_F(DestroyPassTest, AnObjectMadeWhileTheDestroyedOnesGoStaysListed) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* victim = GameObject::Create("Victim");
    GameObject* first = GameObject::Create("First"); // freed after the victim: its memory is the next taken
    GameObject* host = GameObject::Create("Host");
    Swapper* swapper = host->AddComponent<Swapper>();
    swapper->victim = victim;
    Frame();
    // The first one is destroyed, then the host's OnDestroy destroys the victim at once, which also frees
    // the first; the object made then may take the first one's memory.
    Object::Destroy(first);
    Object::Destroy(host);
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Keeper", "Made in OnDestroy"}));
    EXPECT_TRUE(keeper->activeInHierarchy());
}

} // namespace
