// The daily panels of the default café, opened the way a player opens them: the daily bonus shows itself to
// a player past the core tutorials, the shop and the quests open from the HUD. Their cells sit apart inside
// their panel, and the bonus doubled for a video is paid once, only when the video was watched.
#include "cafe/CafeFixture.h"

#include "Ads/AdsManager.h"
#include "Currency/CurrencyManager.h"
#include "DailyBonus/DailyBonusManager.h"
#include "DailyBonus/DailyBonusSO.h"
#include "DailyBonus/DailyBonusUI.h"

#include "engine/core/Runtime.h"
#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

#include <vector>

namespace DailyTests {
namespace {

using CafeTests::kFrame;
using DailyBonus::DailyBonusManager;

// The café's daily panels; the layout cases take a screen size (the HUD's reference resolution and a small
// phone).
class DailyPanelsCafeTest : public CafeTests::CafeFixture,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Launches the café for a player past the core tutorials, up to the bonus panel that offers itself.
    void Launch() {
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("Splash", Engine::LoadSceneMode::Single), nullptr);
        Engine::Log::SetEnabled(true);
        ASSERT_TRUE(RunUntil([] { return Ostrel::SaveUtility::SimpleSave::Instance() != nullptr; }, 2));
        MarkTutorialsCompleted();
        Ostrel::SaveUtility::SimpleSave::Instance()->SetData<int>("core-tutorials-completed", 1);
        RunSeconds(8, kFrame);
        ASSERT_TRUE(Engine::FindFirstObjectByType<DailyBonus::DailyBonusUI>(true)->IsVisible());
        today = DailyBonusManager::Instance()->GetActiveLastDailyBonus();
        ASSERT_NE(today, nullptr);
        ASSERT_NE(today->Type(), DailyBonus::DailyBonusType::Vehicle) << "the first day pays money";
    }

    static Engine::RectTransform* Widget(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go ? go->GetComponent<Engine::RectTransform>() : nullptr;
    }
    // The screen rectangles of the shown widgets directly under each of `parents`.
    static std::vector<Engine::Rect> Cells(std::initializer_list<const char*> parents) {
        std::vector<Engine::Rect> cells;
        for (const char* name : parents) {
            Engine::RectTransform* parent = Widget(name);
            EXPECT_NE(parent, nullptr) << name;
            if (!parent) continue;
            for (Engine::Transform* child : parent->transform()->children())
                if (child->gameObject()->activeSelf())
                    cells.push_back(
                        child->gameObject()->GetComponent<Engine::RectTransform>()->GetScreenRect());
        }
        return cells;
    }
    static void ExpectApartInside(const std::vector<Engine::Rect>& cells, const std::string& panelName) {
        Engine::RectTransform* panel = Widget(panelName);
        ASSERT_NE(panel, nullptr) << panelName;
        const Engine::Rect area = panel->GetScreenRect();
        constexpr float kEdge = 0.01f;
        for (size_t i = 0; i < cells.size(); ++i) {
            const Engine::Rect& c = cells[i];
            EXPECT_GT(c.width, 0) << "cell " << i;
            EXPECT_TRUE(c.xMin() >= area.xMin() - kEdge && c.xMax() <= area.xMax() + kEdge &&
                        c.yMin() >= area.yMin() - kEdge && c.yMax() <= area.yMax() + kEdge)
                << "cell " << i << " of " << panelName << " reaches outside it";
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const Engine::Rect& d = cells[j];
                const bool overlap = c.xMin() < d.xMax() - kEdge && d.xMin() < c.xMax() - kEdge &&
                                     c.yMin() < d.yMax() - kEdge && d.yMin() < c.yMax() - kEdge;
                EXPECT_FALSE(overlap) << "cells " << i << " and " << j << " of " << panelName << " overlap";
            }
        }
    }

    // The balance today's bonus pays into.
    int Balance() const {
        Ostrel::CurrencySystem::CurrencyManager* c = currencies();
        return today->Type() == DailyBonus::DailyBonusType::HardCurrency ? c->GetHardCurrencyBalance()
                                                                         : c->GetSoftCurrencyBalance();
    }
    int Amount() const { return static_cast<const DailyBonus::CurrencyDailyBonusSO*>(today)->CurrencyAmount; }
    // Presses the doubled claim and lets the stand-in video play out as scripted.
    void ClaimDoubled() {
        ASSERT_TRUE(RunUntil([] { return Ostrel::Ads::AdsManager::Instance()->IsRewardedVideoReady(); }, 2));
        ASSERT_TRUE(Engine::UiDriver::Click("Daily Bonus Claim 2x Button"));
        RunUntil([] { return Engine::Ads::IsShowingAd(); }, 1);
        RunUntil([] { return !Engine::Ads::IsShowingAd(); }, Engine::AdsScript::kDefaultRewardedSeconds + 1);
        RunSeconds(1, kFrame);
    }

    DailyBonus::DailyBonusSO* today = nullptr;
};

