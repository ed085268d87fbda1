#pragma once
// Player: the one player character. The joystick moves it through the character movement component; it
// carries items stacked in front of it, collects bills by touching them, and plays every worker role that
// stations, machines and counters ask for (cashier, cleaner, repairer, stock carrier, disc deliverer, item
// collector). It can ride a hoverboard that doubles its speed, without a time limit or for a granted time.
//
// The player stands still exactly when its animator float "MoveSpeed" (written by the movement component)
// is 0: GetMoveSpeed() == 0.
#include "Character/ICharacter.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/CollectableObjectType.h"
#include "WorkPlaces/ICarrier.h"
#include "WorkPlaces/ICashier.h"
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/IObjectCollector.h"
#include "WorkPlaces/IRepairer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class CharacterController;
} // namespace Engine

namespace Ostrel {

class CollectableObject;
class Money;
class PlayerController_Joystick;
namespace Character {
class CharacterMovement;
}

class Player : public Engine::Component,
               public Character::ICharacter,
               public ICashier,
               public IRepairer,
               public ICleaner,
               public ICarrier,
               public ICdDeliverer,
               public IObjectCollector {
public:
    // Editor-set: the model's animation controller.
    Engine::Ref<Engine::Animator> animator;
    // Editor-set: walking speed, units per second, given to the movement component.
    float speed = 5;
    // Editor-set: the player starts at one of these (never the last one while there are two or more).
    std::vector<Engine::Ref<Engine::Transform>> spawnPoints;
    // Editor-set: where the carried stack starts, in front of the player.
    Engine::Ref<Engine::Transform> collectPoint;
    // Editor-set: the object carried items are put under.
    Engine::Ref<Engine::Transform> collectedObjectsParent;
    // Editor-set tools and vehicle, shown during the matching work.
    Engine::Ref<Engine::GameObject> Wrench;
    Engine::Ref<Engine::GameObject> ToolBox;
    Engine::Ref<Engine::GameObject> CleaningBroom;
    Engine::Ref<Engine::GameObject> Hoverboard;

    // Touch pick-up stops at this many carried items.
    static constexpr int kTouchPickUpLimit = 3;
    static constexpr float kCleaningSpeed = 2;
    static constexpr float kRepairingSpeed = 1;
    static constexpr float kVehicleSpeedFactor = 2;
    static constexpr float kStackFollowRate = 15; // share of the way to its slot per second
    static constexpr float kWalkingHeight = 2;
    static constexpr float kVehicleHeight = 4;
    static constexpr std::string_view kMoveSpeedKey = "MoveSpeed";

    // Events.
    Engine::Event<Money*> OnPlayerCollectedMoney;
    Engine::Event<CollectableObject*> OnPlayerPickUpCollectable;
    Engine::Event<> OnVehicleStateChanged;

    // State.
    bool IsCleaning = false;
    bool IsRepairing = false;
    bool IsVehicleActive = false;
    float TemporaryVehicleLifetime = 0; // seconds
    float temporaryVehicleTimer = 0;
    bool temporaryVehicleEnabled = false;

    // Sibling components, found when the player is created.
    Engine::Ref<Engine::CharacterController> characterController;
    Engine::Ref<PlayerController_Joystick> joystickController;
    Engine::Ref<Character::CharacterMovement> characterMovement;

    // The first player created; a later one leaves it in place (and is not destroyed).
    static Player* Instance() { return instance_.Get(); }

    // Life cycle.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;

    // Leaves the player at `endPos`: one character-controller move there (subject to collisions), or a plain
    // move when it has no controller. `speed` is accepted for callers and does not scale the move, so the
    // player never overshoots the point.
    void MovePlayerToPosition(Engine::Vector3 endPos, float speed);
    // Shows or hides the joystick; hiding resets its input.
    void ToggleJoystick(bool state);
    // The animator float "MoveSpeed"; exactly 0 while the player stands still.
    float GetMoveSpeed() const;
    bool IsStandingStill() const { return GetMoveSpeed() == 0.0f; }

    // ICharacter.
    Engine::Animator* Animator() const override;

    // IWorker (every role).
    int WorkerID() const override { return workerID_; }
    void SetWorkerID(int id) { workerID_ = id; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }

    // ICashier: faces the counter's customers while it stands (nearly) still; the seat is not used.
    void HandleCashierSit(Engine::Vector3 seatPosition) override;

    // IRepairer.
    float RepairingSpeed() const override { return kRepairingSpeed; }
    // Standing still, neither cleaning nor repairing already: a worn machine whose volume it stands in starts
    // its repair, and the player repairs until it walks out or the machine is in perfect order.
    bool IsAvailableToRepair() const override { return IsStandingStill() && !IsCleaning && !IsRepairing; }
    void HandleRepairCompleted(IRepairable* place) override;
    void HandleRepairStarted() override;

    // ICleaner.
    float CleaningSpeed() const override { return kCleaningSpeed; }
    ICleanable* CleanableTarget() const override { return cleanableTarget_.Get(); }
    // Standing still and cleaning nothing.
    bool IsAvailableToClean(ICleanable* place) override;
    void HandleCleaningCompleted(ICleanable* place) override;
    void HandleCleaningStarted(ICleanable* place) override;

    // ICarrier: the player carries a stock box.
    bool IsAvailableToDeliverStock() const override;
    // Gives up the last carried stock box.
    void HandleRestockingCompleted(IUseStock* place) override;

    // ICdDeliverer: the player carries a disc of that game.
    bool IsAvailableToDeliverCd(int game, IUseGame* place) override;
    // Gives up the first carried disc of the station's ordered game.
    void HandleCdDelivered(IUseGame* place) override;

    // IObjectCollector.
    const std::vector<Engine::Ref<CollectableObject>>& CollectedObjects() const override {
        return collectedObjects_;
    }
    // Standing still, not cleaning, not repairing, and carrying fewer than `collectLimit` items.
    bool IsAvailableToCollectObject(int collectLimit) override;
    // Standing still, not cleaning, not repairing.
    bool IsAvailableToDropObject() override;
    void PickUpCollectableObject(CollectableObject* item) override;
    // Removes the first carried item, if any, and destroys its object.
    void DropCollectableObject() override;
    // Removes that carried item and destroys its object; false when the player does not carry it.
    bool DropCollectableObject(CollectableObject* item);
    // The last carried item of the type (any value with -1, else one whose Value equals `value`); null when
    // none.
    CollectableObject* HasCollectableObject(CollectableObjectType type, int value = -1) const;

    // Toolbox tests (nothing calls them yet).
    bool IsAvailableToPickUpToolBox() const;
    bool IsAvailableToDropToolBox() const;

    // Hoverboard: doubles the movement speed while active.
    void SetVehicleState(bool state);
    // A timed grant: active for `lifetime` seconds counted by temporaryVehicleTimer, which only the running
    // out resets.
    void SetTemporaryVehicleState(bool state, float lifetime);

private:
    void LayOutCarriedStack();
    void UpdateVehicleLook();
    void SetAnimatorBool(std::string_view name, bool value);
    // The first carried item of the type and value (any value with -1); null when none.
    CollectableObject* FirstCarried(CollectableObjectType type, int value) const;

    std::vector<Engine::Ref<CollectableObject>> collectedObjects_;
    std::vector<Money*> billsWithinReach_; // kept for its capacity: filled and used within one LateUpdate
    Engine::Ref<ICleanable> cleanableTarget_;
    int workerID_ = -1;

    static inline SceneInstance<Player, DuplicateRule::KeepFirst> instance_;
};

} // namespace Ostrel
