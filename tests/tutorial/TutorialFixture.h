/*
 * Sets up the smallest scene in which the tutorial manager can work: a store, the manager and
 * phases that a test adds as needed. Phases report fixed names and save keys, so tests can check
 * log lines and stored flags by literal text. A test makes a phase, registers it with the manager,
 * starts it there and ends it with Finish.
 */
#pragma once
// A key-value store, a tutorial manager and two small test phases in a scene of their own.
#include "support/EngineFixture.h"

#include "SaveUtility/SimpleSave.h"
#include "Tutorial/TutorialManager.h"
#include "Utils/Logger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <string>

namespace TutorialTests {

// The number selects the texts and keys and makes each phase a distinct type, which matters
// because the manager looks phases up by type.
template <int N> class TestPhase : public Ostrel::Tutorial::TutorialBase {
public:
    static constexpr std::string_view kKind = N == 1 ? "FirstPhase" : "SecondPhase";
    std::string_view TutorialName() const override { return N == 1 ? "First" : "Second"; }
    std::string_view TutorialDescription() const override { return N == 1 ? "Do one" : "Do two"; }
    std::string_view tutorialCompletedSaveKey() const override {
        return N == 1 ? "one-completed" : "two-completed";
    }
    std::string_view tutorialActiveSaveKey() const override { return N == 1 ? "one-active" : "two-active"; }
    std::string_view KindName() const override { return kKind; }
    // Counts the calls to RestoreWorld in place of any real work.
    int restored = 0;
    void RestoreWorld() override { ++restored; }
    // The way every phase finishes: the base completion, then the manager's.
    void Finish() {
        CompleteTutorial();
        Ostrel::Tutorial::TutorialManager::Instance()->CompleteTutorial(this);
    }
};
using First = TestPhase<1>;
using Second = TestPhase<2>;

class TutorialFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Engine::Runtime::Get().CreateScene("Cafe", 1);
        store = Create("SimpleSave")->AddComponent<Ostrel::SaveUtility::SimpleSave>();
        manager = Create("TutorialManager")->AddComponent<Ostrel::Tutorial::TutorialManager>();
        // Lets the store and the manager go through one frame before the test body adds phases.
        Frame();
    }
    void TearDown() override {
        // Quits while the data folder, the log capture and the scene are still there; the base
        // teardown then resets the runtime and removes the folder.
        Engine::Runtime::Get().Quit();
        EngineFixture::TearDown();
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    Engine::GameObject* Create(const std::string& name) {
        return Engine::GameObject::CreateInScene(name, scene);
    }
    // Only creates the object, named after the phase's kind. Registering and starting are left to
    // the test, since some tests check what happens before them.
    template <class T> T* MakePhase() { return Create(std::string(T::kKind))->template AddComponent<T>(); }

    // The fixture does not own these three; they are set in SetUp and must not be used once
    // TearDown has quit the runtime.
    Engine::Scene* scene = nullptr;
    Ostrel::SaveUtility::SimpleSave* store = nullptr;
    Ostrel::Tutorial::TutorialManager* manager = nullptr;
};

} // namespace TutorialTests
