/*
 * Runs the settings panel and its three switches for haptics, sound and joystick, each kept as 1
 * for on and 0 for off. Awake loads the stored values, shows them and applies haptics and sound;
 * after that each button handler flips its own field, stores it and refreshes the pictures.
 * Opening and closing go through the UIElement base first and then animate the content, with
 * activeStatus recording which way the next press goes.
 */
#include "UI/SettingsPanel.h"

#include "SaveUtility/SimpleSave.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"

namespace {

// Ignores a null image, so callers can pass an unwired reference or a failed GetComponent
// directly.
void SetSprite(Engine::Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

} // namespace

// Falls back to 1, so a setting counts as on when it was never stored or when there is no store.
int SettingsPanel::ReadStatus(const std::string& key) {
    auto* store = Ostrel::SaveUtility::SimpleSave::Instance();
    return store ? store->GetData<int>(key, 1) : 1;
}

void SettingsPanel::StoreStatus(const std::string& key, int value) {
    if (auto* store = Ostrel::SaveUtility::SimpleSave::Instance()) store->SetData<int>(key, value);
}

// The three fields have to be read before ShowStatus, which draws from them. The panel is switched
// off directly and not through Close, so loading causes no fade and no haptic pulse.
void SettingsPanel::Awake() {
    hapticsStatus = ReadStatus(hapticPrefKey);
    soundsStatus = ReadStatus(soundPrefKey);
    joystickStatus = ReadStatus(joystickPrefKey);
    ShowStatus();
    if (Engine::GameObject* parent = settingsPanelParent.Get()) parent->SetActive(false);
    Engine::Haptics::SetEnabled(hapticsStatus == 1);
    // The listener takes a pause flag, the reverse of the setting: 0 for sound off means paused.
    Engine::AudioListener::SetPause(soundsStatus == 0);
}

void SettingsPanel::Start() {
    // Skips buttons that aren't wired, so a panel may lack some of them. Each subscription carries
    // its own member pointer, copied into the callback.
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (SettingsPanel::*handler)()) {
        if (Engine::Button* b = button.Get())
            b->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
    };
    bind(showSettingsButton, &SettingsPanel::HandleSettingsButton);
    // Shares the handler of the show button, because that handler chooses the direction itself.
    bind(hideSettingsButton, &SettingsPanel::HandleSettingsButton);
    bind(hapticsControllerButon, &SettingsPanel::HandleHapticControllerButton);
    bind(soundsControllerButton, &SettingsPanel::HandleSoundControllerButton);
    bind(joystickControllerButon, &SettingsPanel::HandleJoystickControllerButton);
}

// Redraws everything from the fields alone, so it has to be called after a field changes. Each
// setting has a status picture and also the background image on its own button.
void SettingsPanel::ShowStatus() {
    SetSprite(hapticStatusImage.Get(), hapticsStatus == 1 ? hapticsOnSprite : hapticsOffSprite);
    SetSprite(soundStatusImage.Get(), soundsStatus == 1 ? soundsOnSprite : soundsOffSprite);
    if (Engine::Button* b = hapticsControllerButon.Get())
        SetSprite(b->GetComponent<Engine::Image>(),
                  hapticsStatus == 1 ? buttonActiveSprite : buttonDeactiveSprite);
    if (Engine::Button* b = soundsControllerButton.Get())
        SetSprite(b->GetComponent<Engine::Image>(),
                  soundsStatus == 1 ? buttonActiveSprite : buttonDeactiveSprite);
    ShowJoystickStatus(joystickStatus == 1);
}

// Kept apart from the other two because the joystick has larger button sprites and a text label,
// and because its handler redraws only this part.
void SettingsPanel::ShowJoystickStatus(bool on) {
    SetSprite(joystickStatusImage.Get(), on ? joystickOnSprite : joystickOffSprite);
    if (Engine::Button* b = joystickControllerButon.Get())
        SetSprite(b->GetComponent<Engine::Image>(), on ? buttonBigActiveSprite : buttonBigDeactiveSprite);
    if (Engine::TextLabel* label = joystickStatusText.Get())
        label->text = on ? "JOYSTICK\nENABLED" : "JOYSTICK\nDISABLED";
}

// Decides by activeStatus and not by whether the parent object is active, since the parent stays
// active while the closing animation runs.
void SettingsPanel::HandleSettingsButton() {
    if (activeStatus)
        Close();
    else
        Open();
}

// The callback and the instant flag are passed to the base alone; the fade and scale below use
// their own fixed durations.
void SettingsPanel::Open(std::function<void()> onComplete, bool instant) {
    UIElement::Open(std::move(onComplete), instant);
    // Switched on before the tweens start, so that the animation can be seen.
    if (Engine::GameObject* parent = settingsPanelParent.Get()) parent->SetActive(true);
    Engine::Tweens::Fade(backgroundFadeImage.Get(), 1, kFadeDuration);
    if (Engine::Transform* content = panelContentParent.Get()) {
        // Starts from nothing, whatever size an earlier animation left behind.
        content->localScale = {0, 0, 0};
        content->MarkChanged();
        Engine::Tweens::Scale(content, 1.0f, kScaleDuration);
    }
    Engine::Haptics::Light();
    activeStatus = true;
}

