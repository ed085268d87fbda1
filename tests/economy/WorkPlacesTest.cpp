// Work-place contracts: callback properties (read, add, write back), the rule that "done" callbacks report
// the player's work only, and the loose items' drift to the player.
#include "economy/EconomyFixture.h"

#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/content/ContentLoader.h"

namespace EconomyTests {
namespace {

using Ostrel::Callback;

// A place that keeps its callback properties as the contract asks and finishes a cleaning the way every
// place does: the role's operation for any worker, the "done" callback for the player only.
class Place : public Engine::Component, public ICleanable {
public:
    // The callbacks are public so that a test can raise them directly, as the place itself would
    // during its work.
    Callback<> started;
    Callback<float> changed;
    Callback<ICleanable*> depleted;
    Callback<ICleanable*, bool> completed;
    ICleaner* cleaner = nullptr;

    int ID() const override { return 0; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    // The callback is returned by value. Adding a handler to the result builds a new callback, and
    // nothing is attached until the setter stores it. The other properties work the same way.
    Callback<> OnCleaningStarted() const override { return started; }
    void SetOnCleaningStarted(Callback<> c) override { started = c; }
    Callback<float> OnCleanlinessChanged() const override { return changed; }
    void SetOnCleanlinessChanged(Callback<float> c) override { changed = c; }
    Callback<ICleanable*> OnCleanlinessDepleted() const override { return depleted; }
    void SetOnCleanlinessDepleted(Callback<ICleanable*> c) override { depleted = c; }
    Callback<ICleanable*, bool> OnCleaningCompleted() const override { return completed; }
    void SetOnCleaningCompleted(Callback<ICleanable*, bool> c) override { completed = c; }
    float Cleanliness() const override { return 1; }
    ICleaner* Cleaner() const override { return cleaner; }
    void SetCleaner(ICleaner* c) override { cleaner = c; }

    // The worker's own operation comes first and runs for whoever did the work. The callback after
    // it depends on who the worker is.
    void FinishCleaning(ICleaner* worker) {
        worker->HandleCleaningCompleted(this);
        // The worker is passed along so that it can be compared with the registered player. For
        // anyone else the callback is skipped; the last two arguments are what its handlers
        // receive.
        Ostrel::InvokeForPlayer(worker, completed, this, true);
    }
};

// Serves as both employee and player. The two differ only in registration, so a test cannot pass
// because of a difference in type.
class Worker : public Engine::Component, public ICleaner {
public:
    // Counts the role's operation, which runs even when the done callback stays silent.
    int completions = 0;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    float CleaningSpeed() const override { return 1; }
    ICleanable* CleanableTarget() const override { return nullptr; }
    bool IsAvailableToClean(ICleanable*) override { return true; }
    void HandleCleaningCompleted(ICleanable*) override { ++completions; }
    void HandleCleaningStarted(ICleanable*) override {}
};

class WorkPlacesTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        place = CreateObject("PC Setup")->AddComponent<Place>();
    }
    Place* place = nullptr;
};

TEST_F(WorkPlacesTest, SubscribersAddAndRemoveTheirHandlersThroughTheProperty) {
    std::vector<std::string> calls;
    // The handlers are kept in variables because removal has to name the same handler that was
    // added. A new one made from an equal lambda would not serve.
    Callback<ICleanable*>::Handler first([&](ICleanable*) { calls.push_back("first"); });
    Callback<ICleanable*>::Handler second([&](ICleanable*) { calls.push_back("second"); });
    place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() + first);
    place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() + second);
    place->depleted(place);
    place->depleted(place);
    // Handlers run in the order they were added, and raising the callback does not use them up:
    // two raises give the pair twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "second"}));

    calls.clear();
    place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() - first);
    place->depleted(place);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() - second);
    // Removing the last handler leaves the callback unset, so a place can test whether anyone
    // listens.
    EXPECT_FALSE(place->OnCleanlinessDepleted().IsSet());
}

TEST_F(WorkPlacesTest, AHandlerOfADestroyedOwnerIsNotCalled) {
    Engine::GameObject* cleaner = CreateObject("Cleaner");
    int calls = 0;
    // The first argument ties the handler to the cleaner object. Its lifetime then decides whether
    // the handler still runs, without an explicit removal.
    place->SetOnCleanlinessChanged(place->OnCleanlinessChanged() +
                                   Callback<float>::Handler(cleaner, [&](float) { ++calls; }));
    place->changed(0.5f);
    Engine::Object::Destroy(cleaner);
    // The owner's destruction is carried out during the frame, so the second raise comes when it
    // is really gone.
    Frame();
    place->changed(0.4f);
    EXPECT_EQ(calls, 1);
    // A handler whose owner is gone no longer counts, although nobody wrote the property back.
    EXPECT_FALSE(place->OnCleanlinessChanged().IsSet());
}

