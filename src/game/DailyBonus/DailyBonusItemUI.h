#pragma once
// DailyBonusItemUI: one day's cell of the daily bonus panel: icon, "Day n" label (counted across weeks) and
// the locked, active and claimed looks. Claiming pays the record's amount times the week count (twice that
// for the doubled claim) and marks the record claimed; a claimed record pays nothing more.
#include "DailyBonus/DailyBonusSO.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

namespace DailyBonus {

class DailyBonusItemUI : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::TextLabel> dayText;
    Engine::Ref<Engine::GameObject> claimedState;
    Engine::Ref<Engine::GameObject> activeState;
    Engine::Ref<Engine::GameObject> lockedState;

    DailyBonusItemUI() { SetReceivesUpdates(false); }

    DailyBonusSO* Record() const { return dailyBonusSo_.Get(); }
    virtual void Init(DailyBonusSO* record);
    // False, paying nothing, when there is no record or it is claimed already.
    bool Claim() { return Pay(1); }
    bool Claim2x() { return Pay(2); }

protected:
    // The week count that multiplies amounts and shifts day labels.
    static int Week();

private:
    bool Pay(int factor);
    void SetState();

    Engine::Ref<DailyBonusSO> dailyBonusSo_;
};

class CurrencyDailyBonusItemUI : public DailyBonusItemUI {
public:
    Engine::Ref<Engine::TextLabel> currencyAmountText; // editor-set
    Engine::Ref<Engine::GameObject> glowObject;        // editor-set; shown while unclaimed
    void Init(DailyBonusSO* record) override;
};

class VehicleDailyBonusItemUI : public DailyBonusItemUI {
public:
    Engine::Ref<Engine::TextLabel> vehicleLifeTimeText; // editor-set
    void Init(DailyBonusSO* record) override;
};

} // namespace DailyBonus
