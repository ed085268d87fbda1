// The haptics switch and its tap counts, and the audio listener's global pause.
#include "support/EngineFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/services/Haptics.h"

#include <thread>
#include <vector>

namespace {

using Engine::AudioListener;
using Engine::Haptics;

using HapticsAndAudioTest = TestSupport::EngineFixture;

// Taps go through both the named helpers and Tap, and the two routes share one set of counts.
TEST_F(HapticsAndAudioTest, OnlyTapsTheSwitchLetsThroughAreFelt) {
    EXPECT_TRUE(Haptics::IsEnabled()) << "on at start";
    Haptics::Light();
    Haptics::Medium();
    Haptics::SetEnabled(false);
    Haptics::Light(); // the settings ask for a tap before switching haptics back on: it is not felt
    Haptics::Medium();
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::SetEnabled(true);
    Haptics::Tap(Engine::HapticTap::Light);
    // Light is 2, one direct call plus the later Tap, and medium is 1. The final 2 matches the two
    // calls made while the switch was off, so a tap that is not felt is still counted.
    EXPECT_EQ(Haptics::TapCounts(), (Haptics::Counts{2, 1, 2}));
}

TEST_F(HapticsAndAudioTest, TapsFromSeveralThreadsAreAllCounted) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i)
                Haptics::Light();
        });
    // The joins must finish before the count is read, and destroying a thread that is still
    // joinable would end the process.
    for (auto& t : threads)
        t.join();
    // Four threads of 1000 taps give 4000; a lost update would leave the total lower.
    EXPECT_EQ(Haptics::TapCounts().light, 4000);
}

TEST_F(HapticsAndAudioTest, TheListenerPauseIsKeptAndEveryWriteRecorded) {
    EXPECT_FALSE(AudioListener::pause());
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Repeating the current value changes no state but still adds an entry, so the list has three.
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(AudioListener::PauseWrites(), (std::vector<bool>{true, true, false}));
}

TEST_F(HapticsAndAudioTest, TheRuntimeResetRestoresTheStartState) {
    // State is moved off its start values first, so that the checks after the reset cannot pass by
    // default.
    Haptics::SetEnabled(false);
    Haptics::Medium();
    AudioListener::SetPause(true);
    Engine::Runtime::Get().Reset();
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_EQ(Haptics::TapCounts(), Haptics::Counts{});
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioListener::PauseWrites().empty());
}

} // namespace
