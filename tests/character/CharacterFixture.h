#pragma once
// The save system and currencies of a running game, a floor, and a player built the way the café scene has
// it: character controller, animator, player, movement and joystick controller on one object.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Character/CharacterMovement.h"
#include "Player/Player.h"
#include "Player/PlayerController_Joystick.h"
#include "WorkPlaces/CollectableObject.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/visuals/Animator.h"

#include <functional>
#include <string>

namespace CharacterTests {

using Ostrel::CollectableObject;
using Ostrel::CollectableObjectType;
using Ostrel::Player;
using Ostrel::Character::CharacterMovement;

class CharacterFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        Engine::GameObject* floor = CreateObject("Floor", {0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
        currency = CreateObject("Currency")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
        Frame();
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
    }

    // A player standing on the floor at `position`; `setup` fills editor fields before it wakes.
    Player* MakePlayer(Engine::Vector3 position = {0, 1, 0}, const std::function<void(Player&)>& setup = {}) {
        Engine::GameObject* go = CreateObject("Player", position);
        go->tag = "Player";
        go->SetActive(false);
        controller = go->AddComponent<Engine::CharacterController>();
        animator = go->AddComponent<Engine::Animator>();
        player = go->AddComponent<Player>();
        player->animator = animator;
        movement = go->AddComponent<CharacterMovement>();
        movement->characterReference = go;
        joystickController = go->AddComponent<Ostrel::PlayerController_Joystick>();
        if (setup) setup(*player);
        go->SetActive(true);
        return player;
    }
    // Until the movement's first second has passed.
    void WaitUntilReady() {
        for (int i = 0; i < 120 && !movement->IsReady; ++i)
            Frame();
        ASSERT_TRUE(movement->IsReady);
    }

    CollectableObject* MakeItem(const std::string& name, CollectableObjectType type, int value = 1,
                                Engine::Vector3 position = {10, 0.5f, 10}) {
        Engine::GameObject* go = CreateObject(name, position);
        auto* item = go->AddComponent<CollectableObject>();
        item->ObjectType = type;
        item->Value = value;
        return item;
    }
    // A point object at a world position.
    Engine::Transform* MakePoint(const std::string& name, Engine::Vector3 position) {
        return CreateObject(name, position)->transform();
    }

    Ostrel::CurrencySystem::CurrencyManager* currency = nullptr;
    Player* player = nullptr;
    Engine::CharacterController* controller = nullptr;
    Engine::Animator* animator = nullptr;
    CharacterMovement* movement = nullptr;
    Ostrel::PlayerController_Joystick* joystickController = nullptr;
};

} // namespace CharacterTests
