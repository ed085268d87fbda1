/*
 * Drives the runtime by hand and compares the hooks it calls with an exact expected sequence, from
 * creation through showing, hiding and destruction to quitting. Recorder adds "id:hook" to a list
 * reached through a global pointer, which the fixture aims at its own vector for the length of a
 * test, so calls from several objects appear in one order. Tests usually clear the list after
 * their set-up so that only the step under test is compared. Others check references to destroyed
 * objects, event handlers, transforms and hooks that throw.
 */
#include "support/EngineFixture.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    // A test can set this only after AddComponent returns, so on an active object Awake and
    // OnEnable are logged under "r". Tests that need other names there add the component while the
    // object is hidden.
    std::string id = "r";
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }
    void Record(const std::string& what) {
        if (g_calls) g_calls->push_back(id + ":" + what);
    }
};

class LifeCycleTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The base fixture is torn down while the pointer is still set, so hooks it may run write
        // to a vector that still exists. Clearing the pointer afterwards keeps later hooks away
        // from the vector once the fixture is gone.
        EngineFixture::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(LifeCycleTest, OneFrameRunsTheHooksInTheEngineOrder) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // Both hooks run inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    calls.clear();
    Frame(0.02); // exactly one fixed step is due
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}))
        << "FixedUpdate waits for Start";
    calls.clear();
    Frame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

class ShowsOnEnable : public Recorder {
public:
    Ref<GameObject> other;
    void OnEnable() override {
        // Recorded before the other object is shown, so that "o1:OnEnable" stands ahead of the
        // inner entries in the list.
        Recorder::OnEnable();
        if (GameObject* o = other.Get()) o->SetActive(true);
    }
};

// A hook run while a subtree is shown shows another subtree: both come up whole, the outer one going on with
// its next objects once the inner one is done; hiding them later reaches every object again.
TEST_F(LifeCycleTest, ASubtreeShownFromAHookOfAnotherComesUpWhole) {
    auto* outer = GameObject::Create("Outer");
    auto* inner = GameObject::Create("Inner");
    // Hidden before any component is added, so no hook runs until the ids and the reference are
    // set.
    outer->SetActive(false);
    inner->SetActive(false);
    auto* first = GameObject::Create("First", outer->transform())->AddComponent<ShowsOnEnable>();
    first->id = "o1";
    first->other = inner;
    GameObject::Create("Second", outer->transform())->AddComponent<Recorder>()->id = "o2";
    inner->AddComponent<Recorder>()->id = "i0";
    GameObject::Create("InnerChild", inner->transform())->AddComponent<Recorder>()->id = "i1";
    Frame();
    calls.clear();
    outer->SetActive(true);
    // The inner subtree comes up completely inside o1's OnEnable, and only then does the outer
    // walk reach o2. Within each object Awake is followed directly by OnEnable, before the next
    // object begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"o1:Awake", "o1:OnEnable", "i0:Awake", "i0:OnEnable",
                                               "i1:Awake", "i1:OnEnable", "o2:Awake", "o2:OnEnable"}));
    calls.clear();
    outer->SetActive(false);
    // Inner is a root of its own, not a child of Outer, so hiding Outer leaves it shown and it
    // needs its own call.
    inner->SetActive(false);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"o1:OnDisable", "o2:OnDisable", "i0:OnDisable", "i1:OnDisable"}));
}

TEST_F(LifeCycleTest, InactiveObjectIsAwakenedWhenFirstShown) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    // A frame passes while the object is hidden, to show that neither adding the component nor
    // running a frame wakes it.
    Frame();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}))
        << "Awake runs once";
}

TEST_F(LifeCycleTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before its first frame, so Start is still owed. The entries from adding and
    // disabling it are cleared just below.
    r->SetEnabled(false);
    calls.clear();
    Frame();
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    Frame();
    // OnEnable comes from SetEnabled itself, the rest from the frame after it; Awake is absent
    // because it ran when the component was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifeCycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    parent->AddComponent<Recorder>()->id = "p";
    child->AddComponent<Recorder>()->id = "c";
    // Gets Start out of the way, so the list compared later holds only updates and destruction.
    Frame(0.02);
    Ref<GameObject> parentRef(parent), childRef(child);
    calls.clear();
    Object::Destroy(parent);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    Frame(0.001); // no fixed step is due
    // A destroyed object still gets its updates in the frame that ends it. Then the hooks go in
    // two passes, OnDisable for parent and child and after that OnDestroy for both, so in
    // OnDestroy the whole subtree is already disabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate",
                                               "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(Runtime::Get().ObjectCount(), 0u);
}

