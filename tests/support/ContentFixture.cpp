/*
 * Gives each test a content root inside the data folder that the base fixture creates before it
 * and deletes after it; slashes in an address become nested folders.
 */
#include "support/ContentFixture.h"

#include "engine/content/Content.h"

#include <fstream>

namespace TestSupport {

void ContentFixture::SetUp() {
    EngineFixture::SetUp();
    root = dataDir / "content";
    Engine::Content::SetRoot(root);
}

void ContentFixture::TearDown() {
    Engine::Runtime::Get().Reset(); // objects go before the content they came from
    Engine::Content::SetRoot({});
    EngineFixture::TearDown();
}

void ContentFixture::Write(const std::string& address, const std::string& text) {
    auto path = root / (address + ".json");
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(path) << text;
}

} // namespace TestSupport
