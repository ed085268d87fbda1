/*
 * Gives character tests two work places that live on real scene objects but otherwise do nothing.
 * A worker can find where to stand through the object and transform of the component, while
 * callback getters return empty callbacks and setters discard what they are given, so no work
 * event is ever raised from here. The one value a test can steer is the ordered game, which is
 * written straight into the public field.
 */
#pragma once
// Work places reduced to what a worker sees of them.
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/core/Component.h"

namespace CharacterTests {

class FakeCleanable : public Engine::Component, public ICleanable {
public:
    int ID() const override { return 0; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    Ostrel::Callback<> OnCleaningStarted() const override { return {}; }
    void SetOnCleaningStarted(Ostrel::Callback<>) override {}
    Ostrel::Callback<float> OnCleanlinessChanged() const override { return {}; }
    void SetOnCleanlinessChanged(Ostrel::Callback<float>) override {}
    Ostrel::Callback<ICleanable*> OnCleanlinessDepleted() const override { return {}; }
    void SetOnCleanlinessDepleted(Ostrel::Callback<ICleanable*>) override {}
    Ostrel::Callback<ICleanable*, bool> OnCleaningCompleted() const override { return {}; }
    void SetOnCleaningCompleted(Ostrel::Callback<ICleanable*, bool>) override {}
    float Cleanliness() const override { return 0; }
    ICleaner* Cleaner() const override { return nullptr; }
    // The cleaner is dropped, so Cleaner() still answers null after this call and a test cannot
    // read the assignment back from here.
    void SetCleaner(ICleaner*) override {}
};

class FakeGameStation : public Engine::Component, public IUseGame {
public:
    // Returned unchanged by OrderedGame(); set it before the worker asks.
    int orderedGame = 0;

    int ID() const override { return 0; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    Ostrel::Callback<IUseGame*, int> OnGameOrdered() const override { return {}; }
    void SetOnGameOrdered(Ostrel::Callback<IUseGame*, int>) override {}
    Ostrel::Callback<IUseGame*> OnGameDelivered() const override { return {}; }
    void SetOnGameDelivered(Ostrel::Callback<IUseGame*>) override {}
    ICdDeliverer* CdDeliverer() const override { return nullptr; }
    void SetCdDeliverer(ICdDeliverer*) override {}
    int OrderedGame() const override { return orderedGame; }
    // Independent of orderedGame: an order counts as placed even while that field is still 0.
    bool IsGameOrdered() const override { return true; }
};

} // namespace CharacterTests
