/*
 * Stores a daily bonus record's claimed and active flags through DailyRecordState and registers
 * the record types with the engine. The record itself holds just its editor-set fields: every flag
 * read or write builds a key from the bonus name and goes to the store, so no copy of the state is
 * cached here.
 */
#include "DailyBonus/DailyBonusSO.h"

#include "DailyQuest/DailyRecordState.h"

#include "engine/content/TypeRegistry.h"

namespace DailyBonus {

namespace State = Ostrel::DailyRecordState;

// Declared pure to keep the class abstract, yet derived destructors still call it, so it needs
// this body.
DailyBonusSO::~DailyBonusSO() = default;

// A record named "Gold" reads "DailyBonus_Gold_claimed"; two records with one name would share
// their flags.
bool DailyBonusSO::IsClaimed() const {
    return State::GetFlag(Key("_claimed"));
}
void DailyBonusSO::SetIsClaimed(bool claimed) {
    State::SetFlag(Key("_claimed"), claimed);
}
bool DailyBonusSO::IsActive() const {
    return State::GetFlag(Key("_active"));
}
void DailyBonusSO::SetIsActive(bool active) {
    State::SetFlag(Key("_active"), active);
}

void DailyBonusSO::ResetDailyBonus() {
    SetIsClaimed(false);
    SetIsActive(false);
}

namespace {
// Constants in one source file initialise top to bottom, so each base is registered before the
// types that inherit from it.
const auto g_base = Engine::TypeRegistry::Abstract<DailyBonusSO>("DailyBonusSO")
                        .Field("dailyBonusName", &DailyBonusSO::dailyBonusName)
                        .Field("Day", &DailyBonusSO::Day)
                        .Field("Icon", &DailyBonusSO::Icon)
                        .Field("DailyBonusItemUITemplate", &DailyBonusSO::DailyBonusItemUITemplate);
const auto g_currency = Engine::TypeRegistry::Abstract<CurrencyDailyBonusSO>("CurrencyDailyBonusSO")
                            .Inherits<DailyBonusSO>()
                            .Field("CurrencyAmount", &CurrencyDailyBonusSO::CurrencyAmount);
const auto g_hard = Engine::TypeRegistry::Record<HardCurrencyDailyBonusSO>("HardCurrencyDailyBonusSO")
                        .Inherits<CurrencyDailyBonusSO>();
const auto g_soft = Engine::TypeRegistry::Record<SoftCurrencyDailyBonusSO>("SoftCurrencyDailyBonusSO")
                        .Inherits<CurrencyDailyBonusSO>();
const auto g_vehicle = Engine::TypeRegistry::Record<VehicleDailyBonusSO>("VehicleDailyBonusSO")
                           .Inherits<DailyBonusSO>()
                           .Field("VehicleLifeTimeMinutes", &VehicleDailyBonusSO::VehicleLifeTimeMinutes);
} // namespace

} // namespace DailyBonus