TEST_F(WorkPlacesTest, AHandlerThatRewritesThePropertyWhileItRunsLeavesThatCallUnchanged) {
    std::vector<std::string> calls;
    Callback<>::Handler later([&] { calls.push_back("later"); });
    // Declared before it is assigned, because the lambda refers to this variable to remove itself.
    // It must outlive the calls.
    Callback<>::Handler once;
    once = Callback<>::Handler([&] {
        calls.push_back("once");
        // During the first raise the property changes from "once" to "later", but that raise keeps
        // the handlers it began with. The second raise runs "later". If the running call saw the
        // change, "later" would appear twice.
        place->SetOnCleaningStarted(place->OnCleaningStarted() - once + later);
    });
    place->SetOnCleaningStarted(place->OnCleaningStarted() + once);
    place->started();
    place->started();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "later"}));
}

TEST_F(WorkPlacesTest, DoneCallbacksReportThePlayersWorkOnly) {
    auto* employee = CreateObject("Cleaner Employee")->AddComponent<Worker>();
    auto* player = CreateObject("Player")->AddComponent<Worker>();
    // The handler adds its bool to this number, so a report of a full cleaning counts as one.
    int done = 0;
    place->SetOnCleaningCompleted(
        place->OnCleaningCompleted() +
        Callback<ICleanable*, bool>::Handler([&](ICleanable*, bool full) { done += full; }));
    place->FinishCleaning(player);
    EXPECT_EQ(done, 0) << "no player has joined yet";
    // From here on this worker is the player. The same call to FinishCleaning had no effect on the
    // counter before.
    Ostrel::PlayerCharacter::Register(player);
    place->FinishCleaning(employee);
    EXPECT_EQ(done, 0);
    place->FinishCleaning(player);
    place->FinishCleaning(player);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(employee->completions, 1);
    // The player's three completions include the one before registration, while the done count
    // stays at two. The role's operation does not depend on who is registered.
    EXPECT_EQ(player->completions, 3);
}

TEST_F(WorkPlacesTest, LooseItemsDriftToANearPlayerButBillsAndCarriedItemsDoNot) {
    Engine::GameObject* player = CreateObject("Player");
    Ostrel::PlayerCharacter::Register(player->transform());
    // The coffee rows lie on both sides of the default collect radius of 1. The bill and the
    // carried box are well inside it, so their type and their collected flag must be what holds
    // them back.
    struct Case {
        const char* what;
        Ostrel::CollectableObjectType type;
        float distance;
        bool collected;
        bool drifts;
    } cases[] = {
        {"coffee at 0.9", Ostrel::CollectableObjectType::Coffee, 0.9f, false, true},
        {"coffee at 1.1", Ostrel::CollectableObjectType::Coffee, 1.1f, false, false},
        {"disc at 0.5", Ostrel::CollectableObjectType::Game_CD, 0.5f, false, true},
        {"bill at 0.5", Ostrel::CollectableObjectType::Money, 0.5f, false, false},
        {"carried box at 0.5", Ostrel::CollectableObjectType::VendingMachineBox, 0.5f, true, false},
    };
    std::vector<Ostrel::CollectableObject*> items;
    for (auto& c : cases) {
        auto* item = CreateObject(c.what, {c.distance, 0, 0})->AddComponent<Ostrel::CollectableObject>();
        item->ObjectType = c.type;
        item->IsCollected = c.collected;
        items.push_back(item);
    }
    Frame();
    for (size_t i = 0; i < items.size(); ++i) {
        const float x = items[i]->transform()->position().x;
        // The player is at the origin, and one frame of 1/60 s at a rate of 5 covers 5/60 of the
        // distance. Coffee at 0.9 moves to 0.825 and the disc at 0.5 to about 0.458.
        const float expected = cases[i].drifts ? cases[i].distance * (1 - 5.0f / 60.0f) : cases[i].distance;
        EXPECT_NEAR(x, expected, 1e-4f) << cases[i].what;
    }
}

TEST_F(WorkPlacesTest, AnItemReadsItsTypeByNameFromContent) {
    auto scene = Engine::ContentDocument::Parse(R"({ "objects": [ { "name": "Disc", "components": [
        { "type": "CollectableObject", "fields": { "ObjectType": "Game_CD", "Value": 2, "ObjectSize": [0.5, 0.5, 0.5] } }
    ] } ] })");
    auto created = Engine::ContentLoader::LoadScene(scene.Root(), "test", CafeScene());
    // Access through at throws when loading created no object, so the test fails there instead of
    // reading past the end.
    auto* disc = created.at(0)->GetComponent<Ostrel::CollectableObject>();
    EXPECT_EQ(disc->ObjectType, Ostrel::CollectableObjectType::Game_CD);
    EXPECT_EQ(disc->Value, 2);
    EXPECT_EQ(disc->ObjectSize, (Engine::Vector3{0.5f, 0.5f, 0.5f}));
    // The radius is not among the fields in the JSON, so it keeps the component's default.
    EXPECT_FLOAT_EQ(disc->PlayerCollectRadius, 1.0f);
}

} // namespace
} // namespace EconomyTests
