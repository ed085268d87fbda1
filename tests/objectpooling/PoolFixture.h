#pragma once
// An engine with the pool tests' content folder, the logger writing into the test's data folder, and helpers
// to read the captured log.
#include "support/EngineFixture.h"

#include "Utils/Logger.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"

#include <filesystem>
#include <string>

class PoolFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Content::SetRoot(std::filesystem::path(GAMECAFE_TEST_AREA_DIR) / "content");
        Ostrel::Logging::Logger::ResetConfiguration();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Content::SetRoot({});
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    template <class T> static T* Record(const std::string& address) {
        return Engine::Assets::Load<T>(address);
    }
};
