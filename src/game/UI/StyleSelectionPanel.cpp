/*
 * Runs a queue of rooms that wait for a style and shows the one at the head. Adding or removing a
 * room raises an event that this class also subscribes to, and its handler opens, refills or
 * closes the panel to match the queue. Choosing an option applies it to the head room, grants
 * experience and removes the room, which brings up the next one or closes the panel. Opening,
 * hiding and closing meet in SetPanelVisibility, which switches the pause and the camera along
 * with the panel object.
 */
#include "UI/StyleSelectionPanel.h"

#include "Ads/AdReward.h"
#include "Ads/AdsManager.h"
#include "Ads/HardCurrencyPrice.h"
#include "Camera/CameraFocus.h"
#include "Camera/CameraFollow.h"
#include "Currency/CurrencyManager.h"
#include "Level/LevelManager.h"
#include "Room/StyleSO.h"
#include "Shop/ShopUI.h"
#include "UI/PanelPause.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Camera.h"

#include <string>

namespace Ostrel {
namespace {

// Gives null for an index past the end as well as for an unset slot, so callers need one test when
// a room has more options than the scene has slots.
template <class T> T* Slot(const std::vector<Engine::Ref<T>>& slots, size_t index) {
    return index < slots.size() ? slots[index].Get() : nullptr;
}

Ads::AdRewards::AdReward* RewardOf(Engine::Button* button) {
    return button ? button->GetComponent<Ads::AdRewards::AdReward>() : nullptr;
}

} // namespace

void StyleSelectionPanel::Awake() {
    // A second instance stops here, before it becomes the registered queue or subscribes to an
    // event.
    if (!instance_.Claim(this)) return;
    IStyleSelectionQueue::SetInstance(this);
    if ((mainCamera = Engine::Camera::main())) {
        followCamera = mainCamera->GetComponent<CameraFollow>();
        focusCamera = mainCamera->GetComponent<CameraFocus>();
    }
    OnStylizeableRegisteredToPanel.Subscribe(this, [this](IStylizeable*) { StylizeablePanelQueueHandler(); });
    OnStylizeableUnregisteredFromPanel.Subscribe(this,
                                                 [this](IStylizeable*) { StylizeablePanelQueueHandler(); });
    // The index is captured by value, so each button keeps reporting its own slot after the loop
    // has ended.
    for (size_t i = 0; i < previewButtons.size(); ++i)
        if (Engine::Button* button = previewButtons[i].Get())
            button->onClick.Subscribe(this, [this, i] { PreviewButtonHandler(static_cast<int>(i)); });
    for (size_t i = 0; i < selectButtons.size(); ++i)
        if (Engine::Button* button = selectButtons[i].Get())
            button->onClick.Subscribe(this, [this, i] { SelectButtonHandler(static_cast<int>(i), false); });
    if (Engine::Button* button = selectWithHCButton.Get())
        button->onClick.Subscribe(this, [this] { SelectWithHCButtonHandler(); });
    // A room still waiting for its style must not be left without the panel once the shop closes.
    UIElement::OnUIElementClosed.Subscribe(this, [this](UIElement* closed) {
        if (closed && closed == Shop::ShopUI::Instance() && Head() && !IsPanelShown())
            StylizeablePanelQueueHandler();
    });
}

void StyleSelectionPanel::OnDestroy() {
    // If the panel is destroyed while shown, neither Hide nor Close runs, so the hold on the pause
    // is given up here.
    PanelPause::Release(this);
}

IStylizeable* StyleSelectionPanel::Head() const {
    return stylizeableQueue.empty() ? nullptr : stylizeableQueue.front().Get();
}

// The same room is not filtered out: registered twice, it waits twice and is asked about twice.
void StyleSelectionPanel::RegisterStylizeableToQueue(IStylizeable* stylizeable) {
    if (!stylizeable) return;
    stylizeableQueue.emplace_back(stylizeable);
    OnStylizeableRegisteredToPanel.Raise(stylizeable);
}

// The room is popped before the event is raised, so the handler already sees the next head. With
// another room waiting the panel stays visible and Open is not called again; the camera therefore
// has to be sent to the new head from here.
void StyleSelectionPanel::UnregisterStylizeableFromPanel() {
    if (stylizeableQueue.empty()) return;
    IStylizeable* removed = stylizeableQueue.front().Get();
    stylizeableQueue.pop_front();
    OnStylizeableUnregisteredFromPanel.Raise(removed);
    if (IStylizeable* head = Head()) MoveCamera(head);
}

// Brings the panel in line with the queue, whatever changed it. A room registered while another is
// on show only refreshes the current head's options, because Open is skipped for a visible panel.
// Destroyed rooms are dropped when they reach the front; one further back stays counted until
// then.
void StyleSelectionPanel::StylizeablePanelQueueHandler() {
    // Rooms destroyed while they waited have nothing to choose.
    while (!stylizeableQueue.empty() && !stylizeableQueue.front())
        stylizeableQueue.pop_front();
    if (IStylizeable* head = Head()) {
        if (!IsVisible()) Open();
        SetupStyleSelectionPanel(head);
    } else if (IsVisible()) {
        Close();
    }
}

// Option i fills slot i of the thumbnail and text lists. An ExpBenefit of 5 is shown as "+5".
void StyleSelectionPanel::SetupStyleSelectionPanel(IStylizeable* stylizeable) {
    const std::vector<Styles::StyleSO*> options = stylizeable->GetStyleOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const Styles::StyleSO* option = options[i];
        if (!option) continue;
        if (Engine::Image* thumbnail = Slot(thumbnailImages, i))
            thumbnail->sprite = option->StyleThumbnailSprite;
        if (Engine::TextLabel* text = Slot(expBenefitsTexts, i))
            text->text = "+" + std::to_string(option->ExpBenefit);
        if (Engine::TextLabel* text = Slot(genericBenefitsTexts, i))
            text->text = "+" + std::to_string(option->RevenueBenefit);
        // The last option's price is the one that stays: the featured option is the last of three.
        hardCurrencyPrice = option->FeaturedStyleHCPrice;
        SetHardCurrencyPriceText(hardCurrencyPrice);
    }
    // Only select buttons that carry an ad reward are enabled or disabled by video readiness; the
    // others keep their state. Readiness is read anew each time the panel is filled.
    for (const Engine::Ref<Engine::Button>& button : selectButtons)
        if (RewardOf(button.Get())) ValidateRewardedVideo(button.Get());
}

