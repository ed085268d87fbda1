/*
 * Holds the player's carried items, work flags and vehicle state. Frame callbacks time the
 * temporary vehicle, wake nearby bills and keep the stack, animator and collider height in step,
 * while trigger contacts take in money and items. For work places, the IsAvailable methods answer
 * whether an action may start and the Handle methods switch its props and flags. IsRepairing and
 * IsCleaning are shared gates that refuse pick-up by touch as well as collecting and dropping.
 * Carried items sit in one list, oldest first.
 */
#include "Player/Player.h"

#include "Character/CharacterMovement.h"
#include "Money/Money.h"
#include "Money/RestingBills.h"
#include "Player/PlayerController_Joystick.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/IUseGame.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/services/Haptics.h"
#include "engine/visuals/Animator.h"

#include <algorithm>

namespace Ostrel {

namespace {
// Called every physics step for the hoverboard, so an object already in the wanted state is left
// alone.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* go = object.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}
} // namespace

// ---- life cycle ----

void Player::Awake() {
    // Only the instance that claims the slot becomes the shared player character; the setup below
    // runs either way.
    if (instance_.Claim(this)) PlayerCharacter::Register(this);
    if (!spawnPoints.empty()) {
        // Never the last point while there are two or more.
        const int index = Engine::Random::Range(0, static_cast<int>(spawnPoints.size()) - 1);
        if (Engine::Transform* point = spawnPoints[static_cast<size_t>(index)].Get())
            transform()->SetPosition(point->position());
    }
    characterController = GetComponent<Engine::CharacterController>();
    joystickController = GetComponent<PlayerController_Joystick>();
    characterMovement = GetComponent<Character::CharacterMovement>();
    if (Character::CharacterMovement* movement = characterMovement.Get()) movement->moveSpeed = speed;
}

void Player::Update() {
    if (!temporaryVehicleEnabled) return;
    temporaryVehicleTimer += Engine::Time::DeltaTime();
    // Frame times add up until they reach the lifetime: with a lifetime of 10 s and frames of 0.5
    // s the vehicle ends on the 20th frame.
    if (TemporaryVehicleLifetime <= temporaryVehicleTimer) {
        temporaryVehicleEnabled = false;
        SetVehicleState(false);
        temporaryVehicleTimer = 0;
    }
}

void Player::LateUpdate() {
    // Resting bills that are now within reach set off (a bill that is awake measures its own distance).
    if (instance_.Get() != this) return;
    RestingBills::Get().FindWithinReach(transform()->position(), billsWithinReach_);
    for (Money* bill : billsWithinReach_) {
        bill->Wake();
        // The bill's Update is run here directly, so it acts in the same frame that woke it.
        Engine::GuardedCall(bill, "Update", [bill] { bill->Update(); });
    }
}

void Player::FixedUpdate() {
    LayOutCarriedStack();
    UpdateVehicleLook();
}

void Player::OnTriggerEnter(Engine::Collider& other) {
    CollectableObject* item = other.GetComponent<CollectableObject>();
    if (!item || item->IsCollected) return;
    // Bills are credited at once and do not join the stack here, so neither the carry limit nor a
    // repair or cleaning stops them.
    if (auto* bill = dynamic_cast<Money*>(item)) {
        if (bill->CreditToPlayer()) Engine::Haptics::Light();
        return;
    }
    if (static_cast<int>(collectedObjects_.size()) < kTouchPickUpLimit && !IsRepairing && !IsCleaning)
        PickUpCollectableObject(item);
}

void Player::OnDestroy() {
    instance_.Release(this);
    PlayerCharacter::Unregister(this);
}

void Player::MovePlayerToPosition(Engine::Vector3 endPos, float /*speed*/) {
    // The controller takes a displacement and the transform takes the target itself: going from x
    // = 2 to x = 5, the controller is given 3. The whole distance goes in one call.
    Engine::Vector3 delta = endPos - transform()->position();
    if (auto* controller = GetComponent<Engine::CharacterController>(); controller && controller->enabled())
        controller->Move(delta);
    else
        transform()->SetPosition(endPos);
}

void Player::ToggleJoystick(bool state) {
    if (PlayerController_Joystick* controller = joystickController.Get()) controller->EnableJoystick(state);
}

float Player::GetMoveSpeed() const {
    const Engine::Animator* model = animator.Get();
    // The speed is the animator's own parameter, so without a model it reads as 0, which
    // HandleCashierSit treats as slow enough to turn the player.
    return model ? model->GetFloat(kMoveSpeedKey) : 0.0f;
}

Engine::Animator* Player::Animator() const {
    return animator.Get();
}

// ---- worker roles ----

void Player::HandleCashierSit(Engine::Vector3 /*seatPosition*/) {
    static const Engine::Quaternion kFacingAway = Engine::Quaternion::Euler(0, 180, 0); // asked every frame
    if (GetMoveSpeed() < 1) transform()->SetRotation(kFacingAway);
}

void Player::HandleRepairCompleted(IRepairable* /*place*/) {
    IsRepairing = false;
    Show(ToolBox, false);
    Show(Wrench, false);
    SetAnimatorBool("Repair", false);
}

void Player::HandleRepairStarted() {
    // This flag, not the visible props, blocks picking up and dropping until HandleRepairCompleted
    // clears it.
    IsRepairing = true;
    Show(ToolBox, true);
    Show(Wrench, true);
    SetAnimatorBool("Repair", true);
}

bool Player::IsAvailableToClean(ICleanable* /*place*/) {
    // One place at a time: a held target refuses further cleaning until HandleCleaningCompleted
    // resets it.
    return IsStandingStill() && !cleanableTarget_;
}

void Player::HandleCleaningCompleted(ICleanable* /*place*/) {
    SetAnimatorBool("Sweep", false);
    Show(CleaningBroom, false);
    cleanableTarget_.Reset();
    IsCleaning = false;
}

void Player::HandleCleaningStarted(ICleanable* place) {
    SetAnimatorBool("Sweep", true);
    Show(CleaningBroom, true);
    cleanableTarget_ = Engine::Ref<ICleanable>(place);
    IsCleaning = true;
}

bool Player::IsAvailableToDeliverStock() const {
    return HasCollectableObject(CollectableObjectType::VendingMachineBox) != nullptr;
}

void Player::HandleRestockingCompleted(IUseStock* /*place*/) {
    if (CollectableObject* box = HasCollectableObject(CollectableObjectType::VendingMachineBox))
        DropCollectableObject(box);
    SetAnimatorBool("RestockVending", false);
}

bool Player::IsAvailableToDeliverCd(int game, IUseGame* /*place*/) {
    // The sign test is needed because FirstCarried takes -1 as any value, so a game of -1 would
    // otherwise match whichever disc is carried.
    return game >= 0 && FirstCarried(CollectableObjectType::Game_CD, game) != nullptr;
}

void Player::HandleCdDelivered(IUseGame* place) {
    if (!place) return;
    const int game = place->OrderedGame();
    if (game < 0) return;
    if (CollectableObject* disc = FirstCarried(CollectableObjectType::Game_CD, game))
        DropCollectableObject(disc);
}

// ---- carrying ----

bool Player::IsAvailableToCollectObject(int collectLimit) {
    if (!IsStandingStill() || IsCleaning || IsRepairing) return false;
    // With a limit of 3, two carried items pass and three do not. The caller's limit applies here,
    // not the one for pick-up by touch.
    return static_cast<int>(collectedObjects_.size()) < collectLimit;
}

bool Player::IsAvailableToDropObject() {
    return IsStandingStill() && !IsCleaning && !IsRepairing;
}

void Player::PickUpCollectableObject(CollectableObject* item) {
    if (!item) return;
    // Marked before the item is attached, so further contacts in OnTriggerEnter ignore it while it
    // is carried.
    item->IsCollected = true;
    collectedObjects_.emplace_back(item);
    Engine::Transform* parent = collectedObjectsParent.Get();
    item->transform()->SetParent(parent ? parent : transform(), false);
    item->transform()->localPosition = Engine::Vector3::Zero();
    item->transform()->MarkChanged();
    item->transform()->MarkChanged();
    // Raised once the item is in the stack, so a listener already finds it carried.
    OnPlayerPickUpCollectable.Raise(item);
    Engine::Haptics::Light();
}

void Player::DropCollectableObject() {
    // Dead entries go first, so the front item is live when it is destroyed below.
    std::erase_if(collectedObjects_, [](const Engine::Ref<CollectableObject>& item) { return !item; });
    if (collectedObjects_.empty()) return;
    CollectableObject* item = collectedObjects_.front().Get();
    collectedObjects_.erase(collectedObjects_.begin());
    Engine::Object::Destroy(item->gameObject());
}

bool Player::DropCollectableObject(CollectableObject* item) {
    if (!item) return false;
    auto it = std::find(collectedObjects_.begin(), collectedObjects_.end(), item);
    // An item that is not carried is left alone rather than destroyed.
    if (it == collectedObjects_.end()) return false;
    collectedObjects_.erase(it);
    Engine::Object::Destroy(item->gameObject());
    return true;
}

CollectableObject* Player::HasCollectableObject(CollectableObjectType type, int value) const {
    // Newest first, the reverse of FirstCarried: with discs 3, 5, 3 a search for 3 finds the last
    // one here and the first one there. A value of -1 accepts any.
    for (auto it = collectedObjects_.rbegin(); it != collectedObjects_.rend(); ++it) {
        CollectableObject* item = it->Get();
        if (item && item->ObjectType == type && (value == -1 || item->Value == value)) return item;
    }
    return nullptr;
}

CollectableObject* Player::FirstCarried(CollectableObjectType type, int value) const {
    for (const auto& ref : collectedObjects_) {
        CollectableObject* item = ref.Get();
        if (item && item->ObjectType == type && (value == -1 || item->Value == value)) return item;
    }
    return nullptr;
}

bool Player::IsAvailableToPickUpToolBox() const {
    return IsStandingStill() && collectedObjects_.empty() && !IsRepairing;
}

bool Player::IsAvailableToDropToolBox() const {
    const Engine::GameObject* toolBox = ToolBox.Get();
    return IsStandingStill() && toolBox && toolBox->activeSelf() && IsRepairing;
}

void Player::LayOutCarriedStack() {
    // Items destroyed elsewhere leave the stack (no allocation).
    std::erase_if(collectedObjects_, [](const Engine::Ref<CollectableObject>& item) { return !item; });
    if (!collectedObjects_.empty()) {
        // The clamp keeps a long step from overshooting the slot: a rate of 10 gives 0.2 for a
        // step of 0.02 s, and 1 instead of 5 for 0.5 s.
        const float t = std::clamp(kStackFollowRate * Engine::Time::DeltaTime(), 0.0f, 1.0f);
        const Engine::Transform* self = transform();
        const Engine::Transform* point = collectPoint.Get();
        const Engine::Vector3 base = point ? point->position() : self->position();
        // The index is the slot number, so when an item is removed, those after it move one slot
        // lower.
        for (size_t i = 0; i < collectedObjects_.size(); ++i)
            collectedObjects_[i]->FollowStackSlot(base, *self, i, t);
    }
    // Outside the block, so the carrying pose also ends when the last item goes.
    SetAnimatorBool("Carry", !collectedObjects_.empty());
}

void Player::UpdateVehicleLook() {
    // Derived again from IsVehicleActive in every step, so setting that flag is enough to switch
    // the board, the animation and the collider height.
    Show(Hoverboard, IsVehicleActive);
    SetAnimatorBool("Skateboarding", IsVehicleActive);
    if (Engine::CharacterController* controller = characterController.Get()) {
        const float height = IsVehicleActive ? kVehicleHeight : kWalkingHeight;
        if (controller->height() != height) controller->SetHeight(height);
    }
}

void Player::SetAnimatorBool(std::string_view name, bool value) {
    Engine::Animator* model = animator.Get();
    if (model && model->GetBool(name) != value) model->SetBool(name, value);
}

// ---- vehicle ----

void Player::SetVehicleState(bool state) {
    IsVehicleActive = state;
    // Listeners see the new flag but still the old move speed, which is set below.
    OnVehicleStateChanged.Raise();
    // Worked out from the base speed, not the current one, so repeated calls do not build up: a
    // base of 4 and a factor of 1.5 give 6 each time.
    if (Character::CharacterMovement* movement = characterMovement.Get())
        movement->moveSpeed = speed * (state ? kVehicleSpeedFactor : 1.0f);
}

void Player::SetTemporaryVehicleState(bool state, float lifetime) {
    temporaryVehicleEnabled = state;
    SetVehicleState(state);
    if (state) TemporaryVehicleLifetime = lifetime;
}

namespace {
// The registered TemporaryVehicleLifetime is only a starting value: SetTemporaryVehicleState
// overwrites it whenever it switches a vehicle on.
const auto g_registration = Engine::TypeRegistry::Component<Player>("Player")
                                .Field("animator", &Player::animator)
                                .Field("speed", &Player::speed)
                                .Field("spawnPoints", &Player::spawnPoints)
                                .Field("collectPoint", &Player::collectPoint)
                                .Field("collectedObjectsParent", &Player::collectedObjectsParent)
                                .Field("Wrench", &Player::Wrench)
                                .Field("ToolBox", &Player::ToolBox)
                                .Field("CleaningBroom", &Player::CleaningBroom)
                                .Field("Hoverboard", &Player::Hoverboard)
                                .Field("TemporaryVehicleLifetime", &Player::TemporaryVehicleLifetime);
}

} // namespace Ostrel
