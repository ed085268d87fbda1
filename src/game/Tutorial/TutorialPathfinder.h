#pragma once
// TutorialPathfinder: a trail of arrows on the navigation mesh from the player to the active phase's point.
// The path is recomputed only after the player has moved pathUpdateDistance; arrows are made in advance and
// recycled, appear one every 0.1 s from the player's end and scale out into the pool when reached or when
// the phase ends.
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshPath.h"

#include <deque>
#include <vector>

namespace Engine {
class GameObject;
class Prefab;
} // namespace Engine

namespace Ostrel::Tutorial {

class TutorialBase;

class TutorialPathfinder : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Prefab> arrowTemplate;
    float arrowSpacing = 2;
    float despawnDistance = 1.5f;
    float scaleDuration = 0.3f;
    float pathUpdateDistance = 2;
    int maxArrows = 20;

    static constexpr float kSampleDistance = 1;
    static constexpr float kArrowInterval = 0.1f;

    Engine::Ref<Engine::Transform> player;
    Engine::Ref<Engine::Transform> target;

    TutorialPathfinder() { SetReceivesUpdates(false); }

    void Start() override;
    void OnDestroy() override;

    void HandleTutorialPhaseStarted(TutorialBase* startedTutorial);
    void HandleTutorialPhaseCompleted(TutorialBase* completedTutorial);
    void ActivatePathfinder(Engine::Transform* newTarget);
    void DeactivatePathfinder();

    bool IsActive() const { return isActive; }
    const std::deque<Engine::Ref<Engine::GameObject>>& ActiveArrows() const { return activeArrows; }
    size_t PooledArrowCount() const { return arrowPool.size(); }
    const Engine::NavMeshPath& NavigationPath() const { return navigationPath; }

    // The points of one path segment that get arrows: floor(length / spacing) of them, evenly spread from
    // the start corner (included) towards the end corner (excluded).
    static void SegmentArrowPoints(Engine::Vector3 from, Engine::Vector3 to, float spacing,
                                   std::vector<Engine::Vector3>& points);

private:
    Engine::Task<void> UpdatePathAsync();
    Engine::Task<void> SpawnArrowsAlongPathAsync();
    bool IsPlayerMovingTowardsPath() const;
    void PrewarmArrowPool(int count);
    Engine::GameObject* NewArrow();
    Engine::GameObject* GetArrowFromPool();
    void SpawnArrow(Engine::Vector3 position, Engine::Quaternion rotation);
    void ClearArrowsOutsideRange();
    void ClearAllArrows();
    void DespawnArrow(Engine::GameObject* arrow);
    void Subscribe();

    std::vector<Engine::Ref<Engine::GameObject>> arrowPool;
    std::deque<Engine::Ref<Engine::GameObject>> activeArrows;
    std::vector<Engine::Vector3> segmentPoints_;
    Engine::NavMeshPath navigationPath;
    bool isActive = false;
    Engine::Vector3 lastPlayerPosition;
    Engine::SubscriptionId startedSubscription_ = 0;
    Engine::SubscriptionId completedSubscription_ = 0;
    Engine::Ref<Engine::Component> subscribedManager_;
};

} // namespace Ostrel::Tutorial
