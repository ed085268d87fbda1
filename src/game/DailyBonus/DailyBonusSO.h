#pragma once
// DailyBonusSO: one bonus record of the seven-day login bonus, served on streak day `Day`. Its flags,
// "DailyBonus_" + dailyBonusName + "_active" (served as a day of the current streak) and "_claimed", are
// kept with the balances (see DailyQuest/DailyRecordState.h).
#include "DailyBonus/DailyBonusType.h"

#include "engine/content/Prefab.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace DailyBonus {

class DailyBonusSO : public Engine::ScriptableObject {
public:
    // Editor-set.
    std::string dailyBonusName;
    int Day = 1;
    std::string Icon; // sprite address
    Engine::Ref<Engine::Prefab> DailyBonusItemUITemplate;

    virtual DailyBonusType Type() const = 0;

    bool IsClaimed() const;
    void SetIsClaimed(bool claimed);
    bool IsActive() const;
    void SetIsActive(bool active);
    // Both mark the record claimed; the cell pays the amount.
    virtual void Claim() { SetIsClaimed(true); }
    virtual void Claim2x() { SetIsClaimed(true); }
    // Clears both flags.
    void ResetDailyBonus();

    ~DailyBonusSO() override = 0;

private:
    std::string Key(const char* suffix) const { return "DailyBonus_" + dailyBonusName + suffix; }
};

class CurrencyDailyBonusSO : public DailyBonusSO {
public:
    int CurrencyAmount = 0; // editor-set; times the week count
};

class HardCurrencyDailyBonusSO : public CurrencyDailyBonusSO {
public:
    DailyBonusType Type() const override { return DailyBonusType::HardCurrency; }
};

class SoftCurrencyDailyBonusSO : public CurrencyDailyBonusSO {
public:
    DailyBonusType Type() const override { return DailyBonusType::SoftCurrency; }
};

class VehicleDailyBonusSO : public DailyBonusSO {
public:
    int VehicleLifeTimeMinutes = 5; // editor-set; times the week count
    DailyBonusType Type() const override { return DailyBonusType::Vehicle; }
};

} // namespace DailyBonus
