/*
 * Plays whole launches of the game on small scenes and checks what each one loads, reports and
 * leaves for the next. A launch loads the splash scene and runs frames; a restart empties the
 * runtime but keeps the data folder, so what a later launch knows has come through storage. Tests
 * steer the calendar by assigning `now`, which the installed local clock reads. Date notices are
 * gathered in `dates`, and progression events are read back from the analytics as text.
 */
#include "support/ContentFixture.h"

#include "GameShell/GameManager.h"
#include "GameShell/SplashManager.h"
#include "Player/Player.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/Analytics.h"

#include <fstream>
#include <optional>

using namespace Engine;
using Ostrel::GameManager;
using Ostrel::SaveUtility::SimpleSave;

namespace {

// Start-up in a data folder of its own, with small scenes: the save system and splash, the game manager,
// an empty café.
class StartUpTest : public TestSupport::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("build", R"({"scenes": ["Splash", "Game", "Cafe01"]})");
        // `canvas` and `loadingBar` refer to objects by the `id` given in this same scene, not by
        // their names.
        Write("scenes/Splash", R"({"objects": [
            {"name": "Save System", "components": [{"type": "SimpleSave"}, {"type": "SaveManager"}]},
            {"id": "canvas", "name": "Splash Canvas", "components": [
                {"type": "SplashManager", "fields": {"canvas": "canvas", "loadingBar": "bar"}}],
             "children": [{"id": "bar", "name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 0.5}}]}]}
        ]})");
        // The spawn point is away from the origin, so a player that was moved there can be told
        // from one that was not.
        Write("scenes/Game", R"({"objects": [{"name": "Game Manager", "components": [
            {"type": "GameManager", "fields": {"playerSpawnPoints": [[4, 0, 2]]}}]}]})");
        Write("scenes/Cafe01", R"({"objects": [{"name": "Cafe Floor"}]})");
        Analytics::ResetForTests();
        PlayerPrefs::ResetForTests();
        Ostrel::Logging::Logger::ResetConfiguration();
        // The clock reads the member at each call, so assigning `now` changes the date at once,
        // even in the middle of a launch.
        Time::SetLocalClock([this] { return now; });
        // Subscribed before any game manager exists, so the first notice is not missed. The
        // subscription also lasts through `Restart`, which does not make it again.
        dateSub = GameManager::OnDateUpdated().Subscribe([this](bool isNew, DateTime last) {
            dates.push_back({isNew, last});
        });
    }
    void TearDown() override {
        // The handler holds `this`, so it has to go before the fixture does.
        GameManager::OnDateUpdated().Unsubscribe(dateSub);
        Analytics::ResetForTests();
        PlayerPrefs::ResetForTests();
        ContentFixture::TearDown();
    }
    // One launch: the first scene, `seconds` of play, the quit path.
    void Launch(double seconds) {
        // Each launch's notices are counted on their own.
        dates.clear();
        ASSERT_NE(SceneManager::LoadSceneNow("Splash", LoadSceneMode::Single), nullptr);
        RunSeconds(seconds);
    }
    void Quit() {
        // The order matters: quitting lets the game store its last values, the preferences are
        // saved after that, and only then is memory emptied.
        Runtime::Get().Quit();
        PlayerPrefs::Save();
        Restart();
    }
    // Gives each progression event as its parts joined by "/", with "=" and the score if it has
    // one: the parts "player_snapshot" and "player_level" with score 0 become
    // "player_snapshot/player_level=0". Other kinds of event are left out.
    std::vector<std::string> ProgressionEvents() const {
        std::vector<std::string> out;
        for (auto& e : Analytics::Events())
            if (e.kind == AnalyticsEventKind::Progression) {
                std::string text;
                for (auto& p : e.parts) text += (text.empty() ? "" : "/") + p;
                if (e.score) text += "=" + std::to_string(*e.score);
                out.push_back(text);
            }
        return out;
    }
    // Leaves `text` under "LastUpdateTime" in the store's file, as an earlier launch would have.
    void StoreLastUpdateTime(const std::string& text) {
        // A short launch is needed to bring up the store. It ends in `Restart` and not `Quit`,
        // since quitting stores the current time and would replace `text`.
        Launch(1.0);
        SimpleSave::Instance()->SetData<std::string>(GameManager::LastUpdatedTimeKey, text);
        // Written to disk here, because the restart drops what is only in memory.
        ASSERT_TRUE(SimpleSave::Instance()->TrySaveSync(true));
        Restart();
    }
    // A new process: nothing in memory, the clocks installed again.
    void Restart() {
        Runtime::Get().Reset();
        Time::SetRealClock(clock.Source());
        Time::SetLocalClock([this] { return now; });
        // The splash switches the engine log off, and a new launch has to begin with it on.
        Log::SetEnabled(true);
    }

    DateTime now{2025, 3, 5, 14, 7, 9, 0};
    SubscriptionId dateSub = 0;
    // One entry per notice: whether it is a new day, and the last time it reports.
    std::vector<std::pair<bool, DateTime>> dates;
};

