#pragma once
// The splash of the first scene: keeps its canvas and the listed objects alive across scene loads, shows the
// version, then runs the start-up sequence: the game scene, the analytics start, the cosmetic loading bar,
// the install and initialisation events, the version check, and at the end camera visits switched on.
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "Analytics/GameAnalytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <vector>

namespace Ostrel {

class SplashManager : public Engine::Component {
public:
    // Editor-set.
    float gameSceneLoadTime = 5.5f;
    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::Image> loadingBar;
    Engine::Ref<Engine::TextLabel> gameVersionText;
    std::vector<Engine::Ref<Engine::GameObject>> keptAliveObjects;

    static constexpr const char* TrackInstallationKey = "Analytics_TrackInstallation";

    const std::string& GameVersion() const { return gameVersion; }

    void Awake() override;

    // The four answers of the tracking-authorisation request: each starts the analytics SDK.
    void OnTrackingAuthorizationNotDetermined() { Analytics::GameAnalytics::Start(); }
    void OnTrackingAuthorizationRestricted() { Analytics::GameAnalytics::Start(); }
    void OnTrackingAuthorizationDenied() { Analytics::GameAnalytics::Start(); }
    void OnTrackingAuthorizationAuthorized() { Analytics::GameAnalytics::Start(); }

private:
    Engine::Task<void> InitializeAsync();
    Engine::Task<void> PlayLoadingBar();
    void InitializeAnalytics();

    std::string gameVersion;
};

} // namespace Ostrel
