/*
 * Puts the engine's global state into a known start condition before each test and steps it by
 * hand on a virtual clock. Setup points the data path, clock, random seed and log at the fixture,
 * and teardown detaches the path and log again. The stepping helpers all go through Frame, which
 * moves the clock before running the frame.
 */
#include "support/EngineFixture.h"

#include "engine/async/WorkerPool.h"
#include "engine/core/Random.h"

#include <atomic>
#include <unistd.h>

namespace TestSupport {

void EngineFixture::SetUp() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // tests within one process.
    dataDir = std::filesystem::temp_directory_path() /
              ("gamecafe-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can be reused, so a folder left by an earlier run is cleared first.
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
    // Runs while the sink is still set, so lines logged during the reset are captured. The sink
    // holds a pointer to this fixture and must be removed before the fixture goes.
    Engine::Runtime::Get().Reset();
    Engine::Log::SetSink({});
    Engine::Log::SetEnabled(true);
    Engine::Application::SetPersistentDataPath({});
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the teardown.
    std::filesystem::remove_all(dataDir, ec);
}

void EngineFixture::Frame(double dt) {
    if (settleFileWork) Engine::WorkerPool::WaitIdle();
    clock.Advance(dt);
    Engine::Runtime::Get().RunFrame();
    if (settleFileWork) Engine::WorkerPool::WaitIdle();
}

void EngineFixture::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i)
        Frame(dt);
}

void EngineFixture::RunSeconds(double seconds, double dt) {
    // The small margin absorbs rounding. Ten steps of 0.1 from zero add up to just under 1.0,
    // which would otherwise cost an eleventh frame.
    double end = clock.now + seconds - 1e-9;
    while (clock.now < end)
        Frame(dt);
}

bool EngineFixture::RunUntil(const std::function<bool()>& done, double seconds, double dt) {
    double end = clock.now + seconds - 1e-9;
    while (clock.now < end) {
        if (done()) return true;
        Frame(dt);
    }
    // The last frame may have fulfilled the condition, so it is tested once more. With zero
    // seconds no frame runs and this is the only test.
    return done();
}

int EngineFixture::CountLines(const std::string& text) const {
    int n = 0;
    for (auto& l : logLines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int EngineFixture::CountLines(Engine::LogType type, const std::string& text) const {
    int n = 0;
    for (auto& l : logLines)
        if (l.type == type && l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace TestSupport