TEST_F(StartUpTest, FirstLaunchRunsTheSequenceAndALaterLaunchSendsNoInstall) {
    // Seven seconds cover the whole sequence, from the splash to the café and the removal of the
    // splash canvas.
    Launch(7.0);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Cafe01"), nullptr) << "the cafe is loaded on top of the game scene";
    EXPECT_EQ(GameObject::Find("Splash Canvas"), nullptr) << "the splash canvas goes at the end";
    EXPECT_NE(GameObject::Find("Save System"), nullptr) << "the save system survives the scene load";
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_TRUE(dates[0].first);
    // With nothing stored yet, the notice carries the current time as the last one.
    EXPECT_EQ(dates[0].second, now);
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"game_ready", "installed", "app_initialization"}));
    // This stored mark is what keeps "installed" out of the second launch's events.
    EXPECT_EQ(SimpleSave::Instance()->GetData<int>("Analytics_TrackInstallation", 0), 1);
    EXPECT_FALSE(Log::IsEnabled()) << "the splash switches the engine log off";
    Quit();

    // Clears the first launch's events, so the list below holds the second launch's alone.
    Analytics::Clear();
    Launch(7.0);
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"game_ready", "app_initialization"}));
}

TEST_F(StartUpTest, DateCheckComparesCalendarDatesWithTheYear) {
    struct Case {
        const char* stored;
        DateTime today;
        bool isNewDay;
    };
    // Only a later calendar date makes a new day, however little time has passed: 23:59:59 to
    // 00:00:01 is two seconds and counts, while six hours within one date do not. Comparing the
    // day of the year alone would miss the case a year apart, and testing for any difference would
    // wrongly accept the clock that was set back.
    const Case cases[] = {
        {"03/05/2025 08:00:00", {2025, 3, 5, 14, 0, 0, 0}, false},  // earlier today
        {"03/04/2025 23:59:59", {2025, 3, 5, 0, 0, 1, 0}, true},    // yesterday
        {"12/31/2025 22:00:00", {2026, 1, 1, 9, 0, 0, 0}, true},    // over the new year
        {"03/05/2024 10:00:00", {2025, 3, 5, 10, 0, 0, 0}, true},   // a year later, same day of the year
        {"03/06/2025 10:00:00", {2025, 3, 5, 10, 0, 0, 0}, false},  // the clock was set back
        {"2025-03-04T10:00:00", {2025, 3, 5, 10, 0, 0, 0}, true},   // ISO 8601 is read too
    };
    for (const Case& c : cases) {
        StoreLastUpdateTime(c.stored);
        now = c.today;
        Launch(0.5);
        ASSERT_EQ(dates.size(), 1u) << c.stored;
        EXPECT_EQ(dates[0].first, c.isNewDay) << c.stored;
        // The notice carries the stored time and not the current one, in either accepted form.
        EXPECT_EQ(dates[0].second, *DateTime::Parse(c.stored)) << c.stored;
        Restart();
    }
}

TEST_F(StartUpTest, AnUnreadableStoredTimeCountsAsAFirstLaunch) {
    // Text that cannot be read as a date gives the same notice as an empty store: a new day, with
    // the current time as the last one.
    StoreLastUpdateTime("sometime last week");
    Launch(0.5);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_TRUE(dates[0].first);
    EXPECT_EQ(dates[0].second, now);
}

