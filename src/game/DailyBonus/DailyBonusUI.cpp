/*
 * Drives the daily bonus panel from a report of served records to a claim. A report shuts the
 * panel at once, then a coroutine waits for the camera to be free and either opens the panel and
 * builds its cells or leaves it closed. The cell built last is remembered as today's, and both
 * claim paths act on that cell. A plain claim goes straight to it, while a doubled one first
 * requests a video and continues when the reward reports back. A successful claim closes the panel
 * and switches off the whole object, which the next opening switches on again.
 */
#include "DailyBonus/DailyBonusUI.h"

#include "Ads/AdReward.h"
#include "Ads/AdsManager.h"
#include "Camera/CameraFocus.h"
#include "DailyBonus/DailyBonusManager.h"
#include "DailyQuest/TimeToMidnight.h"
#include "Tutorial/TutorialManager.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Camera.h"

namespace DailyBonus {

namespace {
// Without a main camera or a focus component this is 0, so a scene lacking them never holds the
// panel back.
int QueuedCameraVisits() {
    Engine::Camera* camera = Engine::Camera::main();
    const Ostrel::CameraFocus* focus = camera ? camera->GetComponent<Ostrel::CameraFocus>() : nullptr;
    return focus ? focus->FocusTargetsCount() : 0;
}
// The tutorial manager's "core-tutorials-completed"; a scene without the manager (the panel's own tests)
// reads the same stored flag.
bool CoreTutorialsCompleted() {
    if (const Ostrel::Tutorial::TutorialManager* tutorials = Ostrel::Tutorial::TutorialManager::Instance())
        return tutorials->HasCoreTutorialsCompleted();
    return Ostrel::Tutorial::ReadFlag(Ostrel::Tutorial::TutorialManager::coreTutorialsCompletedSaveKey);
}
// The ads manager plays the video and reports to the reward; without a manager or a loaded video nothing
// happens and the panel stays open.
void RequestRewardedVideo(Ostrel::Ads::AdRewards::AdReward* reward) {
    if (Ostrel::Ads::AdsManager* ads = Ostrel::Ads::AdsManager::Instance())
        ads->AcceptRewardedVideoAd(reward);
}
} // namespace

void DailyBonusUI::Awake() {
    if (Engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void DailyBonusUI::Start() {
    if (Engine::Button* b = claimButton.Get()) b->onClick.Subscribe(this, [this] { HandleClaimButton(); });
    if (Engine::Button* b = claim2xButton.Get())
        b->onClick.Subscribe(this, [this] { HandleClaim2xButton(); });
    // The reward component is optional; without it the doubled claim does nothing.
    if (auto* reward = GetComponent<Ostrel::Ads::AdRewards::AdReward>()) {
        spawnedAdReward_ = Engine::Ref<Ostrel::Ads::AdRewards::AdReward>(reward);
        reward->Init();
        reward->OnRewardGranted().Subscribe(this, [this] { HandleRewardGranted(); });
        // A failed video changes nothing: the bonus stays unclaimed and the panel stays open for
        // another try.
        reward->OnRewardFailed().Subscribe(this, [] {});
    }
}

void DailyBonusUI::Update() {
    if (Engine::TextLabel* text = nextRewardInText.Get()) text->text = countdown_.At(Engine::Time::Now());
}

// Closes instantly so that cells of the previous report don't stay on view during the wait. The
// records are passed on as Refs, because the coroutine outlives this call and the caller's list.
void DailyBonusUI::HandleActiveDailyBonusListUpdate(const std::vector<DailyBonusSO*>& list) {
    Close({}, true);
    std::vector<Engine::Ref<DailyBonusSO>> records;
    for (DailyBonusSO* record : list)
        records.emplace_back(record);
    DecideWhenCameraIsFree(std::move(records)).Forget();
}

Engine::Task<void> DailyBonusUI::DecideWhenCameraIsFree(std::vector<Engine::Ref<DailyBonusSO>> list) {
    // Each call takes a new number. If a second report arrives while the first still waits,
    // decision_ moves from 1 to 2, and the first coroutine wakes holding 1 and quits, so just the
    // newest list is shown.
    const unsigned decision = ++decision_;
    co_await Engine::Async::WaitUntil([] { return QueuedCameraVisits() == 0; });
    if (decision != decision_) co_return;
    std::vector<DailyBonusSO*> records;
    // Resolved only after the wait, dropping records that have gone in the meantime.
    for (const Engine::Ref<DailyBonusSO>& r : list)
        if (DailyBonusSO* record = r.Get()) records.push_back(record);
    // The empty test must come before back(), which is undefined on an empty vector. Today's
    // record is the last one, so its flag alone decides whether there is anything left to claim.
    if (!CoreTutorialsCompleted() || records.empty() || records.back()->IsClaimed()) {
        Close();
        co_return;
    }
    Open();
    BuildCells(records);
}

// Replaces all cells: one for each served record that has a template, then placeholders for the
// days still to come. With 3 records served, 7 - 1 - 3 = 3 plain placeholders follow, and the day
// seven placeholder brings the week to 7 cells.
void DailyBonusUI::BuildCells(const std::vector<DailyBonusSO*>& list) {
    ClearCells();
    for (DailyBonusSO* record : list) {
        Engine::Prefab* cellTemplate = record->DailyBonusItemUITemplate.Get();
        // The slot is chosen by the record's own Day, not by its place in the list.
        Engine::Transform* parent = record->Day == DailyBonusManager::WEEK_DAY
                                        ? dailyBonusDaySevenParent.Get()
                                        : dailyBonusItemParent.Get();
        if (!cellTemplate) {
            Ostrel::Logging::Logger::Log("Daily bonus " + record->dailyBonusName + " has no cell template.",
                                         Ostrel::Logging::LogLevel::Warning, this);
            continue;
        }
        Engine::GameObject* cell = Engine::Instantiate(*cellTemplate, parent);
        cells_.emplace_back(cell);
        if (auto* item = cell->GetComponent<DailyBonusItemUI>()) {
            item->Init(record);
            // Overwritten on each pass, so after the loop it holds the last cell made. That is
            // today's because the list ends with today's record; reordering the list would make
            // the claim buttons act on another day.
            todayDailyBonusItemUI_ = Engine::Ref<DailyBonusItemUI>(item);
        }
    }
    const int served = static_cast<int>(list.size());
    // A full week includes the real day seven record, so no placeholder is needed.
    if (served >= DailyBonusManager::WEEK_DAY) return;
    if (Engine::Prefab* dummy = dummyDailyBonusItemUITemplate.Get())
        for (int i = 0; i < DailyBonusManager::WEEK_DAY - 1 - served; ++i)
            cells_.emplace_back(Engine::Instantiate(*dummy, dailyBonusItemParent.Get()));
    // Kept out of the loop above, whose count leaves one day aside, since day seven has its own
    // template and parent.
    if (Engine::Prefab* daySeven = dummyDailyBonusItemUIDaySevenTemplate.Get())
        cells_.emplace_back(Engine::Instantiate(*daySeven, dailyBonusDaySevenParent.Get()));
}

// Resets today's item along with the cells, so a claim finds nothing until new cells are built.
void DailyBonusUI::ClearCells() {
    for (const Engine::Ref<Engine::GameObject>& cell : cells_)
        if (Engine::GameObject* c = cell.Get()) Engine::Object::Destroy(c);
    cells_.clear();
    todayDailyBonusItemUI_.Reset();
}

void DailyBonusUI::Open(std::function<void()> onComplete, bool instant) {
    UIElement::Open(onComplete, instant);
    gameObject()->SetActive(true); // a claim put the whole panel away
    TogglePanel(true, true, std::move(onComplete));
}

// An instant close hands TogglePanel an empty callback, as its untweened branch doesn't run one.
void DailyBonusUI::Close(std::function<void()> onComplete, bool instant) {
    UIElement::Close(onComplete, instant);
    TogglePanel(false, !instant, instant ? std::function<void()>() : std::move(onComplete));
}

void DailyBonusUI::Hide(std::function<void()> onComplete, bool instant) {
    UIElement::Hide(std::move(onComplete), instant);
    if (Engine::GameObject* p = panel.Get()) {
        p->SetActive(false);
        p->transform()->localScale = {0, 0, 0};
    }
}

// Shows or hides the panel object, scaling it over half a second or setting the scale directly.
// Without a panel there is nothing to animate, so the callback runs at once and callers waiting on
// it still continue.
void DailyBonusUI::TogglePanel(bool visible, bool tween, std::function<void()> onComplete) {
    Engine::GameObject* p = panel.Get();
    if (!p) {
        if (onComplete) onComplete();
        return;
    }
    // Stops a scale tween still running from an earlier toggle, which would otherwise compete with
    // the new scale.
    Engine::Tweens::Kill(p->transform());
    p->SetActive(visible);
    if (!tween) {
        p->transform()->localScale = visible ? Engine::Vector3{1, 1, 1} : Engine::Vector3{0, 0, 0};
        return;
    }
    Engine::Tweens::Scale(p->transform(), visible ? 1.0f : 0.0f, 0.5f)
        .SetEase(visible ? Engine::Ease::OutBack : Engine::Ease::InBack)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void DailyBonusUI::HandleClaimButton() {
    DailyBonusItemUI* today = todayDailyBonusItemUI_.Get();
    // A refused claim leaves the panel open.
    if (!today || !today->Claim()) return;
    CloseAfterClaim();
}

// Only asks for the video; the claim itself waits for HandleRewardGranted. The claimed flag is
// checked first so that no video is requested for a bonus already taken.
void DailyBonusUI::HandleClaim2xButton() {
    Ostrel::Ads::AdRewards::AdReward* reward = spawnedAdReward_.Get();
    DailyBonusItemUI* today = todayDailyBonusItemUI_.Get();
    if (!reward || !today || !today->Record() || today->Record()->IsClaimed()) return;
    RequestRewardedVideo(reward);
}

// Looks up today's cell again, since a new report may have cleared or rebuilt the cells while the
// video played.
void DailyBonusUI::HandleRewardGranted() {
    DailyBonusItemUI* today = todayDailyBonusItemUI_.Get();
    if (!today || !today->Claim2x()) return;
    CloseAfterClaim();
}

void DailyBonusUI::CloseAfterClaim() {
    // The callback may run after the closing tween, so it holds a Ref and checks it instead of
    // trusting a raw this.
    Close([self = Engine::Ref<DailyBonusUI>(this)] {
        if (self) self->gameObject()->SetActive(false);
    });
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<DailyBonusUI>("DailyBonusUI")
        .Inherits<UIElement>()
        .Field("panel", &DailyBonusUI::panel)
        .Field("dailyBonusItemParent", &DailyBonusUI::dailyBonusItemParent)
        .Field("dailyBonusDaySevenParent", &DailyBonusUI::dailyBonusDaySevenParent)
        .Field("dummyDailyBonusItemUITemplate", &DailyBonusUI::dummyDailyBonusItemUITemplate)
        .Field("dummyDailyBonusItemUIDaySevenTemplate", &DailyBonusUI::dummyDailyBonusItemUIDaySevenTemplate)
        .Field("nextRewardInText", &DailyBonusUI::nextRewardInText)
        .Field("claimButton", &DailyBonusUI::claimButton)
        .Field("claim2xButton", &DailyBonusUI::claim2xButton);
}

} // namespace DailyBonus