void StyleSelectionPanel::SetHardCurrencyPriceText(int price) {
    Ads::ShowHardCurrencyPrice(hardCurrencyPriceText.Get(), price);
}

void StyleSelectionPanel::ValidateRewardedVideo(Engine::Button* button) {
    // Without an ads manager no video is ever ready.
    const Ads::AdsManager* ads = Ads::AdsManager::Instance();
    button->interactable = ads && ads->IsRewardedVideoReady();
}

void StyleSelectionPanel::PreviewButtonHandler(int index) {
    IStylizeable* head = Head();
    if (!head) return;
    head->PreviewStyle(index);
    OnStylizeablePreviewed.Raise(head, index);
    Engine::Button* button = Slot(previewButtons, static_cast<size_t>(index));
    if (Engine::Transform* parent = button ? button->transform()->parent() : nullptr) {
        // Ends a punch still running from an earlier tap, so that two tweens do not work on the
        // same scale. The punch is on the button's parent, not on the button itself.
        Engine::Tweens::Kill(parent, true);
        Engine::Tweens::PunchScale(parent, {0.1f, 0.1f, 0.1f}, 0.25f, 2, 0.15f);
    }
}

// Applies the choice to the head room. The order matters: the room is styled and the experience
// granted before the room leaves the queue, since leaving it changes the head. With isPaidWithHC
// true no video is requested, even if the button carries a reward.
void StyleSelectionPanel::SelectButtonHandler(int index, bool isPaidWithHC) {
    IStylizeable* head = Head();
    if (!head) return;
    const std::vector<Styles::StyleSO*> options = head->GetStyleOptions();
    // Checked before anything changes. With three options, indexes 0 to 2 pass and 3 is refused; a
    // null entry is refused too, which makes the dereference below valid.
    if (index < 0 || index >= static_cast<int>(options.size()) || !options[static_cast<size_t>(index)]) {
        Logging::Logger::Log("Style option " + std::to_string(index) + " is not offered; nothing was chosen.",
                             Logging::LogLevel::Warning, this);
        return;
    }
    OnStylizeablePreviewed.Raise(head, index);
    head->SetStyleIndex(index);
    HandleExpBenefits(*options[static_cast<size_t>(index)]);
    // Raises the removal event, so by the time this returns the panel shows the next room or has
    // been closed. The local head pointer still means the room just styled.
    UnregisterStylizeableFromPanel();

    Engine::Button* button = Slot(selectButtons, static_cast<size_t>(index));
    // The style and its experience are granted already; the video's outcome changes nothing.
    if (Ads::AdRewards::AdReward* reward = isPaidWithHC ? nullptr : RewardOf(button))
        if (Ads::AdsManager* ads = Ads::AdsManager::Instance()) ads->AcceptRewardedVideoAd(reward);
    if (button) {
        Engine::Tweens::Kill(button->transform(), true);
        Engine::Tweens::PunchScale(button->transform(), {0.1f, 0.1f, 0.1f}, 0.2f, 2, 0.2f);
    }
}

void StyleSelectionPanel::SelectWithHCButtonHandler() {
    IStylizeable* head = Head();
    if (!CurrencySystem::CurrencyManager::Instance() || !head) return;
    // The featured option has index 2, so a room needs at least three options; with two, 2 <= 2
    // holds and the method ends before any payment is attempted.
    if (static_cast<int>(head->GetStyleOptions().size()) <= kFeaturedOption) {
        Logging::Logger::Log("This room offers no featured style to buy.", Logging::LogLevel::Warning, this);
        return;
    }
    // Too little hard currency: the shop opens at its hard-currency offers and hides this panel; the room
    // stays queued, and the panel comes back when the shop closes.
    if (Ads::PayHardCurrencyOrOpenShop(hardCurrencyPrice)) SelectButtonHandler(kFeaturedOption, true);
}

