#pragma once
// Money: one bill in the café, a carried item of type Money whose `Value` is its worth. Each frame a bill
// with a flight target sets off at once, a bill without one when the player comes within
// `playerDistanceThreshold`; it then flies in an arc for `blastDuration` seconds of game time. A bill of the
// player that ends its flight without having touched the player is credited there, once; a bill with a target
// goes back to the pool.
//
// A bill that nothing moves rests (RestingBills): it leaves the per-frame calls and the player wakes it once
// within its threshold, so that piles of tips cost nothing per frame.
#include "WorkPlaces/CollectableObject.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {
class BoxCollider;
class Rigidbody;
struct Collision;
} // namespace Engine

namespace Ostrel {

class Money : public CollectableObject {
public:
    // A flight target other than the player; none for ordinary bills.
    Engine::Ref<Engine::Transform> targetTransform;
    float blastHeightMin = 10;
    float blastHeightMax = 20;
    float blastRotationSpeed = 360; // degrees per second
    float blastDuration = 1;        // seconds of game time
    float playerDistanceThreshold = 3;

    bool isBlasting = false;
    Engine::Vector3 blastStartPosition;
    Engine::Vector3 blastTargetPosition;
    float blastStartTime = 0;
    float blastHeight = 0;

    // Arc height of a flight to a target (the payment point's effect bills).
    static constexpr float kTargetBlastHeightMin = 0.5f;
    static constexpr float kTargetBlastHeightMax = 1.25f;
    // The station's tip slides into place in a random 0.65 to 1 s.
    static constexpr float kTipTweenMin = 0.65f;
    static constexpr float kTipTweenMax = 1.0f;

    Money() { ObjectType = CollectableObjectType::Money; }

    bool HasTarget() const { return static_cast<bool>(targetTransform); }
    Engine::BoxCollider* BoxCollider() const;
    // Adds a physics body when there is none.
    Engine::Rigidbody* Rigidbody();

    void SetValue(int value) { Value = value; }
    void SetTarget(Engine::Transform* target) { targetTransform = target; }
    void ResetTarget() { targetTransform.Reset(); }
    // Not flying, start time 0.
    void ResetBlasting();
    void ResetBlastStartPosition(Engine::Vector3 position) { blastStartPosition = position; }
    // Sets the target and disables the box collider, so that the player cannot touch the bill.
    void HandleOnSpawned(Engine::Transform* target);
    // Slides the bill to a world position in a random 0.65 to 1 s (the station's tip).
    void TweenMoveToTarget(Engine::Vector3 position);

    // The one way a bill is credited: its value goes to the soft balance, it goes back to the pool and the
    // player raises OnPlayerCollectedMoney(bill). The player's touch calls it, and so does the end of a
    // flight that never touched the player. A bill is credited once per spawn: a second call, a bill of
    // value 0 or one with a flight target credits nothing and returns false.
    bool CreditToPlayer();

    // Resting: out of the per-frame calls until the player comes within reach.
    bool IsResting() const { return restIndex_ >= 0; }
    // Back on the per-frame calls (the player's look-up, or code that moves a resting bill by other means
    // than its own flight or tween, a physics body or a move of its parent).
    void Wake();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    friend class RestingBills;
    friend class MoneyManager;
    bool CanRest() const;
    void Rest();
    void StartBlasting(float now);
    void StepBlasting(float now);
    void EndBlasting();
    void RemoveBodyAndMakeTrigger();

    mutable Engine::Ref<Engine::BoxCollider> boxCollider_; // found on first use
    bool credited_ = false;                                // cleared whenever the bill is shown again
    int tweens_ = 0;                                       // its own tweens still moving it
    // Where RestingBills filed it: the cell, the place in the cell (-1 while awake), the transform's version.
    std::int64_t restCell_ = 0;
    int restIndex_ = -1;
    int stackedIndex_ = -1; // its place among the resting bills under a parent
    std::uint64_t restVersion_ = 0;
    // The manager's book-keeping of listed bills: the place in its list and in its list of bills whose saved
    // record may be behind (-1 when in none).
    int listIndex_ = -1;
    int unsettledIndex_ = -1;
};

} // namespace Ostrel
