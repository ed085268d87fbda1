/*
 * Shows one bonus record as a cell and pays it out when claimed. Init stores the record and fills
 * the widgets; the currency and vehicle cells run the base Init first and then add their own
 * label. Pay marks the record claimed, multiplies its amount by the week count and the claim
 * factor, and hands the result to the currency manager or the player. The cell keeps no claim
 * state of its own: SetState derives the look from the record, so it must run after each change to
 * it.
 */
#include "DailyBonus/DailyBonusItemUI.h"

#include "Currency/CurrencyManager.h"
#include "DailyBonus/DailyBonusManager.h"
#include "Player/Player.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace DailyBonus {

using Ostrel::CurrencySystem::CurrencyManager;

int DailyBonusItemUI::Week() {
    return DailyBonusManager::WeeklyCount();
}

void DailyBonusItemUI::Init(DailyBonusSO* record) {
    dailyBonusSo_ = Engine::Ref<DailyBonusSO>(record);
    // With no record the widgets keep their former look, and the emptied reference makes later
    // claims return false.
    if (!record) return;
    if (Engine::Image* image = icon.Get(); image && !record->Icon.empty()) image->sprite = record->Icon;
    // Days count on across weeks: day 3 in week 1 reads "Day 3", and in week 2 it reads "Day" and
    // 3 + WEEK_DAY.
    if (Engine::TextLabel* label = dayText.Get())
        label->text = "Day " + std::to_string(record->Day + DailyBonusManager::WEEK_DAY * (Week() - 1));
    SetState();
}

void DailyBonusItemUI::SetState() {
    const DailyBonusSO* record = dailyBonusSo_.Get();
    const bool active = record && record->IsActive();
    // Claimed implies active, so a claimed cell has both the claimed and the active object
    // switched on. A missing record shows as locked.
    const bool claimed = active && record->IsClaimed();
    if (Engine::GameObject* o = claimedState.Get()) o->SetActive(claimed);
    if (Engine::GameObject* o = activeState.Get()) o->SetActive(active);
    if (Engine::GameObject* o = lockedState.Get()) o->SetActive(!active);
}

bool DailyBonusItemUI::Pay(int factor) {
    DailyBonusSO* record = dailyBonusSo_.Get();
    // This check is what stops a second payment, whether the first claim was single or doubled.
    if (!record || record->IsClaimed()) return false;
    const int week = Week();
    // The flag and the balance reach the key-value store in the same frame.
    if (factor == 2)
        record->Claim2x();
    else
        record->Claim();
    switch (record->Type()) {
    case DailyBonusType::HardCurrency:
    case DailyBonusType::SoftCurrency: {
        // An amount of 50 in week 3 with a doubled claim pays 50 * 3 * 2 = 300. The cast is
        // unchecked, so a record that reports a currency type must be a CurrencyDailyBonusSO.
        const int amount = static_cast<CurrencyDailyBonusSO*>(record)->CurrencyAmount * week * factor;
        CurrencyManager* currencies = CurrencyManager::Instance();
        if (!currencies) {
            Ostrel::Logging::Logger::Log("No currency manager: the daily bonus cannot be paid.",
                                         Ostrel::Logging::LogLevel::Error, this);
            // The record was marked before the payment, so the mark is taken back here and a later
            // claim can still pay.
            record->SetIsClaimed(false);
            return false;
        }
        if (record->Type() == DailyBonusType::HardCurrency)
            currencies->AddHardCurrency(amount);
        else
            currencies->AddSoftCurrency(amount);
        break;
    }
    case DailyBonusType::Vehicle: {
        // The product is in minutes and the player call gets it times 60: 10 minutes in week 2
        // with a single claim make 20 minutes, passed as 1200. As above, the record's class must
        // match its type.
        const int minutes = static_cast<VehicleDailyBonusSO*>(record)->VehicleLifeTimeMinutes * week * factor;
        if (Ostrel::Player* player = Ostrel::Player::Instance())
            player->SetTemporaryVehicleState(true, static_cast<float>(minutes) * 60.0f);
        break;
    }
    }
    SetState();
    return true;
}

void CurrencyDailyBonusItemUI::Init(DailyBonusSO* record) {
    DailyBonusItemUI::Init(record);
    auto* currency = dynamic_cast<CurrencyDailyBonusSO*>(record);
    // The cast also gives null for a null record, so this check covers both a missing record and
    // one of another kind.
    if (!currency) return;
    if (Engine::GameObject* glow = glowObject.Get()) glow->SetActive(!record->IsClaimed());
    // Shows what a single claim pays; the doubled claim's factor is not included.
    if (Engine::TextLabel* label = currencyAmountText.Get())
        label->text = std::to_string(currency->CurrencyAmount * Week());
}

void VehicleDailyBonusItemUI::Init(DailyBonusSO* record) {
    DailyBonusItemUI::Init(record);
    auto* vehicle = dynamic_cast<VehicleDailyBonusSO*>(record);
    if (!vehicle) return;
    // A lifetime of 15 in week 2 reads "30m", again for a single claim.
    if (Engine::TextLabel* label = vehicleLifeTimeText.Get())
        label->text = std::to_string(vehicle->VehicleLifeTimeMinutes * Week()) + "m";
}

namespace {
// Variables in one source file are initialised in order of definition, so the base cell is
// registered before the two that inherit from it. Keep it first.
const auto g_base = Engine::TypeRegistry::Component<DailyBonusItemUI>("DailyBonusItemUI")
                        .Field("icon", &DailyBonusItemUI::icon)
                        .Field("dayText", &DailyBonusItemUI::dayText)
                        .Field("claimedState", &DailyBonusItemUI::claimedState)
                        .Field("activeState", &DailyBonusItemUI::activeState)
                        .Field("lockedState", &DailyBonusItemUI::lockedState);
const auto g_currency = Engine::TypeRegistry::Component<CurrencyDailyBonusItemUI>("CurrencyDailyBonusItemUI")
                            .Inherits<DailyBonusItemUI>()
                            .Field("currencyAmountText", &CurrencyDailyBonusItemUI::currencyAmountText)
                            .Field("glowObject", &CurrencyDailyBonusItemUI::glowObject);
const auto g_vehicle = Engine::TypeRegistry::Component<VehicleDailyBonusItemUI>("VehicleDailyBonusItemUI")
                           .Inherits<DailyBonusItemUI>()
                           .Field("vehicleLifeTimeText", &VehicleDailyBonusItemUI::vehicleLifeTimeText);
} // namespace

} // namespace DailyBonus