void StyleSelectionPanel::HandleExpBenefits(const Styles::StyleSO& styleData) {
    if (LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance())
        levels->AddExperience(styleData.ExpBenefit);
}

// The base call comes first, so listeners to the opened event run before this panel's object is
// activated.
void StyleSelectionPanel::Open(std::function<void()> onComplete, bool instant) {
    UIElement::Open(std::move(onComplete), instant);
    SetPanelVisibility(true);
}

void StyleSelectionPanel::Hide(std::function<void()> onComplete, bool instant) {
    UIElement::Hide(std::move(onComplete), instant);
    SetPanelVisibility(false);
}

void StyleSelectionPanel::Close(std::function<void()> onComplete, bool instant) {
    UIElement::Close(std::move(onComplete), instant);
    SetPanelVisibility(false);
}

// Reads the object's own active flag, which can differ from IsVisible: the base operations change
// IsVisible before SetPanelVisibility runs, so only this flag still tells the old state there.
bool StyleSelectionPanel::IsPanelShown() const {
    const Engine::Transform* parent = panelParent.Get();
    return parent && parent->gameObject()->activeSelf();
}

// Starts from zero whatever the current scale is, so a panel already at full size grows in again
// when the next room comes up.
void StyleSelectionPanel::ScaleIn() {
    Engine::Transform* parent = panelParent.Get();
    if (!parent) return;
    parent->localScale = {0, 0, 0};
    parent->MarkChanged();
    Engine::Tweens::Scale(parent, 1.0f, kScaleInDuration);
}

// Does nothing when the panel is already in the wanted state, so pause holds and releases stay
// paired: Hide followed by Close releases once, because the second call returns at the test.
void StyleSelectionPanel::SetPanelVisibility(bool state) {
    Engine::Transform* parent = panelParent.Get();
    if (!parent || IsPanelShown() == state) return;
    parent->gameObject()->SetActive(state);
    SetCamera(state);
    // When showing, SetCamera may already have started a scale-in through MoveCamera. That tween
    // is ended here and a fresh one started below, which also covers the case where MoveCamera
    // returned early for want of a camera or room.
    Engine::Tweens::Kill(parent, true);
    if (state) {
        PanelPause::Hold(this);
        ScaleIn();
    } else {
        PanelPause::Release(this);
    }
}

// The parameter is the panel's state, and the camera behaviours get the opposite. Showing (true)
// acts on a behaviour that is enabled and turns it off; hiding (false) acts on one that is
// disabled and turns it on. One already in the right state is left alone.
void StyleSelectionPanel::SetCamera(bool state) {
    if (CameraFollow* follow = followCamera.Get(); follow && follow->isFollowEnabled == state)
        follow->ToggleFollow(!state);
    if (CameraFocus* focus = focusCamera.Get(); focus && focus->isFocusEnabled == state)
        focus->isFocusEnabled = !state;
    // Runs after follow and focus are off, so they do not compete with the camera tween. On
    // hiding, no move is started here.
    if (state) MoveCamera(Head());
}

void StyleSelectionPanel::MoveCamera(IStylizeable* stylizeable) {
    Engine::Camera* camera = mainCamera.Get();
    if (!stylizeable || !camera) return;
    Engine::Transform* view = camera->transform();
    Engine::Tweens::Kill(view, true);
    if (Engine::Transform* parent = panelParent.Get()) Engine::Tweens::Kill(parent, true);
    const Engine::Transform* room = stylizeable->StylizeableTransform();
    if (!room) return;
    const Engine::Vector3 p = room->position();
    // The view goes 14 above the room and 10 back along z: a room at (3, 0, 5) puts the camera at
    // (3, 14, -5), pitched down by 60 degrees. The move ends after 0.75 s, the turn after 1.25 s.
    Engine::Tweens::Move(view, {p.x, p.y + 14, p.z - 10}, 0.75f);
    Engine::Tweens::Rotate(view, {60, 0, 0}, 1.25f);
    ScaleIn();
}

namespace {
// Lists the editor-set fields only. The price, the camera references and the queue are filled at
// run time.
const auto g_registration = Engine::TypeRegistry::Component<StyleSelectionPanel>("StyleSelectionPanel")
                                .Inherits<UIElement>()
                                .Field("panelParent", &StyleSelectionPanel::panelParent)
                                .Field("thumbnailImages", &StyleSelectionPanel::thumbnailImages)
                                .Field("expBenefitsTexts", &StyleSelectionPanel::expBenefitsTexts)
                                .Field("genericBenefitsTexts", &StyleSelectionPanel::genericBenefitsTexts)
                                .Field("selectButtons", &StyleSelectionPanel::selectButtons)
                                .Field("previewButtons", &StyleSelectionPanel::previewButtons)
                                .Field("selectWithHCButton", &StyleSelectionPanel::selectWithHCButton)
                                .Field("hardCurrencyPriceText", &StyleSelectionPanel::hardCurrencyPriceText);
}

} // namespace Ostrel
