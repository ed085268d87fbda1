#pragma once
// A clean engine with the serialiser set up, the file layer's lines switched on, and helpers for the data
// folder's files, for awaiting tasks on the frame loop and for holding file work back (a slow disk).
#include "serialization/HexBytes.h"
#include "support/EngineFixture.h"

#include "SaveUtility/MessagePackInitializer.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveLoad.h"
#include "SaveUtility/SaveableComponent.h"
#include "SaveUtility/WorkstationData.h"
#include "Utils/Logger.h"
#include "engine/async/Task.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Failures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PersistenceTests {

namespace fs = std::filesystem;
using Ostrel::SaveUtility::SaveLoad;

// Occupies every worker thread until released, so that file work posted meanwhile waits: a disk that is
// slow to answer.
class BlockedWorkers {
public:
    BlockedWorkers() : threads_(Engine::WorkerPool::ThreadCount()) {
        for (int i = 0; i < threads_; ++i)
            Engine::WorkerPool::Post([this] {
                std::unique_lock lock(mutex_);
                ++started_;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
                ++finished_;
                changed_.notify_all();
            });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ == threads_; });
    }
    // Waits until every held thread has let go, so that none touches this object afterwards.
    ~BlockedWorkers() {
        Release();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ == threads_; });
    }
    BlockedWorkers(const BlockedWorkers&) = delete;
    BlockedWorkers& operator=(const BlockedWorkers&) = delete;
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    const int threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    int finished_ = 0;
    bool released_ = false;
};

class PersistenceFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        settleFileWork = true; // off while a test holds the workers back
        Ostrel::SaveUtility::MessagePackInitializer::Initialize();
        Ostrel::Logging::Logger::ResetConfiguration();
        SaveLoad::SetLoggingEnabled(true);
        Engine::Failures::Clear();
    }
    void TearDown() override {
        Shutdown();
        SaveLoad::SetLoggingEnabled(false);
        SaveLoad::HoldSaves(false);
        Engine::Failures::Clear();
        EngineFixture::TearDown();
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    // The host's quit path: quit calls, every object destroyed, the file work in flight finished and its
    // tasks resumed (a reset alone would drop them mid-way).
    void Shutdown() {
        Engine::Runtime::Get().Quit();
        for (int i = 0; i < 20; ++i) {
            Engine::WorkerPool::WaitIdle();
            Engine::MainThread::Drain();
        }
    }

    // A new launch in the same process: the old one quit, the clocks and the file layer's memory reset.
    void Restart() {
        Shutdown();
        Engine::Runtime::Get().Reset();
        Engine::Time::SetRealClock(clock.Source());
        SaveLoad::ClearCache();
        logLines.clear();
        cafe = nullptr;
    }

    template <class T> T Await(Engine::Task<T> task, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i)
            Frame();
        EXPECT_TRUE(task.IsCompleted()) << "the task did not complete";
        if (!task.IsCompleted()) throw std::runtime_error("task did not complete");
        return task.GetResult();
    }

    fs::path Folder() const { return dataDir / "data"; }
    fs::path MainFile(const std::string& key) const { return Folder() / (key + ".msgpack"); }
    fs::path BackupFile(const std::string& key) const { return Folder() / (key + ".msgpack.bak"); }

    static void WriteHex(const fs::path& path, std::string_view hex) {
        WriteBytes(path, TestHex::Bytes(hex));
    }
    static void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string ReadHex(const fs::path& path) { return TestHex::Text(ReadBytes(path)); }

    // Files of the data folder whose names contain ".tmp" (left-over temporaries of atomic writes).
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folder(), ec))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                out.push_back(entry.path().filename().string());
        return out;
    }

    Engine::Scene* Scene(const std::string& name) { return Engine::Runtime::Get().CreateScene(name, -1); }

    template <class C>
    C* Create(const std::string& objectName, Engine::Vector3 position = {0, 0, 0},
              Engine::Scene* scene = nullptr) {
        if (!scene) scene = cafe ? cafe : (cafe = Scene("Cafe01"));
        Engine::GameObject* object = Engine::GameObject::CreateInScene(objectName, scene);
        object->transform()->SetPosition(position);
        return object->AddComponent<C>(); // created (Awake) here, where it stands
    }

    Engine::Scene* cafe = nullptr;
};

// A workstation as the game's are written: its own creation step awaits its load, and it counts each hook.
class PCSetup : public Ostrel::SaveUtility::SaveableComponent<Ostrel::Workstation::WorkstationData> {
public:
    int level = 0;
    float cleanliness = 1.0f;
    int defaultsCreated = 0, applied = 0, loaded = 0, loadFailed = 0, serialized = 0;
    bool ownLoadFinished = false;

    void Upgrade(int newLevel) {
        level = newLevel;
        MarkDirty();
    }
    const std::optional<Ostrel::Workstation::WorkstationData>& Record() const { return data(); }
    void EnableLogging() { isLoggingEnabled = true; }

protected:
    void HandleCreated() override {
        SaveableComponent::HandleCreated();
        OwnLoad().Forget();
    }
    Ostrel::Workstation::WorkstationData CreateDefaultData() override {
        ++defaultsCreated;
        return {};
    }
    void OnDataLoaded() override { ++loaded; }
    void OnDataLoadFailed() override { ++loadFailed; }
    void DeserializeData() override {
        ++applied;
        level = data()->Level;
        cleanliness = data()->Cleanliness;
    }
    void SerializeData() override {
        ++serialized;
        if (!data()) data().emplace();
        data()->Level = level;
        data()->Cleanliness = cleanliness;
    }

private:
    Engine::Task<void> OwnLoad() {
        co_await LoadAsync();
        ownLoadFinished = true;
    }
};

} // namespace PersistenceTests