TEST_F(StartUpTest, TheTimeIsStoredInTheInvariantFormOnFocusChange) {
    Launch(7.0);
    now = {2025, 12, 24, 18, 30, 5, 0};
    // Losing the focus is enough to store the time; no quit is needed. The form is month first
    // with a 24-hour clock, the same one the date check reads back.
    Runtime::Get().SendApplicationFocus(false);
    EXPECT_EQ(SimpleSave::Instance()->GetData<std::string>(GameManager::LastUpdatedTimeKey, ""), "12/24/2025 18:30:05");
    for (const std::string& e : ProgressionEvents())
        EXPECT_EQ(e.find("player_snapshot"), std::string::npos) << "no player: no snapshot events";
}

TEST_F(StartUpTest, TheTimeStoredAtQuitReachesTheDisk) {
    Launch(7.0);
    // Moved on before quitting, so the stored time can be told from the one at launch. The next
    // start is a minute later but past midnight, hence a new day.
    now = {2025, 3, 6, 23, 59, 30, 0};
    Quit();
    now = {2025, 3, 7, 0, 0, 30, 0};
    Launch(0.5);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].second, (DateTime{2025, 3, 6, 23, 59, 30, 0}));
    EXPECT_TRUE(dates[0].first);
}

TEST_F(StartUpTest, SnapshotEventsNeedThePlayerAndOfflineTimeCountsFromStartBeforeAnyLoss) {
    Launch(1.0);
    GameObject::Create("Player")->AddComponent<Ostrel::Player>();
    RunSeconds(2.0);
    Analytics::Clear();
    Runtime::Get().SendApplicationFocus(true);
    ASSERT_EQ(ProgressionEvents().size(), 1u);
    // The focus has not been lost yet, so the offline time is the whole time since start-up, cut
    // to full seconds.
    EXPECT_EQ(ProgressionEvents()[0], "player_snapshot/offline_time=" + std::to_string(static_cast<int>(Time::RealtimeSinceStartup())));
    Analytics::Clear();
    Runtime::Get().SendApplicationFocus(false);
    // Losing the focus sends the player's figures, in this order, all zero for a new player. It
    // also starts the offline time measured below.
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"player_snapshot/player_level=0",
                                                             "player_snapshot/player_level_experience=0",
                                                             "player_snapshot/balance_sc=0",
                                                             "player_snapshot/rv_count=0"}));
    // Slightly over five seconds, so that cutting to full seconds gives 5 and not 4.
    RunSeconds(5.05);
    Analytics::Clear();
    Runtime::Get().SendApplicationFocus(true);
    EXPECT_EQ(ProgressionEvents()[0], "player_snapshot/offline_time=5");
}

TEST_F(StartUpTest, ThePlayerIsLeftAtTheSpawnPointASecondAfterStart) {
    auto* player = GameObject::Create("Player")->AddComponent<Ostrel::Player>();
    // The player is made before the scene loads, and loading in `Single` mode would otherwise
    // remove it with the old scene.
    Object::DontDestroyOnLoad(player->gameObject());
    ASSERT_NE(SceneManager::LoadSceneNow("Splash", LoadSceneMode::Single), nullptr);
    // Half a second is too early for the move; by 1.5 seconds the player must stand at the point
    // given in the game scene.
    RunSeconds(0.5);
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 0));
    RunSeconds(1.0);
    EXPECT_EQ(player->transform()->position(), Vector3(4, 0, 2));
}

TEST_F(StartUpTest, TheGameSceneOpenedDirectlyStartsFromTheSplash) {
    ASSERT_NE(SceneManager::LoadSceneNow("Game", LoadSceneMode::Single), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr) << "without the store it takes no part";
    // The store exists only in the splash scene, so finding it after a second shows that start-up
    // went back there, and the manager exists once the game scene has followed.
    RunSeconds(1.0);
    EXPECT_NE(SimpleSave::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), nullptr);
}

} // namespace
