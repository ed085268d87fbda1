// The café's navigation mesh is built once for what a start brings and again only when something changes
// where customers can walk: rebuilds are counted by the mesh itself, and their causes are printed when a
// check fails.
#include "CafeFixture.h"

#include "engine/navigation/NavMesh.h"

#include <string>

namespace CafeTests {
namespace {

class CafeNavigationRebuildTest : public CafeFixture {
protected:
    static std::string Causes() {
        std::string text;
        for (const Engine::NavRebuildCause& c : Engine::NavMesh::RebuildLog())
            text += std::to_string(c.version) + ": " + Engine::NavMesh::KindName(c.kind) + " '" + c.object +
                    "' (+" + std::to_string(c.alsoChanged) + ")\n";
        return text;
    }
    // Ends the session through the quit path (which writes the saves) and starts the engine again on the
    // same data folder.
    void Restart() {
        Engine::Runtime::Get().Quit();
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Time::SetRealClock(clock.Source());
    }
};

TEST_F(CafeNavigationRebuildTest, AStartWithASaveRebuildsAtMostTwiceAndEachChangeOfBlockingOnce) {
    StartGame();
    RunSeconds(2, kFrame);
    Restart();
    ASSERT_EQ(Engine::NavMesh::Version(), 0u);

    StartGame();
    RunSeconds(3, kFrame);
    EXPECT_GE(Engine::NavMesh::Version(), 1u) << "the café has a floor to walk on";
    EXPECT_LE(Engine::NavMesh::Version(), 2u) << Causes();

    Engine::GameObject* walls = FindUnder("PC Room", "PC Room Walls");
    ASSERT_NE(walls, nullptr);
    for (bool active : {false, true}) {
        const unsigned before = Engine::NavMesh::Version();
        walls->SetActive(active);
        RunSeconds(1, kFrame);
        EXPECT_EQ(Engine::NavMesh::Version(), before + 1) << "walls active: " << active << "\n" << Causes();
        EXPECT_EQ(Engine::NavMesh::RebuildLog().back().object, "PC Room Walls");
    }
}

} // namespace
} // namespace CafeTests
