/*
 * Carries a bill from lying still to being credited or returned to the pool. Update decides when a
 * flight starts, StepBlasting moves the bill along its arc, and EndBlasting finishes it, crediting
 * the value if there is no flight target. A bill with nothing to do leaves the per-frame calls
 * through Rest, and Wake brings it back. Wake also tells the manager that the saved record may be
 * behind, so code that moves a resting bill has to call it first.
 */
#include "Money/Money.h"

#include "Currency/CurrencyManager.h"
#include "Money/MoneyManager.h"
#include "Money/RestingBills.h"
#include "Player/Player.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tweens/Tweens.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace Ostrel {

Engine::BoxCollider* Money::BoxCollider() const {
    if (!boxCollider_) boxCollider_ = GetComponent<Engine::BoxCollider>();
    return boxCollider_.Get();
}

Engine::Rigidbody* Money::Rigidbody() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return body;
    return gameObject()->AddComponent<Engine::Rigidbody>();
}

void Money::ResetBlasting() {
    isBlasting = false;
    blastStartTime = 0;
}

void Money::HandleOnSpawned(Engine::Transform* target) {
    SetTarget(target);
    if (auto* box = BoxCollider()) box->SetEnabled(false);
}

void Money::TweenMoveToTarget(Engine::Vector3 position) {
    // Woken first, because a resting bill is filed by its position and gets no updates.
    Wake();
    // A count and not a flag, since tweens may overlap; CanRest refuses until the last one has
    // ended.
    ++tweens_;
    Engine::Tweens::Move(transform(), position, Engine::Random::Range(kTipTweenMin, kTipTweenMax))
        .OnKill([self = Engine::Ref<Money>(this)] {
            // Counted down on kill, so that a tween cut short does not keep the bill awake for
            // good.
            if (Money* money = self.Get()) --money->tweens_;
        });
}

void Money::OnEnable() {
    // A bill shown again is a new bill: no flight, not credited, starting where it stands.
    credited_ = false;
    ResetBlasting();
    blastStartPosition = transform()->position();
}

void Money::OnDisable() {
    // Whatever moves it meanwhile (a flight to a slot), it is awake when shown again.
    Wake();
}

void Money::OnDestroy() {
    RestingBills::Get().Remove(this);
    // Tells the manager while the bill's list index is still valid, so that its saved record can
    // be dropped.
    if (MoneyManager* manager = MoneyManager::Instance()) manager->Lost(this);
}

void Money::Wake() {
    RestingBills::Get().Remove(this);
    SetReceivesUpdates(true);
    if (MoneyManager* manager = MoneyManager::Instance()) manager->Unsettle(this);
}

