// The settings panel: the three switches start on, each toggle stores its value and acts at once (the
// global audio pause, the haptics switch, the joystick's stored value), the taps each gives, and the values
// read back on the next launch.
#include "UiGameFixture.h"

#include "UI/SettingsPanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

namespace UiGameTests {
namespace {

// The tests click the toggles by name and compare four places: the panel's own status fields, the
// stored values, the sprites and texts shown, and the engine-wide switches for haptics and audio.
// MakePanel builds a whole panel and points the fixture's members at its parts. Building a second
// one after Restart stands for the next launch, and the members then refer to the new panel.
class SettingsPanelTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        // The haptics switch, the tap counters and the audio pause are global and would carry over
        // from one test to the next, so they go back to their defaults first.
        Engine::Haptics::ResetForTests();
        Engine::AudioListener::ResetForTests();
    }
    // A button of its own place on a screen canvas, so that a click by name lands on it.
    Engine::Button* MakeButton(const std::string& name) {
        // The canvas is made for the first button and shared by the rest. A test that calls
        // Restart must set the pointer to null, or the next button would be given a parent from
        // the previous launch.
        if (!canvas) {
            canvas = CreateObject("Canvas");
            canvas->AddComponent<Engine::Canvas>();
        }
        Engine::GameObject* go = CreateObject(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rect = go->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({80, 80});
        // The buttons are 80 wide and their centres 100 apart, which leaves gaps of 20, so no
        // button covers another and takes its click. The first is at -300 and the fifth at 100.
        // The counter runs on through a restart, so a second panel in the same test begins at 200.
        rect->SetAnchoredPosition({-300.0f + 100.0f * static_cast<float>(buttons++), 0});
        go->AddComponent<Engine::Image>();
        return go->AddComponent<Engine::Button>();
    }
    Engine::GameObject* canvas = nullptr;
    int buttons = 0;
    // A panel with every reference set, built inactive so that it wakes with them.
    SettingsPanel* MakePanel() {
        Engine::GameObject* go = CreateObject("Settings");
        go->SetActive(false);
        auto* panel = go->AddComponent<SettingsPanel>();
        parent = CreateObject("Settings Parent");
        panel->settingsPanelParent = parent;
        panel->panelContentParent = CreateObject("Settings Content")->transform();
        panel->backgroundFadeImage = CreateObject("Fade")->AddComponent<Engine::Image>();
        // The chained assignments here and below give the same object to the panel and to the
        // fixture, so the tests can read what the panel shows without searching for it.
        panel->hapticStatusImage = haptic = CreateObject("Haptic Status")->AddComponent<Engine::Image>();
        panel->soundStatusImage = sound = CreateObject("Sound Status")->AddComponent<Engine::Image>();
        panel->joystickStatusImage = joystick =
            CreateObject("Joystick Status")->AddComponent<Engine::Image>();
        panel->joystickStatusText = label = Label("Joystick Label", "");
        panel->showSettingsButton = MakeButton("Show Settings");
        panel->hideSettingsButton = MakeButton("Hide Settings");
        panel->hapticsControllerButon = hapticToggle = MakeButton("Haptic Toggle");
        panel->soundsControllerButton = soundToggle = MakeButton("Sound Toggle");
        panel->joystickControllerButon = joystickToggle = MakeButton("Joystick Toggle");
        // The sprites are plain strings, all different, so a comparison shows exactly which one
        // the panel chose.
        panel->buttonActiveSprite = "active";
        panel->buttonDeactiveSprite = "inactive";
        panel->buttonBigActiveSprite = "big active";
        panel->buttonBigDeactiveSprite = "big inactive";
        panel->hapticsOnSprite = "haptics on";
        panel->hapticsOffSprite = "haptics off";
        panel->soundsOnSprite = "sounds on";
        panel->soundsOffSprite = "sounds off";
        panel->joystickOnSprite = "joystick on";
        panel->joystickOffSprite = "joystick off";
        go->SetActive(true);
        // A frame passes before the panel is handed out, so that start-up work due in the first
        // frame is done before a test looks at it.
        Frame();
        return panel;
    }
    static const std::string& Sprite(Engine::Button* button) {
        // Reads the image on the button's own object, which MakeButton puts there, as opposed to
        // the separate status image.
        return button->GetComponent<Engine::Image>()->sprite;
    }
    // The default of -1 keeps a key that was never stored apart from a stored 0 (off) or 1 (on).
    int Stored(const std::string& key) { return store->GetData<int>(key, -1); }

    Engine::GameObject* parent = nullptr;
    Engine::Image *haptic = nullptr, *sound = nullptr, *joystick = nullptr;
    Engine::TextLabel* label = nullptr;
    Engine::Button *hapticToggle = nullptr, *soundToggle = nullptr, *joystickToggle = nullptr;
};

TEST_F(SettingsPanelTest, WithNothingStoredEverySwitchIsOn) {
    SettingsPanel* panel = MakePanel();
    EXPECT_EQ(panel->hapticsStatus, 1);
    EXPECT_EQ(panel->soundsStatus, 1);
    EXPECT_EQ(panel->joystickStatus, 1);
    EXPECT_EQ(haptic->sprite, "haptics on");
    EXPECT_EQ(sound->sprite, "sounds on");
    EXPECT_EQ(joystick->sprite, "joystick on");
    EXPECT_EQ(Sprite(hapticToggle), "active");
    // The joystick toggle uses the big pair of background sprites, where the haptic toggle uses
    // the ordinary one.
    EXPECT_EQ(Sprite(joystickToggle), "big active");
    EXPECT_EQ(label->text, "JOYSTICK\nENABLED");
    // The switches being on doesn't open the panel: its parent is hidden once the panel has
    // started.
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(Engine::Haptics::IsEnabled());
    EXPECT_FALSE(Engine::AudioListener::pause());
}

TEST_F(SettingsPanelTest, TogglingSoundPausesAudioAtOnceAndTheNextLaunchStartsPaused) {
    SettingsPanel* panel = MakePanel();
    // The counts are taken before the click, so the comparison below measures the one medium tap
    // that this toggle gives.
    const auto taps = Engine::Haptics::TapCounts();
    ASSERT_TRUE(Engine::UiDriver::Click("Sound Toggle"));
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_EQ(Stored("soundStatus"), 0);
    EXPECT_EQ(sound->sprite, "sounds off");
    EXPECT_EQ(Sprite(soundToggle), "inactive");
    EXPECT_EQ(Engine::Haptics::TapCounts().medium, taps.medium + 1);
    EXPECT_EQ(panel->soundsStatus, 0);

    Restart();
    // MakeButton then builds a new canvas for the second launch instead of using the old one.
    canvas = nullptr;
    // The pause set by the first launch is lifted, and checked to be lifted, so that the pause
    // seen after MakePanel can come only from the stored 0.
    Engine::AudioListener::ResetForTests();
    ASSERT_FALSE(Engine::AudioListener::pause());
    MakePanel();
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_EQ(sound->sprite, "sounds off");
    // This click starts from the stored off value, so it lifts the pause and stores 1 again.
    ASSERT_TRUE(Engine::UiDriver::Click("Sound Toggle"));
    EXPECT_FALSE(Engine::AudioListener::pause());
    EXPECT_EQ(Stored("soundStatus"), 1);
}

TEST_F(SettingsPanelTest, TogglingHapticsGivesNoTapEitherWay) {
    SettingsPanel* panel = MakePanel();
    const auto before = Engine::Haptics::TapCounts();
    ASSERT_TRUE(Engine::UiDriver::Click("Haptic Toggle"));
    EXPECT_FALSE(Engine::Haptics::IsEnabled());
    EXPECT_EQ(Stored("hapticStatus"), 0);
    EXPECT_EQ(haptic->sprite, "haptics off");
    EXPECT_EQ(Sprite(hapticToggle), "inactive");
    // The two clicks take different ways to the same silence. Switching off asks for no tap at
    // all. Switching on asks for its tap before haptics are enabled again, so that request is
    // counted as suppressed, which accounts for the single increase below.
    ASSERT_TRUE(Engine::UiDriver::Click("Haptic Toggle"));
    EXPECT_TRUE(Engine::Haptics::IsEnabled());
    EXPECT_EQ(Stored("hapticStatus"), 1);
    EXPECT_EQ(panel->hapticsStatus, 1);
    const auto after = Engine::Haptics::TapCounts();
    EXPECT_EQ(after.light, before.light);
    EXPECT_EQ(after.medium, before.medium);
    EXPECT_EQ(after.suppressed, before.suppressed + 1) << "the tap asked for while still off";

    Restart();
    canvas = nullptr;
    // The clicks above ended with a stored 1, so the off value is written directly before the
    // second launch.
    store->SetData<int>("hapticStatus", 0);
    MakePanel();
    EXPECT_FALSE(Engine::Haptics::IsEnabled()) << "a stored off switches the haptics off at start";
}

TEST_F(SettingsPanelTest, TheJoystickToggleReadsTheStoredValueAndAMissingValueCountsAsOn) {
    SettingsPanel* panel = MakePanel();
    // With no key stored the first click must treat the joystick as on, so it stores 0. Had the
    // missing value counted as off, the click would have stored 1.
    ASSERT_FALSE(store->HasKey("joystickStatus"));
    const int medium = Engine::Haptics::TapCounts().medium;
    ASSERT_TRUE(Engine::UiDriver::Click("Joystick Toggle"));
    EXPECT_EQ(Stored("joystickStatus"), 0);
    EXPECT_EQ(label->text, "JOYSTICK\nDISABLED");
    EXPECT_EQ(joystick->sprite, "joystick off");
    EXPECT_EQ(Sprite(joystickToggle), "big inactive");
    EXPECT_EQ(Engine::Haptics::TapCounts().medium, medium + 1);

    // Written elsewhere meanwhile: the toggle goes by the stored value, not by its own field.
    store->SetData<int>("joystickStatus", 1);
    ASSERT_EQ(panel->joystickStatus, 0);
    ASSERT_TRUE(Engine::UiDriver::Click("Joystick Toggle"));
    EXPECT_EQ(Stored("joystickStatus"), 0);
}

TEST_F(SettingsPanelTest, BothButtonsToggleThePanelWithALightTapEachWay) {
    SettingsPanel* panel = MakePanel();
    const int light = Engine::Haptics::TapCounts().light;
    ASSERT_TRUE(Engine::UiDriver::Click("Show Settings"));
    EXPECT_TRUE(panel->activeStatus);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(parent->activeSelf());
    // Half a second lets the opening finish before the other button is clicked.
    RunSeconds(0.5);
    ASSERT_TRUE(Engine::UiDriver::Click("Hide Settings"));
    EXPECT_FALSE(panel->activeStatus);
    // The status turns false with the click, but the parent stays active while the content shrinks
    // and is switched off after that. Code that needs to know whether the panel is open should
    // therefore not go by the parent alone.
    EXPECT_TRUE(parent->activeSelf()) << "hidden when the content has shrunk";
    RunSeconds(0.5);
    EXPECT_FALSE(parent->activeSelf());
    // One light tap for showing and one for hiding; the count is read before the last part, which
    // shows the panel again.
    EXPECT_EQ(Engine::Haptics::TapCounts().light, light + 2);

    ASSERT_TRUE(Engine::UiDriver::Click("Show Settings"));
    // Hide is called straight after the click, with the opening still under way. Unlike the button
    // it waits for no shrinking: parent and status are both off when it returns.
    panel->Hide();
    EXPECT_FALSE(parent->activeSelf()) << "hidden at once";
    EXPECT_FALSE(panel->activeStatus);
}

} // namespace
} // namespace UiGameTests
