#pragma once
// The default café, started the way a player starts it: the splash loads the game and the café, the start
// button starts it. Helpers find the café's objects by name and walk the player to its usual places.
#include "support/EngineFixture.h"

#include "Currency/CurrencyManager.h"
#include "Player/Player.h"
#include "SaveUtility/SimpleSave.h"

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"

#include <string>

namespace CafeTests {

constexpr double kFrame = 1.0 / 30.0;

class CafeFixture : public TestSupport::EngineFixture {
protected:
    // File work on the worker threads finishes within the frame that started it, so that a test's virtual
    // seconds do not depend on how busy the machine is.
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        settleFileWork = true;
    }

    // A returning player's café unless `withTutorials`: the tutorial phases are stored as completed before
    // the café loads, so they remove themselves and the second room's zone is not held back.
    void StartGame(bool withTutorials = false) {
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("Splash", Engine::LoadSceneMode::Single), nullptr);
        Engine::Log::SetEnabled(true); // the splash turns the log off; the tests want to see it
        if (!withTutorials) MarkTutorialsCompleted();
        RunSeconds(8, kFrame);
        // A player past the core tutorials is offered the daily bonus first: it is claimed.
        if (withTutorials && Engine::UiDriver::Click("Daily Bonus Claim Button")) RunSeconds(0.5, kFrame);
        ASSERT_TRUE(Engine::UiDriver::Click("Start Button"));
        RunSeconds(0.5, kFrame);
        ASSERT_NE(player(), nullptr);
        ASSERT_NE(currencies(), nullptr);
    }

    static void MarkTutorialsCompleted() {
        Ostrel::SaveUtility::SimpleSave* store = Ostrel::SaveUtility::SimpleSave::Instance();
        ASSERT_NE(store, nullptr);
        for (const char* stem :
             {"checkout-first-customer", "clean-pc-setup", "pickup-game", "deliver-cd", "pickup-stocks",
              "restock-vending-machine", "collect-mining-money", "unlock-second-room"})
            store->SetData<int>(std::string(stem) + "-tutorial-completed", 1);
    }

    // From the spawn point to the cashier seat behind the counter.
    void WalkToCounter() {
        Engine::Input::SetAxis("Vertical", -1);
        RunSeconds(0.6, kFrame);
        Engine::Input::SetAxis("Vertical", 0);
        RunSeconds(0.2, kFrame);
    }

    // Pushes the joystick for `seconds`, then lets it go and lets the player stop.
    void Walk(float x, float y, double seconds) {
        Engine::Input::SetAxis("Horizontal", x);
        Engine::Input::SetAxis("Vertical", y);
        RunSeconds(seconds, kFrame);
        Engine::Input::SetAxis("Horizontal", 0);
        Engine::Input::SetAxis("Vertical", 0);
        RunSeconds(0.2, kFrame);
    }

    // Frames of the café's length until `done` holds or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return EngineFixture::RunUntil(done, seconds, kFrame);
    }

    // The object `childName` somewhere under the top-level object `parentName`.
    static Engine::GameObject* FindUnder(const std::string& parentName, const std::string& childName) {
        Engine::GameObject* parent = Engine::GameObject::Find(parentName);
        return parent ? FindIn(parent->transform(), childName) : nullptr;
    }
    template <class T>
    static T* FindComponentUnder(const std::string& parentName, const std::string& childName) {
        Engine::GameObject* object = FindUnder(parentName, childName);
        return object ? object->GetComponent<T>() : nullptr;
    }

    static Ostrel::Player* player() { return Ostrel::Player::Instance(); }
    static Ostrel::CurrencySystem::CurrencyManager* currencies() {
        return Ostrel::CurrencySystem::CurrencyManager::Instance();
    }

private:
    static Engine::GameObject* FindIn(Engine::Transform* parent, const std::string& name) {
        for (Engine::Transform* child : parent->children()) {
            if (child->gameObject()->name == name) return child->gameObject();
            if (Engine::GameObject* found = FindIn(child, name)) return found;
        }
        return nullptr;
    }
};

} // namespace CafeTests
