/*
 * Checks the stack of open panels that the manager keeps, by opening, hiding and closing test
 * panels. The panels write what happens to them into a shared journal, which gives the order of
 * calls, while the manager's list gives the stack from bottom to top. Tests that look at a close
 * clear the journal just before it, so that the calls from setting up don't count.
 */
#include "UiGameFixture.h"

#include "Room/IStyleSelectionQueue.h"

namespace UiGameTests {
namespace {

using Strings = std::vector<std::string>;

// A style selection panel: it queues rooms and re-opens itself when it is ready.
class TestStylePanel : public TestPanel, public Ostrel::IStyleSelectionQueue {
public:
    // Queues nothing, as these tests need just the interface: it is what sets this panel apart
    // from a plain TestPanel when the manager decides whether to re-open it.
    void RegisterStylizeableToQueue(Ostrel::IStylizeable*) override {}
};

class PanelStackTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        manager = MakeManager();
    }
    Ostrel::UIManager* manager = nullptr;
};

TEST_F(PanelStackTest, OpeningHidesThePanelsBelowAndClosingTheTopReopensTheOneBelow) {
    TestPanel* a = Panel("A");
    TestPanel* b = Panel("B");
    a->Open();
    b->Open();
    // B opens first and A is hidden afterwards, as a result of that opening. A keeps its place in
    // the list, which is how it can come back later.
    EXPECT_EQ(journal, (Strings{"open A", "open B", "hide A"}));
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(Stack(manager), (Strings{"A", "B"}));

    journal.clear();
    b->Close();
    // A comes back; being listed already, its opening hides nothing and changes nothing.
    EXPECT_EQ(journal, (Strings{"close B", "open A"}));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(Stack(manager), (Strings{"A"}));
}

TEST_F(PanelStackTest, ClosingAPanelThatIsNotListedStillReopensTheTop) {
    TestPanel* a = Panel("A");
    TestPanel* stray = Panel("Stray");
    a->Open();
    journal.clear();
    // The stray panel was never opened, so there is no entry to remove and A is still on top. A
    // gets opened again even though it was visible all along.
    stray->Close();
    EXPECT_EQ(journal, (Strings{"close Stray", "open A"}));
    EXPECT_EQ(Stack(manager), (Strings{"A"}));

    journal.clear();
    a->Close();
    EXPECT_EQ(journal, (Strings{"close A"}));
    EXPECT_TRUE(manager->activePanels.empty());
}

TEST_F(PanelStackTest, AStyleSelectionPanelThatComesBackToTheTopStaysHidden) {
    // Panel() gives a plain TestPanel, so this one is made by hand and must be given the journal
    // itself.
    auto* style = CreateObject("Style")->AddComponent<TestStylePanel>();
    style->journal = &journal;
    TestPanel* popup = Panel("Popup");
    style->Open();
    popup->Open();
    journal.clear();
    popup->Close();
    EXPECT_EQ(journal, (Strings{"close Popup"}));
    EXPECT_FALSE(style->IsVisible());
    EXPECT_EQ(Stack(manager), (Strings{"Style"}));
}

TEST_F(PanelStackTest, ADestroyedPanelIsDroppedWhenItReachesTheTopDuringAClose) {
    TestPanel* a = Panel("A");
    TestPanel* b = Panel("B");
    TestPanel* c = Panel("C");
    a->Open();
    b->Open();
    c->Open();
    // B leaves a dead entry between A and C. Closing C brings that entry to the top, where it is
    // dropped, and the close goes no further, so A is listed but not re-opened. Closing C again,
    // now unlisted, finds A on top and opens it.
    Engine::Object::Destroy(b->gameObject());
    Frame();
    journal.clear();
    c->Close();
    EXPECT_EQ(journal, (Strings{"close C"})); // nothing re-opened this time
    EXPECT_EQ(Stack(manager), (Strings{"A"}));
    c->Close();
    EXPECT_EQ(journal, (Strings{"close C", "close C", "open A"}));
}

TEST_F(PanelStackTest, HidingAPanelLeavesTheStackAlone) {
    TestPanel* a = Panel("A");
    a->Open();
    a->Hide();
    EXPECT_EQ(Stack(manager), (Strings{"A"}));
    EXPECT_FALSE(a->IsVisible());
}

TEST_F(PanelStackTest, ASecondManagerDestroysItselfWithoutListeningToPanels) {
    Ostrel::UIManager* second = MakeManager(false);
    // The reference turns false once its object is destroyed, which a raw pointer could not tell.
    Engine::Ref<Ostrel::UIManager> secondRef(second);
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Ostrel::UIManager::Instance(), manager);
    EXPECT_EQ(Ostrel::LevelSystem::ILevelHud::Instance(), manager);
    TestPanel* a = Panel("A");
    a->Open();
    EXPECT_EQ(Stack(manager), (Strings{"A"}));
}

} // namespace
} // namespace UiGameTests
