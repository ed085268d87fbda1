/*
 * Sells a zone once. Start hides the point and waits for its saved record; Initialize then sets
 * the price and either unlocks a zone already paid for or waits for the zone to become visible.
 * Completion unlocks the zone and hands out the experience. The zone's state is the shared gate:
 * it decides whether the point shows and whether completing the payment unlocks anything.
 */
#include "PaymentHandler/ZonePaymentHandler.h"

#include "Camera/FocusTargetManager.h"
#include "Level/LevelManager.h"
#include "Utils/Logger.h"
#include "Zone/ICameraFocusQueue.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "Analytics/GameAnalytics.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Ostrel {

using Logging::Logger;
using Logging::LogLevel;

void ZonePaymentHandler::Start() {
    StartAsync().Forget();
}

Engine::Task<void> ZonePaymentHandler::StartAsync() {
    if (!costConfig) {
        Logger::Log("Zone cost configuration is not defined! Destroying payment handler.", LogLevel::Error,
                    dependentZone ? dependentZone->gameObject() : nullptr);
        Engine::Object::Destroy(gameObject());
        co_return;
    }
    if (!dependentZone) {
        Logger::Log("Dependent zone is not defined! Destroying payment handler.", LogLevel::Error, this);
        Engine::Object::Destroy(gameObject());
        co_return;
    }
    // Hidden while the record loads, so no money is taken before the amount already paid is known.
    TogglePaymentHandler(false);
    co_await Engine::Async::WaitUntil([this] { return IsDataLoaded(); });
    if (!IsInitialized) Initialize();
    if (FocusTargetManager* targets = FocusTargetManager::Instance()) targets->RegisterPaymentHandler(this);
}

void ZonePaymentHandler::Initialize() {
    IsInitialized = true;
    CurrencySystem::CostConfig* config = costConfig.Get();
    if (!config || config->Costs.empty()) {
        Logger::Log("Cost config is not defined for " +
                        (dependentZone ? dependentZone->gameObject()->name : gameObject()->name) +
                        ", skipping initialization.",
                    LogLevel::Warning, this);
        return;
    }
    requiredCost = config->Costs[0].Amount;
    UpdateVisuals();
    // Only a request: while the zone is not up for sale, CanBeShown keeps the point hidden even
    // with money owing.
    TogglePaymentHandler(GetRemainingPrice() > 0);
    isPaymentHandlerLoaded = true;
    Zone* zone = dependentZone.Get();
    if (!zone) return;
    // A price of 100 with 100 saved leaves 0, so the zone opens without another payment.
    if (GetRemainingPrice() <= 0) zone->ChangeState("Unlocked");

    if (Engine::GameObject* expVisuals = expBenefitsVisualsParent.Get()) {
        expVisuals->SetActive(expBenefits > 0);
        if (Engine::TextLabel* text = expBenefitsText.Get(); text && expBenefits > 0)
            text->text = "+" + std::to_string(expBenefits);
    }

    // A zone already in this state has made the switch, so the handler is called directly instead
    // of waiting for the event. The flag keeps a second Initialize from subscribing twice.
    if (zone->State() == ZoneState::VisibleButLocked) {
        DependentZone_OnZoneSwitchedToLocked();
    } else if (!subscribedEvents) {
        zoneSubscription_ =
            zone->OnZoneSwitchedToLocked.Subscribe(this, [this] { DependentZone_OnZoneSwitchedToLocked(); });
        subscribedEvents = true;
    }
}

bool ZonePaymentHandler::CanBeShown() const {
    const Zone* zone = dependentZone.Get();
    return zone && zone->State() == ZoneState::VisibleButLocked;
}

void ZonePaymentHandler::DependentZone_OnZoneSwitchedToLocked() {
    if (!IsEnabled()) TogglePaymentHandler(true);
    // Outside the check above, so the visit is queued even when Initialize has already shown the
    // point.
    if (focusWhenVisible)
        if (ICameraFocusQueue* camera = ICameraFocusQueue::Instance())
            camera->AddToFocusList(transform(), 0, {}, {}, {});
}

void ZonePaymentHandler::HandlePaymentCompletedFirstTime() {
    PaymentHandlerBase::HandlePaymentCompletedFirstTime();
    Zone* zone = dependentZone.Get();
    // A zone in another state is neither changed nor announced as bought; the experience and the
    // analytics event below do not depend on this test.
    if (zone && zone->State() == ZoneState::VisibleButLocked) {
        zone->ChangeState("Unlocked");
        zone->OnZoneBought.Raise();
    }
    if (focusWhenUnlocked && zone)
        if (ICameraFocusQueue* camera = ICameraFocusQueue::Instance())
            camera->AddToFocusList(zone->transform(), 0, {}, {}, {});
    LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance();
    if (expBenefits > 0 && levels) levels->AddExperience(expBenefits);
    CurrencySystem::CostConfig* config = costConfig.Get();
    // Nothing is reported without a tracking name; without a level manager the event goes out with
    // an empty café name.
    if (config && !config->ProgressionTrackingName.empty())
        Ostrel::Analytics::GameAnalytics::AddProgressionEvent(
            Engine::GAProgressionStatus::Complete, levels ? levels->GetCafeName() : std::string(),
            "payment_completed", "unlock_" + config->ProgressionTrackingName);
}

void ZonePaymentHandler::HandleDestroyed() {
    PaymentHandlerBase::HandleDestroyed();
    // The subscribed callback holds a pointer to this point, so leaving it in place would let the
    // zone call a destroyed object.
    if (Zone* zone = dependentZone.Get(); zone && subscribedEvents)
        zone->OnZoneSwitchedToLocked.Unsubscribe(zoneSubscription_);
    subscribedEvents = false;
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<ZonePaymentHandler>("ZonePaymentHandler")
        .Inherits<PaymentHandlerBase>()
        .Field("costConfig", &ZonePaymentHandler::costConfig)
        .Field("dependentZone", &ZonePaymentHandler::dependentZone)
        .Field("focusWhenVisible", &ZonePaymentHandler::focusWhenVisible)
        .Field("focusWhenUnlocked", &ZonePaymentHandler::focusWhenUnlocked)
        .Field("expBenefits", &ZonePaymentHandler::expBenefits)
        .Field("expBenefitsVisualsParent", &ZonePaymentHandler::expBenefitsVisualsParent)
        .Field("expBenefitsText", &ZonePaymentHandler::expBenefitsText)
        .Check([](const ZonePaymentHandler& point, const Engine::ValueCheck& values) {
            // A negative value would be neither displayed nor credited, as both uses test for more
            // than zero.
            values.NotNegative("expBenefits", point.expBenefits);
        });
}

} // namespace Ostrel
