#pragma once
// The game manager of the game scene: loads the café scene on top, owns the game state that other parts read
// and switch, raises the once-per-launch date check, stores the time on focus change and quit, and sends the
// snapshot analytics events when the application loses and regains focus.
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"
#include "engine/async/Task.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace Ostrel {

class GameManager : public ManagerBase {
public:
    // Editor-set.
    std::vector<Engine::Vector3> playerSpawnPoints;

    enum class GameStates { NotStarted = 0, Started = 1, Paused = 2 };

    static constexpr const char* LastUpdatedTimeKey = "LastUpdateTime";
    static constexpr const char* LastSavedCafeKey = "LastSavedCafe";

    // (is a new day, the date and time of the last update): raised once per launch, 0.25 s after start, and
    // again (true, the previous report's time) each time the local clock passes midnight while the game runs.
    static Engine::Event<bool, Engine::DateTime>& OnDateUpdated();

    static GameManager* Instance() { return instance_.Get(); }
    GameStates GameState() const { return gameState; }
    void SetGameState(GameStates state) { gameState = state; }
    // True when today's calendar date (year included) is later than that of the last update; a clock set
    // back is not a new day.
    bool IsNewDay() const;
    const Engine::DateTime& LastUpdatedDateTime() const { return lastUpdatedDateTime; }

    void Awake() override;
    void Initialize() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;

    // The stored text form of a date and time, and its reading (that form or ISO 8601).
    static std::string FormatUpdateTime(const Engine::DateTime& time);
    static std::optional<Engine::DateTime> ParseUpdateTime(const std::string& text);

private:
    void LoadCafe();
    Engine::Task<void> LoadCafeSceneAdditive(std::string cafeName);
    Engine::Task<void> CheckDateAfterDelay();
    void CheckLastUpdatedDateTime();
    void SpawnPlayer();
    Engine::Task<void> PlacePlayerAfterDelay();
    void SaveLastUpdatedDateTime();

    GameStates gameState = GameStates::NotStarted;
    Engine::DateTime lastUpdatedDateTime;
    // The time of the last date report; empty until the launch's report.
    std::optional<Engine::DateTime> lastReportTime_;
    double activeOnBackgroundStartTime = 0;
    static inline SceneInstance<GameManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