void SettingsPanel::Close(std::function<void()> onComplete, bool instant) {
    UIElement::Close(std::move(onComplete), instant);
    Engine::Tweens::Fade(backgroundFadeImage.Get(), 0, kFadeDuration);
    if (Engine::Transform* content = panelContentParent.Get()) {
        // Set to full size first, so the shrink looks the same even if the opening hadn't
        // finished.
        content->localScale = {1, 1, 1};
        content->MarkChanged();
        // The callback captures a reference to the parent and not this panel, so it can still run
        // its check if the panel is gone by then.
        Engine::Ref<Engine::GameObject> parent = settingsPanelParent;
        // The parent is switched off only when the shrink is over; doing it now would hide the
        // animation.
        Engine::Tweens::Scale(content, 0.0f, kScaleDuration).OnComplete([parent] {
            if (Engine::GameObject* p = parent.Get()) p->SetActive(false);
        });
    } else if (Engine::GameObject* parent = settingsPanelParent.Get()) {
        // With no content to shrink there is nothing to wait for, so the parent goes off at once.
        parent->SetActive(false);
    }
    Engine::Haptics::Light();
    // Changes straight away and not at the end of the shrink, so a press during the animation
    // already counts as a request to open.
    activeStatus = false;
}

// The direct way out: it has no fade, shrink or haptic pulse of its own, and the parent goes off
// in the same call.
void SettingsPanel::Hide(std::function<void()> onComplete, bool instant) {
    UIElement::Hide(std::move(onComplete), instant);
    if (Engine::GameObject* parent = settingsPanelParent.Get()) parent->SetActive(false);
    activeStatus = false;
}

// Unlike the other two handlers it gives no pulse when switching off. The field is changed before
// ShowStatus reads it.
void SettingsPanel::HandleHapticControllerButton() {
    if (hapticsStatus == 1) {
        hapticsStatus = 0;
        StoreStatus(hapticPrefKey, 0);
        Engine::Haptics::SetEnabled(false);
    } else {
        hapticsStatus = 1;
        StoreStatus(hapticPrefKey, 1);
        // Asked for while the switch is still off, so it is not felt.
        Engine::Haptics::Light();
        Engine::Haptics::SetEnabled(true);
    }
    ShowStatus();
}

void SettingsPanel::HandleSoundControllerButton() {
    // Any value other than 1 becomes 1, so an odd stored number is put right by the first press.
    soundsStatus = soundsStatus == 1 ? 0 : 1;
    Engine::AudioListener::SetPause(soundsStatus == 0);
    ShowStatus();
    StoreStatus(soundPrefKey, soundsStatus);
    Engine::Haptics::Medium();
}

void SettingsPanel::HandleJoystickControllerButton() {
    // Reads the store again, so the press flips the latest stored value and not the one loaded in
    // Awake. If the field says 1 but 0 has been stored since, the result is 1.
    joystickStatus = ReadStatus(joystickPrefKey);
    joystickStatus = joystickStatus == 1 ? 0 : 1;
    ShowJoystickStatus(joystickStatus == 1);
    StoreStatus(joystickPrefKey, joystickStatus);
    Engine::Haptics::Medium();
}

namespace {
// The strings are the names the fields are registered under, so those spelled "Buton" have to be
// referred to in just that spelling.
const auto g_registration = Engine::TypeRegistry::Component<SettingsPanel>("SettingsPanel")
                                .Inherits<UIElement>()
                                .Field("settingsPanelParent", &SettingsPanel::settingsPanelParent)
                                .Field("panelContentParent", &SettingsPanel::panelContentParent)
                                .Field("backgroundFadeImage", &SettingsPanel::backgroundFadeImage)
                                .Field("hapticStatusImage", &SettingsPanel::hapticStatusImage)
                                .Field("soundStatusImage", &SettingsPanel::soundStatusImage)
                                .Field("joystickStatusImage", &SettingsPanel::joystickStatusImage)
                                .Field("joystickStatusText", &SettingsPanel::joystickStatusText)
                                .Field("showSettingsButton", &SettingsPanel::showSettingsButton)
                                .Field("hideSettingsButton", &SettingsPanel::hideSettingsButton)
                                .Field("hapticsControllerButon", &SettingsPanel::hapticsControllerButon)
                                .Field("soundsControllerButton", &SettingsPanel::soundsControllerButton)
                                .Field("joystickControllerButon", &SettingsPanel::joystickControllerButon)
                                .Field("buttonActiveSprite", &SettingsPanel::buttonActiveSprite)
                                .Field("buttonDeactiveSprite", &SettingsPanel::buttonDeactiveSprite)
                                .Field("buttonBigActiveSprite", &SettingsPanel::buttonBigActiveSprite)
                                .Field("buttonBigDeactiveSprite", &SettingsPanel::buttonBigDeactiveSprite)
                                .Field("hapticsOnSprite", &SettingsPanel::hapticsOnSprite)
                                .Field("hapticsOffSprite", &SettingsPanel::hapticsOffSprite)
                                .Field("soundsOnSprite", &SettingsPanel::soundsOnSprite)
                                .Field("soundsOffSprite", &SettingsPanel::soundsOffSprite)
                                .Field("joystickOnSprite", &SettingsPanel::joystickOnSprite)
                                .Field("joystickOffSprite", &SettingsPanel::joystickOffSprite);
}
