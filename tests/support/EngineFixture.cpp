#include "support/EngineFixture.h"

#include "engine/core/Random.h"

#include <atomic>
#include <unistd.h>

namespace TestSupport {

void EngineFixture::SetUp() {
    static std::atomic<int> counter{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("gamecafe-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Engine::Runtime::Get().Reset();
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Time::SetRealClock(clock.Source());
    Engine::Random::InitState(12345);
    Engine::Log::SetEnabled(true);
    Engine::Log::ClearUnobservedFailures();
    Engine::Log::SetSink([this](const Engine::LogLine& l) { logLines.push_back(l); });
}

void EngineFixture::TearDown() {
    Engine::Runtime::Get().Reset();
    Engine::Log::SetSink({});
    Engine::Log::SetEnabled(true);
    Engine::Application::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void EngineFixture::Step(double dt) {
    clock.Advance(dt);
    Engine::Runtime::Get().RunFrame();
}

void EngineFixture::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void EngineFixture::RunFor(double seconds, double dt) {
    double end = clock.now + seconds - 1e-9;
    while (clock.now < end) Step(dt);
}

bool EngineFixture::LogContains(const std::string& text) const {
    for (auto& l : logLines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace TestSupport