TEST_F(LifeCycleTest, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the 0.2 s run next brings the total to about 0.6 s, past
    // it.
    RunSeconds(0.4);
    EXPECT_TRUE(ref);
    RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

// Several delayed destroys, the later one asked first, one of them destroyed at once meanwhile: each goes
// at its own time, none earlier.
TEST_F(LifeCycleTest, EachDelayedDestroyComesAtItsOwnTime) {
    auto* late = GameObject::Create("Late");
    auto* early = GameObject::Create("Early");
    auto* gone = GameObject::Create("Gone");
    auto* again = GameObject::Create("Again");
    Ref<GameObject> lateRef(late), earlyRef(early), goneRef(gone), againRef(again);
    Object::Destroy(late, 1.0f);
    Object::Destroy(gone, 0.2f);
    Object::Destroy(early, 0.5f);
    // Overtakes the request for 0.2 s made above. That request is still waiting when the object
    // goes, and must do no harm when its time comes.
    Object::Destroy(gone);
    Frame();
    EXPECT_FALSE(goneRef);
    RunSeconds(0.4);
    EXPECT_TRUE(earlyRef);
    Object::Destroy(again, 0.3f); // due at about 0.7 s, between the other two
    // The clock now reads about 0.6 s: past Early's 0.5 s, short of Again's 0.7 s and Late's 1.0
    // s. The next two runs bring it to about 0.8 s and 1.1 s, each passing one more of them.
    RunSeconds(0.2);
    EXPECT_FALSE(earlyRef);
    EXPECT_TRUE(againRef);
    EXPECT_TRUE(lateRef);
    RunSeconds(0.2);
    EXPECT_FALSE(againRef);
    EXPECT_TRUE(lateRef);
    RunSeconds(0.3);
    EXPECT_FALSE(lateRef);
}

TEST_F(LifeCycleTest, QuitSendsOnApplicationQuitThenDestroysEverything) {
    GameObject::Create("A")->AddComponent<Recorder>();
    Frame();
    calls.clear();
    Runtime::Get().Quit();
    // The hooks run inside Quit, with no further frame needed.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnApplicationQuit", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifeCycleTest, RefReadsNullAfterDestructionAndThrowsOnUse) {
    auto* go = GameObject::Create("A");
    Ref<Recorder> ref(go->AddComponent<Recorder>());
    Ref<Component> base = ref;
    EXPECT_TRUE(base == ref);
    Object::Destroy(go);
    Frame();
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(base.IsNull());
    // Using a dead reference throws instead of following a pointer to a destroyed component.
    EXPECT_THROW(ref->Record("x"), NullReferenceError);
}

TEST_F(LifeCycleTest, DestroyedSubscriberIsNeverCalled) {
    Event<int> event;
    std::vector<std::string> heard;
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    // Passing the component ties the handler to it, so destroying A is enough to end the calls,
    // with no Unsubscribe.
    event.Subscribe(a, [&](int v) { heard.push_back("a" + std::to_string(v)); });
    event.Subscribe(b, [&](int v) { heard.push_back("b" + std::to_string(v)); });
    // This handler has no owner, so it is ended through the id that Subscribe returns.
    auto plain = event.Subscribe([&](int v) { heard.push_back("p" + std::to_string(v)); });
    event.Raise(1);
    Object::Destroy(a->gameObject());
    Frame();
    event.Raise(2);
    event.Unsubscribe(plain);
    event.Raise(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "p1", "b2", "p2", "b3"}));
}

TEST_F(LifeCycleTest, HandlerSubscribedDuringRaiseWaitsForTheNextRaise) {
    Event<> event;
    int late = 0;
    // Every raise adds one more inner handler. The second raise calls the one added by the first
    // but not the one it adds itself, so late is 1 and not 2.
    event.Subscribe([&] { event.Subscribe([&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

// A handler that grows the list a lot while it runs still runs to its end with its own state, the handlers
// after it in this raise are called in order (one unsubscribed meanwhile is not), and the new ones wait.
TEST_F(LifeCycleTest, HandlersKeepTheirPlaceWhileTheListGrowsDuringARaise) {
    Event<int> event;
    std::vector<std::string> heard;
    // Declared ahead and captured by reference, because the handler that uses it is subscribed
    // before the third one exists.
    SubscriptionId last = 0;
    const std::string name = "grower";
    // The name is captured by value, so the string lives inside the handler itself; if growing the
    // list moved or freed the running handler, reading it at the end would go wrong.
    event.Subscribe([&, name](int v) {
        for (int k = 0; k < 40; ++k)
            event.Subscribe(
                [&, k](int w) { heard.push_back("n" + std::to_string(k) + ":" + std::to_string(w)); });
        // Takes out the third handler before its turn in this same raise. In the second raise the
        // id is already gone, and the call must change nothing.
        event.Unsubscribe(last);
        heard.push_back(name + std::to_string(v)); // its own captures, read after the list grew
    });
    event.Subscribe([&](int v) { heard.push_back("second" + std::to_string(v)); });
    last = event.Subscribe([&](int v) { heard.push_back("third" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"grower1", "second1"}));
    heard.clear();
    event.Raise(2);
    // Two from grower and second, and 40 from the handlers added in the first raise. The 40 added
    // during this raise are not called yet.
    ASSERT_EQ(heard.size(), 2u + 40u);
    EXPECT_EQ(heard[0], "grower2");
    EXPECT_EQ(heard[1], "second2");
    EXPECT_EQ(heard[2], "n0:2");
    EXPECT_EQ(heard.back(), "n39:2");
}

TEST_F(LifeCycleTest, TransformHierarchyComposesPositions) {
    auto* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* child = GameObject::Create("C", parent->transform());
    child->transform()->localPosition = {0, 0, 1};
    Vector3 p = child->transform()->position();
    // The parent's quarter turn about y carries the child's local (0, 0, 1) to (1, 0, 0), and the
    // parent's position adds 10, giving x = 11 and z = 0.
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // With true the world position is kept, so the local one has to change: without a parent, the
    // old (0, 0, 1) would put x at 0.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-4);
}

} // namespace

namespace {
class Faulty : public Component {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the hook was entered even though it
        // never finishes.
        ++updates;
        throw std::runtime_error("broken");
    }
};

TEST_F(LifeCycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    auto* faulty = GameObject::Create("F")->AddComponent<Faulty>();
    GameObject::Create("A")->AddComponent<Recorder>();
    Frame();
    Frame();
    // Two updates in two frames: a component that throws is not taken off the update calls. The
    // Recorder made after it also gets both of its updates.
    EXPECT_EQ(faulty->updates, 2);
    EXPECT_TRUE(LogContains("Update failed: broken"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:Update"), 2);
}
} // namespace
