#pragma once
// RewardPopupUI: the screen popup of the world rewards: watch a video, pay hard currency, or decline. A popup
// with a decline button holds the game's pause (PanelPause) while it is shown. Popups start closed.
#include "UI/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel::Ads::AdRewards {

class RewardPopupUI : public UIElement {
public:
    static constexpr float kShowSeconds = 0.15f;
    static constexpr float kHideSeconds = 0.4f;

    // Editor-set; each may be absent.
    Engine::Ref<Engine::GameObject> popupCanvas;
    Engine::Ref<Engine::Transform> popupContentTransform;
    Engine::Ref<Engine::TextLabel> hardCurrencyPriceText;
    Engine::Ref<Engine::Button> GetWithVideoButton;
    Engine::Ref<Engine::Button> GetWithHCButton;
    Engine::Ref<Engine::Button> DeclineButton;

    Engine::Ref<Engine::Image> getWithVideoButtonImage;
    bool isPopupActivated = false;
    int HardCurrencyPrice = 0;

    RewardPopupUI() { SetReceivesUpdates(false); }
    void Start() override;
    void OnDisable() override;

    void Init(std::function<void()> onVideo, std::function<void()> onHardCurrency,
              std::function<void()> onDecline);
    void SetHardCurrencyPrice(int price);
    virtual void ShowPopup();
    virtual void HidePopup(std::function<void()> onComplete = {});
    // The video button's image shows `sprite` (an asset address), e.g. a "free" face in place of "watch".
    void SetWatchButtonSprite(const std::string& sprite);
    // Tints the price text; the next price refresh (every show) sets white or red again.
    void SetPriceTextColor(Engine::Color color);

private:
    bool ValidatePopup() const { return popupCanvas && popupContentTransform; }
    void ValidateRewardedVideo();
    void RefreshPriceText();
};

// The money suitcase's popup: it also shows the amount.
class MoneyRewardPopupUI : public RewardPopupUI {
public:
    Engine::Ref<Engine::TextLabel> moneyRewardText;
    // "+$500".
    void SetRewardText(int amount);
};

class HoverboardRewardPopupUI : public RewardPopupUI {};
class MiningRewardPopupUI : public RewardPopupUI {};

} // namespace Ostrel::Ads::AdRewards
