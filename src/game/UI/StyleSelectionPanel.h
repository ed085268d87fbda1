#pragma once
// StyleSelectionPanel: asks the player to choose the style of newly built rooms. Rooms wait in a first-in
// first-out queue; the panel shows the options of the room at the head, lets the player preview each one on
// the room, and applies the chosen one: free, free with a rewarded video, or the featured (third) option for
// hard currency. While it is shown the game is paused (through PanelPause) and the camera looks down on the
// room instead of following the player or making visits.
#include "Room/IStyleSelectionQueue.h"
#include "Room/IStylizeable.h"
#include "UI/UIElement.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <deque>
#include <vector>

namespace Engine {
class Button;
class Camera;
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel {

class CameraFocus;
class CameraFollow;
namespace Styles {
class StyleSO;
}

class StyleSelectionPanel : public UIElement, public IStyleSelectionQueue {
public:
    // Editor-set: the visible panel and one entry per option slot, in slot order.
    Engine::Ref<Engine::Transform> panelParent;
    std::vector<Engine::Ref<Engine::Image>> thumbnailImages;
    std::vector<Engine::Ref<Engine::TextLabel>> expBenefitsTexts;
    std::vector<Engine::Ref<Engine::TextLabel>> genericBenefitsTexts;
    // A select button may carry an AdReward: choosing it then plays a rewarded video.
    std::vector<Engine::Ref<Engine::Button>> selectButtons;
    std::vector<Engine::Ref<Engine::Button>> previewButtons;
    Engine::Ref<Engine::Button> selectWithHCButton;
    Engine::Ref<Engine::TextLabel> hardCurrencyPriceText;

    int hardCurrencyPrice = 0;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<CameraFollow> followCamera;
    Engine::Ref<CameraFocus> focusCamera;

    Engine::Event<IStylizeable*> OnStylizeableRegisteredToPanel;
    Engine::Event<IStylizeable*> OnStylizeableUnregisteredFromPanel;
    // Process-wide: (room, option index) for previews and choices; the stations of the room follow it.
    static inline Engine::Event<IStylizeable*, int> OnStylizeablePreviewed;

    static constexpr int kFeaturedOption = 2;
    static constexpr float kScaleInDuration = 0.4f;

    static StyleSelectionPanel* Instance() { return instance_.Get(); }

    void RegisterStylizeableToQueue(IStylizeable* stylizeable) override;
    void UnregisterStylizeableFromPanel();
    // The room on show; null when the queue is empty.
    IStylizeable* Head() const;
    int QueueCount() const { return static_cast<int>(stylizeableQueue.size()); }

    void PreviewButtonHandler(int index);
    void SelectButtonHandler(int index, bool isPaidWithHC);
    void SelectWithHCButtonHandler();
    void HandleExpBenefits(const Styles::StyleSO& styleData);

    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Close(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;

    StyleSelectionPanel() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

private:
    void StylizeablePanelQueueHandler();
    void SetupStyleSelectionPanel(IStylizeable* stylizeable);
    void SetHardCurrencyPriceText(int price);
    void ValidateRewardedVideo(Engine::Button* button);
    void SetPanelVisibility(bool state);
    void SetCamera(bool state);
    void MoveCamera(IStylizeable* stylizeable);
    bool IsPanelShown() const;
    void ScaleIn();

    std::deque<Engine::Ref<IStylizeable>> stylizeableQueue;
    static inline SceneInstance<StyleSelectionPanel, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