bool Money::CanRest() const {
    if (tweens_ > 0 || isBlasting || HasTarget() || !isActiveAndEnabled()) return false;
    // A bill with a threshold beyond kMaxReach stays on its own per-frame check. The negated
    // comparison also refuses a NaN threshold.
    if (!(playerDistanceThreshold <= RestingBills::kMaxReach)) return false;
    // Physics could move a bill that has a body, and its filed position would no longer be true.
    if (GetComponent<Engine::Rigidbody>()) return false;
    const Engine::Vector3 p = transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Money::Rest() {
    if (!CanRest()) return;
    RestingBills::Get().Add(this);
    SetReceivesUpdates(false);
}

void Money::Start() {
    blastStartPosition = transform()->position();
}

void Money::Update() {
    const float now = Engine::Time::GameTime();
    if (!isBlasting) {
        if (HasTarget()) {
            StartBlasting(now);
        } else {
            // Out of the player's reach: nothing to do until the player comes near, so it may rest.
            Player* player = Player::Instance();
            if (!player) {
                Rest();
                return;
            }
            const float distance =
                Engine::Vector3::Distance(transform()->position(), player->transform()->position());
            // A distance equal to the threshold is within reach: with the default of 3, a bill at
            // 3.0 sets off and one at 3.1 rests.
            if (distance > playerDistanceThreshold) {
                Rest();
                return;
            }
            StartBlasting(now);
        }
    }
    // Also runs in the frame that started the flight, so the body is removed and the aim is set at
    // once.
    StepBlasting(now);
}

void Money::StartBlasting(float now) {
    isBlasting = true;
    blastStartTime = now;
    blastHeight = HasTarget() ? Engine::Random::Range(kTargetBlastHeightMin, kTargetBlastHeightMax)
                              : Engine::Random::Range(blastHeightMin, blastHeightMax);
}

// Works out the position from the elapsed share of the flight, not from the previous frame, so
// uneven frame times do not bend the path.
void Money::StepBlasting(float now) {
    RemoveBodyAndMakeTrigger();
    // The aim is read again every frame; once the player is gone the last aim stays.
    if (Engine::Transform* target = targetTransform.Get())
        blastTargetPosition = target->position();
    else if (Player* player = Player::Instance())
        blastTargetPosition = player->transform()->position();

    // With a start at 10 s and a duration of 2 s, 10.5 s gives 0.25. A duration of 0 or less ends
    // the flight at once and avoids the division.
    const float s = blastDuration > 0 ? (now - blastStartTime) / blastDuration : 1.0f;
    if (s >= 1.0f) {
        EndBlasting();
        return;
    }
    const Engine::Vector3 start = blastStartPosition;
    const Engine::Vector3 aim = blastTargetPosition;
    // x and z run straight to the aim, while the height follows a half sine above the start: with
    // a blastHeight of 12 it adds about 8.5 at s = 0.25 and 12 at s = 0.5. It comes back to the
    // start's height; the aim's y is not used.
    transform()->SetPosition({start.x + (aim.x - start.x) * s,
                              start.y + blastHeight * std::sin(std::numbers::pi_v<float> * s),
                              start.z + (aim.z - start.z) * s});
    const float step = blastRotationSpeed * Engine::Time::DeltaTime();
    // Each axis gets its own random share of the step, so the bill tumbles; at 360 degrees per
    // second and a 0.02 s frame, that is at most 7.2 degrees per axis.
    transform()->Rotate({Engine::Random::Range(-1.0f, 1.0f) * step, Engine::Random::Range(-1.0f, 1.0f) * step,
                         Engine::Random::Range(-1.0f, 1.0f) * step});
}

void Money::EndBlasting() {
    isBlasting = false;
    if (HasTarget()) {
        // Undoes the disabling in HandleOnSpawned, so the pooled bill can be touched again in its
        // next use.
        if (auto* box = BoxCollider()) box->SetEnabled(true);
    } else if (CreditToPlayer()) {
        // The flight ended without touching the player: credited here, once.
        return;
    }
    // Reached by bills with a target and by those that could not be credited; a credited one was
    // already returned inside CreditToPlayer.
    if (MoneyManager* manager = MoneyManager::Instance())
        manager->ReturnMoneyToPool(this);
    else
        gameObject()->SetActive(false);
}

bool Money::CreditToPlayer() {
    if (credited_ || HasTarget() || Value <= 0 || !gameObject()->activeInHierarchy()) return false;
    auto* currency = CurrencySystem::CurrencyManager::Instance();
    if (!currency) {
        Logging::Logger::Log("CurrencyManager is not found, collected money is not credited.",
                             Logging::LogLevel::Error, this);
        return false;
    }
    try {
        currency->AddSoftCurrency(Value);
    } catch (const std::exception& e) {
        Logging::Logger::Log(std::string("Collected money is not credited: ") + e.what(),
                             Logging::LogLevel::Error, this);
        return false;
    }
    // Set after the balance took the amount, so an exception leaves the bill uncredited, and
    // before the event, so a listener calling this method again gets false.
    credited_ = true;
    isBlasting = false;
    // Listeners read the bill's value before the pool takes it back.
    if (Player* player = Player::Instance()) player->OnPlayerCollectedMoney.Raise(this);
    if (MoneyManager* manager = MoneyManager::Instance())
        manager->ReturnMoneyToPool(this);
    else
        gameObject()->SetActive(false);
    return true;
}

void Money::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    // Landing after a fall: the next flight starts here.
    ResetBlasting();
    blastStartPosition = transform()->position();
    RemoveBodyAndMakeTrigger();
}

void Money::RemoveBodyAndMakeTrigger() {
    // Runs on every step of a flight, while a destroyed body may still be found for a time; the
    // pending check keeps it from being destroyed twice.
    if (auto* body = GetComponent<Engine::Rigidbody>(); body && !body->IsPendingDestroy())
        Engine::Object::Destroy(body);
    if (auto* box = BoxCollider(); box && !box->isTrigger()) box->SetIsTrigger(true);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Money>("Money")
                                .Inherits<CollectableObject>()
                                .Field("targetTransform", &Money::targetTransform)
                                .Field("blastHeightMin", &Money::blastHeightMin)
                                .Field("blastHeightMax", &Money::blastHeightMax)
                                .Field("blastRotationSpeed", &Money::blastRotationSpeed)
                                .Field("blastDuration", &Money::blastDuration)
                                .Field("playerDistanceThreshold", &Money::playerDistanceThreshold);
}

} // namespace Ostrel
