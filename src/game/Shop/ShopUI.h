#pragma once
// ShopUI: the full-screen shop that fades in over the café. While it is hidden the buttons group (the HUD's
// ways into it) is shown and the panel takes no input; shown, the other way round. OnShopEnabled tells
// whether it was shown or hidden, before the fade starts.
#include "UI/UIElement.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class CanvasGroup;
class ScrollRect;
} // namespace Engine

namespace Ostrel::Shop {

class ShopUI : public UIElement {
public:
    // Editor-set.
    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::CanvasGroup> panelCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> buttonsCanvasGroup;
    float panelFadeDuration = 0.2f;
    Engine::Ref<Engine::ScrollRect> _scrollRect;

    Engine::Event<bool> OnShopEnabled;

    static ShopUI* Instance() { return instance_.Get(); }
    // The panel takes input.
    bool IsEnabled() const;

    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;
    void Close(std::function<void()> onComplete = {}, bool instant = false) override;
    // Shows the shop (without the panel stack) and scrolls it to the bottom, then calls onComplete.
    void EnableShopMoveToBottom(std::function<void()> onComplete = {});
    void MoveToScrollRectBottom();

    ShopUI() { SetReceivesUpdates(false); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void EnableShop(bool enable, std::function<void()> onComplete, bool instant);
    void EnableButtons(bool enable);

    bool isDuplicate_ = false;
    static inline SceneInstance<ShopUI, DuplicateRule::DestroyGameObject> instance_;
};

} // namespace Ostrel::Shop
