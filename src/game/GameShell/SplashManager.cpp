/*
 * Carries the player from the splash scene into the game scene behind a canvas that survives the
 * change. Awake marks what must be kept and starts InitializeAsync, one coroutine that loads the
 * scene, sets up analytics, plays the bar, sends the start events and then removes the canvas. The
 * order matters: analytics is set up before the first event, and the canvas stays until the bar
 * has run.
 */
#include "GameShell/SplashManager.h"

#include "Camera/CameraManager.h"
#include "SaveUtility/SimpleSave.h"
#include "engine/async/Async.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tweens/Tweens.h"

namespace Ostrel {

using Analytics::GameAnalytics;
using Engine::GAProgressionStatus;

void SplashManager::Awake() {
    Engine::Log::SetEnabled(false);
    if (Engine::GameObject* c = canvas.Get()) DontDestroyOnLoad(c);
    gameVersion = Engine::Application::Version();
    if (Engine::TextLabel* label = gameVersionText.Get()) label->text = gameVersion;
    for (auto& kept : keptAliveObjects)
        if (Engine::GameObject* go = kept.Get()) DontDestroyOnLoad(go);
    InitializeAsync().Forget();
}

Engine::Task<void> SplashManager::InitializeAsync() {
    co_await Engine::Async::NextFrame();
    // Single mode replaces the splash scene while this coroutine still needs its members, so this
    // component must outlive the change.
    co_await Engine::SceneManager::LoadSceneAsync(1, Engine::LoadSceneMode::Single);
    InitializeAnalytics();
    if (loadingBar) co_await PlayLoadingBar();

    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    // A missing key reads as 0, so the event is sent once per save store; without a store it is
    // not sent.
    if (store && store->GetData<int>(TrackInstallationKey, 0) == 0) {
        GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "installed");
        store->SetData<int>(TrackInstallationKey, 1);
    }
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "app_initialization");
    if (Engine::Analytics::IsRemoteConfigsReady() && Engine::Analytics::GetRemoteConfigsValueAsString("LatestVersion") != gameVersion)
        Engine::Log::Info("Versions mismatch!");

    co_await Engine::Async::NextFrame();
    if (Engine::GameObject* c = canvas.Get()) Destroy(c);
    if (CameraManager* cameras = CameraManager::Instance()) cameras->EnableCameraFocus();
}

// The scene is already loaded by now, so the bar shows time, not real progress. The caller checks
// that loadingBar is set. The random ranges meet at 0.35, so the bar cannot run backwards. With
// gameSceneLoadTime at 10, the steps last 2, 4 and 3.5.
Engine::Task<void> SplashManager::PlayLoadingBar() {
    Engine::Image* bar = loadingBar.Get();
    if (bar->fillAmount() != 0) bar->SetFillAmount(0);
    struct Step {
        float from, to, share;
    };
    const Step steps[] = {{0.15f, 0.35f, 0.2f}, {0.35f, 0.55f, 0.4f}, {1.0f, 1.0f, 0.35f}};
    for (const Step& step : steps) {
        float target = step.from == step.to ? step.to : Engine::Random::Range(step.from, step.to);
        // The lambdas hold a Ref instead of a raw pointer, so a tween that outlives its image
        // reads 0 and writes nothing.
        Engine::Ref<Engine::Image> ref = loadingBar;
        Engine::Tween tween = Engine::Tweens::To(
            [ref] { return ref ? ref->fillAmount() : 0.0f; },
            [ref](float v) {
                if (ref) ref->SetFillAmount(v);
            },
            target, step.share * gameSceneLoadTime);
        tween.SetTarget(ref.Get());
        co_await tween.AwaitCompletion();
    }
}

void SplashManager::InitializeAnalytics() {
    Engine::Analytics::SetBuild(gameVersion);
    if (Engine::Application::Platform() == "iPhone") {
        // The answer can arrive after this component is gone; the Ref lets the callback notice
        // that and return.
        Engine::Ref<SplashManager> self(this);
        Engine::Analytics::RequestTrackingAuthorization([self](Engine::GATrackingAuthorizationStatus status) {
            if (!self) return;
            switch (status) {
            case Engine::GATrackingAuthorizationStatus::NotDetermined: self->OnTrackingAuthorizationNotDetermined(); break;
            case Engine::GATrackingAuthorizationStatus::Restricted: self->OnTrackingAuthorizationRestricted(); break;
            case Engine::GATrackingAuthorizationStatus::Denied: self->OnTrackingAuthorizationDenied(); break;
            case Engine::GATrackingAuthorizationStatus::Authorized: self->OnTrackingAuthorizationAuthorized(); break;
            }
        });
    } else {
        GameAnalytics::Start();
    }
    Engine::Log::Info("Analytics service initialized.");
}

namespace {
// In this code gameSceneLoadTime only scales the loading bar; it sets no limit on the load itself.
const auto g_registration = Engine::TypeRegistry::Component<SplashManager>("SplashManager")
                                .Field("gameSceneLoadTime", &SplashManager::gameSceneLoadTime)
                                .Field("canvas", &SplashManager::canvas)
                                .Field("loadingBar", &SplashManager::loadingBar)
                                .Field("gameVersionText", &SplashManager::gameVersionText)
                                .Field("keptAliveObjects", &SplashManager::keptAliveObjects);
}

} // namespace Ostrel
