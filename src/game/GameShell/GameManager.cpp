/*
 * Starts the game scene and keeps track of the calendar day. Awake goes back to the splash scene
 * if no save store exists; otherwise it claims the instance and runs Initialize, which starts the
 * café load, the delayed date check and the player placement as separate coroutines. Two times are
 * kept apart: lastUpdatedDateTime is what gets saved, while lastReportTime_ decides when Update
 * reports a new day. Focus changes save the time and send snapshot events.
 */
#include "GameShell/GameManager.h"

#include "Currency/CurrencyManager.h"
#include "Level/LevelManager.h"
#include "Player/Player.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Extensions.h"
#include "engine/async/Async.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "Analytics/GameAnalytics.h"
#include "engine/tweens/Tweens.h"

#include <cmath>

namespace Ostrel {

using Analytics::GameAnalytics;
using Engine::GAProgressionStatus;
using SaveUtility::SimpleSave;

// A local static is built on first use, so subscribing works before a GameManager exists.
Engine::Event<bool, Engine::DateTime>& GameManager::OnDateUpdated() {
    static Engine::Event<bool, Engine::DateTime> e;
    return e;
}

std::string GameManager::FormatUpdateTime(const Engine::DateTime& time) { return time.ToInvariantString(); }

std::optional<Engine::DateTime> GameManager::ParseUpdateTime(const std::string& text) {
    return Engine::DateTime::Parse(text);
}

// Compares calendar dates, not elapsed time: 23:59 to 00:01 is a new day, 00:01 to 23:59 of the
// same day is not.
bool GameManager::IsNewDay() const { return Engine::Time::Now().Date() > lastUpdatedDateTime.Date(); }

void GameManager::Awake() {
    if (!SimpleSave::Instance()) {
        // Opened without the splash scene: start from it instead.
        Engine::SceneManager::LoadScene("Splash", Engine::LoadSceneMode::Single);
        return;
    }
    // A manager that loses the claim must stop here, or the café load and the start event would
    // run a second time.
    if (!instance_.Claim(this)) return;
    Initialize();
}

void GameManager::Initialize() {
    Engine::Tweens::SetCapacity(1250, 50);
    LoadCafe();
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "game_ready");
    CheckDateAfterDelay().Forget();
    SpawnPlayer();
}

void GameManager::LoadCafe() {
    std::string cafe = SimpleSave::Instance()->GetData<std::string>(LastSavedCafeKey, "Cafe01");
    LoadCafeSceneAdditive(cafe).Forget();
}

// Takes the name by value: the coroutine's own copy outlives LoadCafe's local string across the
// co_await.
Engine::Task<void> GameManager::LoadCafeSceneAdditive(std::string cafeName) {
    if (Engine::SceneManager::GetSceneByName(cafeName)) {
        Engine::Log::Info("Cafe scene is already loaded.");
        co_return;
    }
    Engine::Scene* scene = co_await Engine::SceneManager::LoadSceneAsync(cafeName, Engine::LoadSceneMode::Additive);
    if (scene) Engine::Log::Info(cafeName + " scene loaded successfully.");
}

Engine::Task<void> GameManager::CheckDateAfterDelay() {
    co_await Engine::Async::Delay(0.25f);
    CheckLastUpdatedDateTime();
}

void GameManager::CheckLastUpdatedDateTime() {
    SimpleSave* store = SimpleSave::Instance();
    std::string stored = store ? store->GetData<std::string>(LastUpdatedTimeKey, "") : std::string();
    Engine::DateTime now = Engine::Time::Now();
    std::optional<Engine::DateTime> parsed;
    if (!stored.empty()) parsed = ParseUpdateTime(stored);
    if (!parsed) {
        // No stored time, or one that cannot be read: counts as a first launch.
        if (!stored.empty()) Engine::Log::Warning("LastUpdateTime '" + stored + "' cannot be read; treated as new.");
        lastUpdatedDateTime = now;
        lastReportTime_ = now;
        // IsNewDay() is of no use here, as lastUpdatedDateTime was just set to now, so true is
        // passed outright.
        OnDateUpdated().Raise(true, now);
        return;
    }
    lastUpdatedDateTime = *parsed;
    // Uses now, not the stored time: stored Monday 22:00 and launched Wednesday 09:00, the launch
    // reports a new day once and Update stays quiet until Thursday. With the stored time, Update
    // would report Wednesday again.
    lastReportTime_ = now;
    OnDateUpdated().Raise(IsNewDay(), lastUpdatedDateTime);
}

void GameManager::Update() {
    if (!lastReportTime_) return;
    const Engine::DateTime now = Engine::Time::Now();
    // A clock set back from Tuesday to Monday reports nothing until Wednesday.
    if (now.Date() <= lastReportTime_->Date()) return;
    // Midnight passed while playing: the daily features start the new day now, not at the next launch.
    const Engine::DateTime previous = *lastReportTime_;
    // The old time is copied first because subscribers receive it. The save below moves
    // lastUpdatedDateTime to now, so they must go by the argument and not by IsNewDay().
    lastReportTime_ = now;
    SaveLastUpdatedDateTime();
    OnDateUpdated().Raise(true, previous);
}

void GameManager::SpawnPlayer() {
    if (!playerSpawnPoints.empty()) PlacePlayerAfterDelay().Forget();
}

Engine::Task<void> GameManager::PlacePlayerAfterDelay() {
    co_await Engine::Async::Delay(1.0f);
    // Checked again because the list is public and could be emptied during the wait.
    if (playerSpawnPoints.empty()) co_return;
    const Engine::Vector3 point = Extensions::GetRandom(playerSpawnPoints);
    if (Player* player = Player::Instance()) player->MovePlayerToPosition(point, 100);
}

void GameManager::SaveLastUpdatedDateTime() {
    lastUpdatedDateTime = Engine::Time::Now();
    if (SimpleSave* store = SimpleSave::Instance())
        store->SetData<std::string>(LastUpdatedTimeKey, FormatUpdateTime(lastUpdatedDateTime));
}

void GameManager::OnDisable() { SaveLastUpdatedDateTime(); }

void GameManager::OnApplicationQuit() { SaveLastUpdatedDateTime(); }

// Saving on regained focus does not swallow a new day: lastReportTime_ is left alone, so Update
// still reports a midnight that passed in the background.
void GameManager::OnApplicationFocus(bool focus) {
    SaveLastUpdatedDateTime();
    if (!Player::Instance()) return;
    double t = Engine::Time::RealtimeSinceStartup();
    if (focus) {
        // Whole seconds, rounded down: focus lost at 120.4 and regained at 185.9 sends floor(65.5)
        // = 65.
        GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "offline_time",
                                       static_cast<int>(std::floor(t - activeOnBackgroundStartTime)));
        return;
    }
    activeOnBackgroundStartTime = t;
    auto* levels = LevelSystem::LevelManager::Instance();
    auto* currency = CurrencySystem::CurrencyManager::Instance();
    SimpleSave* store = SimpleSave::Instance();
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "player_level",
                                   levels ? levels->GetCurrentLevel() : 0);
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "player_level_experience",
                                   levels ? levels->GetTotalExperience() : 0);
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "balance_sc",
                                   currency ? currency->GetSoftCurrencyBalance() : 0);
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "rv_count",
                                   store ? store->GetData<int>("total_rv_count", 0) : 0);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<GameManager>("GameManager")
                                .Inherits<ManagerBase>()
                                .Field("playerSpawnPoints", &GameManager::playerSpawnPoints);
}

} // namespace Ostrel
