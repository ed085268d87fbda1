#pragma once
// DailyBonusUI: the daily bonus panel. Once per date report it decides, after the queued camera visits, to
// open with seven cells (this streak's records, then placeholders, day seven in its own slot) when today's
// bonus is unclaimed and the core tutorials are done. Claim pays today's bonus; the doubled claim pays it
// twice once a rewarded video was watched.
#include "DailyBonus/DailyBonusItemUI.h"
#include "DailyQuest/TimeToMidnight.h"
#include "UI/UIElement.h"

#include "engine/async/Task.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine

namespace Ostrel::Ads::AdRewards {
class AdReward;
}

namespace DailyBonus {

class DailyBonusUI : public UIElement {
public:
    // Editor-set.
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Transform> dailyBonusItemParent;
    Engine::Ref<Engine::Transform> dailyBonusDaySevenParent;
    Engine::Ref<Engine::Prefab> dummyDailyBonusItemUITemplate;
    Engine::Ref<Engine::Prefab> dummyDailyBonusItemUIDaySevenTemplate;
    Engine::Ref<Engine::TextLabel> nextRewardInText;
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<Engine::Button> claim2xButton;

    DailyBonusItemUI* TodayDailyBonusItemUI() const { return todayDailyBonusItemUI_.Get(); }
    int CellCount() const { return static_cast<int>(cells_.size()); }

    // The manager's report of this streak's records, today's last.
    void HandleActiveDailyBonusListUpdate(const std::vector<DailyBonusSO*>& list);
    void HandleClaimButton();
    void HandleClaim2xButton();

    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;
    void Close(std::function<void()> onComplete = {}, bool instant = false) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Task<void> DecideWhenCameraIsFree(std::vector<Engine::Ref<DailyBonusSO>> list);
    void BuildCells(const std::vector<DailyBonusSO*>& list);
    void ClearCells();
    void TogglePanel(bool visible, bool tween, std::function<void()> onComplete);
    void HandleRewardGranted();
    void CloseAfterClaim();

    Engine::Ref<Ostrel::Ads::AdRewards::AdReward> spawnedAdReward_;
    Engine::Ref<DailyBonusItemUI> todayDailyBonusItemUI_;
    std::vector<Engine::Ref<Engine::GameObject>> cells_;
    unsigned decision_ = 0; // the latest report's decision; an older one still waiting gives way
    Ostrel::TimeToMidnightText countdown_;
};

} // namespace DailyBonus