using DailyPanelsLayoutTest = DailyPanelsCafeTest;

TEST_P(DailyPanelsLayoutTest, EachPanelsCellsLieApartInsideIt) {
    Engine::Screen::SetResolution(GetParam().first, GetParam().second);
    Launch();
    if (HasFatalFailure()) return;
    RunSeconds(1, kFrame); // the panel's opening tween
    const std::vector<Engine::Rect> bonusCells = Cells({"Daily Bonus Row", "Day Seven Slot"});
    EXPECT_EQ(bonusCells.size(), 7u);
    ExpectApartInside(bonusCells, "Daily Bonus Content");

    ASSERT_TRUE(Engine::UiDriver::Click("Daily Bonus Claim Button"));
    RunSeconds(1, kFrame);
    ASSERT_TRUE(Engine::UiDriver::Click("Shop Button"));
    RunSeconds(1, kFrame);
    const std::vector<Engine::Rect> offers = Cells({"Coin Offers Row"});
    EXPECT_EQ(offers.size(), 3u);
    ExpectApartInside(offers, "Shop Scroll View");
    ASSERT_TRUE(Engine::UiDriver::Click("Shop Close Button"));
    RunSeconds(1, kFrame);

    ASSERT_TRUE(Engine::UiDriver::Click("Daily Quests Button"));
    RunSeconds(1.5, kFrame); // the rows grow in one after another
    std::vector<Engine::Rect> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back(Widget("Daily Quest Row " + std::to_string(i))->GetScreenRect());
    ExpectApartInside(rows, "Daily Quests Panel");
}

INSTANTIATE_TEST_SUITE_P(Phones, DailyPanelsLayoutTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{360, 640}), [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(DailyPanelsCafeTest, TheDoubledClaimPaysTwiceTheDaysAmountOnceTheVideoIsWatched) {
    Launch();
    if (HasFatalFailure()) return;
    const int before = Balance();
    ClaimDoubled(); // the stand-in plays its video to the end unless told otherwise
    EXPECT_EQ(Balance(), before + 2 * Amount());
    EXPECT_TRUE(today->IsClaimed());
    EXPECT_FALSE(Engine::FindFirstObjectByType<DailyBonus::DailyBonusUI>(true)->IsVisible());
    EXPECT_FALSE(Engine::UiDriver::Click("Daily Bonus Claim Button")) << "the panel has gone";
    EXPECT_EQ(Balance(), before + 2 * Amount()) << "paid once";
}

TEST_F(DailyPanelsCafeTest, AVideoSkippedOrFailingPaysNothingAndTheClaimStaysOffered) {
    struct Case {
        const char* name;
        void (*script)();
    } cases[] = {
        {"skipped", [] { Engine::AdsScript::CloseEarly(Engine::AdFormat::Rewarded, 1); }},
        {"failed to open", [] { Engine::AdsScript::FailOpen(Engine::AdFormat::Rewarded); }},
    };
    Launch();
    if (HasFatalFailure()) return;
    const int before = Balance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        ClaimDoubled();
        EXPECT_EQ(Balance(), before);
        EXPECT_FALSE(today->IsClaimed());
        EXPECT_TRUE(Engine::FindFirstObjectByType<DailyBonus::DailyBonusUI>(true)->IsVisible());
    }
    ASSERT_TRUE(Engine::UiDriver::Click("Daily Bonus Claim Button")); // the plain claim is still there
    EXPECT_EQ(Balance(), before + Amount());
    EXPECT_TRUE(today->IsClaimed());
}

} // namespace
} // namespace DailyTests
