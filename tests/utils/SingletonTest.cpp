/*
 * Checks a component base that finds or makes its single instance on demand, keeps it in the scene
 * that survives scene loads, removes a later duplicate with its whole object, and hands out
 * nothing once the runtime is quitting.
 */
#include "support/EngineFixture.h"

#include "Utils/Singleton.h"
#include "engine/content/SceneManager.h"

using namespace Engine;

namespace {

class Jukebox : public Singleton<Jukebox> {};

class SingletonTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The instance is static state, so without the reset it could carry over from one test to
        // the next.
        Jukebox::ResetForTests();
    }
};

TEST_F(SingletonTest, InstanceIsFoundOrMadeOnceAndKeptAcrossSceneLoads) {
    Jukebox* made = Jukebox::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(anonymous namespace)::Jukebox");
    EXPECT_EQ(made->gameObject()->scene(), Runtime::Get().DontDestroyOnLoadScene());
    EXPECT_EQ(Jukebox::instance(), made);
}

TEST_F(SingletonTest, ASecondInstanceRemovesItsObjectAndReportsTheClash) {
    Jukebox* first = GameObject::Create("First")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::instance(), first);
    GameObject* second = GameObject::Create("Second");
    // Taken before the duplicate is added, because the raw pointer dangles once the frame has
    // removed the object.
    Ref<GameObject> secondRef(second);
    second->AddComponent<Jukebox>();
    EXPECT_TRUE(LogContains("already exists, removing Second"));
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Jukebox::instance(), first);
}

TEST_F(SingletonTest, NoInstanceIsMadeOnceQuitting) {
    GameObject::Create("Only")->AddComponent<Jukebox>();
    Runtime::Get().Quit();
    // The result is null even though the object "Only" carries an instance: quitting takes
    // precedence.
    EXPECT_EQ(Jukebox::instance(), nullptr);
}

} // namespace
