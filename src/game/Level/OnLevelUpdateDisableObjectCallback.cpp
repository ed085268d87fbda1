/*
 * Hides the object once the current level reaches targetLevel. Awake starts a task that waits for
 * the café, subscribes to level updates, then runs the handler once by hand. OnDestroy drops the
 * subscription if one was made.
 */
#include "Level/OnLevelUpdateDisableObjectCallback.h"

#include "Level/LevelManager.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

using Ostrel::LevelSystem::LevelManager;

void OnLevelUpdateDisableObjectCallback::Awake() {
    WaitForCafe().Forget();
}

Engine::Task<void> OnLevelUpdateDisableObjectCallback::WaitForCafe() {
    co_await Engine::Async::WaitUntil([] {
        const LevelManager* levels = LevelManager::Instance();
        return levels && levels->IsCafeReady();
    });
    LevelManager* levels = LevelManager::Instance();
    if (!levels) co_return;
    levelSubscription_ = levels->OnLevelUpdated.Subscribe(this, [this] { OnLevelUpdatedHandler(); });
    subscribed_ = true;
    // The event reports only later updates, so this call covers a level already reached at load:
    // with targetLevel 4 and a current level of 6, the object is hidden at once.
    OnLevelUpdatedHandler();
}

void OnLevelUpdateDisableObjectCallback::OnLevelUpdatedHandler() {
    const LevelManager* levels = LevelManager::Instance();
    if (levels && levels->GetCurrentLevel() >= targetLevel) gameObject()->SetActive(false);
}

void OnLevelUpdateDisableObjectCallback::OnDestroy() {
    if (LevelManager* levels = LevelManager::Instance(); levels && subscribed_)
        levels->OnLevelUpdated.Unsubscribe(levelSubscription_);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<OnLevelUpdateDisableObjectCallback>("OnLevelUpdateDisableObjectCallback")
        .Field("targetLevel", &OnLevelUpdateDisableObjectCallback::targetLevel);
}
