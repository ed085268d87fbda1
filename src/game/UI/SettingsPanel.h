#pragma once
// SettingsPanel: switches haptics, sound and the on-screen joystick on and off, and keeps the three choices
// in the key-value store ("hapticStatus", "soundStatus", "joystickStatus": 1 on, 0 off, missing = on). The
// sound switch acts through the audio listener's global pause, the haptics switch through the haptics
// switch; the joystick reads its stored value itself.
#include "UI/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

class SettingsPanel : public UIElement {
public:
    // Editor-set objects.
    Engine::Ref<Engine::GameObject> settingsPanelParent;
    Engine::Ref<Engine::Transform> panelContentParent;
    Engine::Ref<Engine::Image> backgroundFadeImage;
    Engine::Ref<Engine::Image> hapticStatusImage;
    Engine::Ref<Engine::Image> soundStatusImage;
    Engine::Ref<Engine::Image> joystickStatusImage;
    Engine::Ref<Engine::TextLabel> joystickStatusText;
    Engine::Ref<Engine::Button> showSettingsButton;
    Engine::Ref<Engine::Button> hideSettingsButton;
    Engine::Ref<Engine::Button> hapticsControllerButon;
    Engine::Ref<Engine::Button> soundsControllerButton;
    Engine::Ref<Engine::Button> joystickControllerButon;
    // Editor-set pictures (image addresses).
    std::string buttonActiveSprite, buttonDeactiveSprite;
    std::string buttonBigActiveSprite, buttonBigDeactiveSprite;
    std::string hapticsOnSprite, hapticsOffSprite;
    std::string soundsOnSprite, soundsOffSprite;
    std::string joystickOnSprite, joystickOffSprite;

    int hapticsStatus = 1;
    int soundsStatus = 1;
    int joystickStatus = 1;
    const std::string hapticPrefKey = "hapticStatus";
    const std::string soundPrefKey = "soundStatus";
    const std::string joystickPrefKey = "joystickStatus";
    bool activeStatus = false;

    static constexpr float kFadeDuration = 0.25f;
    static constexpr float kScaleDuration = 0.4f;

    // Both buttons toggle the panel.
    void HandleSettingsButton();
    void HandleHapticControllerButton();
    void HandleSoundControllerButton();
    void HandleJoystickControllerButton();

    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Close(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;

    SettingsPanel() { SetReceivesUpdates(false); }
    void Awake() override;
    void Start() override;

private:
    static int ReadStatus(const std::string& key);
    static void StoreStatus(const std::string& key, int value);
    void ShowStatus();
    void ShowJoystickStatus(bool on);
};
