/*
 * Keeps one shared trail of arrows in step with the player while a tutorial phase runs. A phase
 * start event sets the target and launches a detached loop, which looks once a frame at how far
 * the player has moved, then trims the old trail, recomputes the path and lays new arrows. Arrows
 * travel from arrowPool to activeArrows and back through a scale-out tween. Both the loop and the
 * laying pause between steps, so after a pause they look again at isActive and at the weak
 * references.
 */
#include "Tutorial/TutorialPathfinder.h"

#include "Player/Player.h"
#include "Tutorial/TutorialManager.h"

#include "engine/async/Async.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/tweens/Tweens.h"

#include <cmath>

namespace Ostrel::Tutorial {

void TutorialPathfinder::Start() {
    navigationPath.ClearCorners();
    if (Player* p = Player::Instance()) player = p->transform();
    PrewarmArrowPool(maxArrows);
    // Distance is measured from here, so the first trail appears only once the player is more than
    // pathUpdateDistance away from this spot.
    if (Engine::Transform* p = player.Get()) lastPlayerPosition = p->position();
    // Comes last, so that the pool and the player reference are ready before a phase event can
    // arrive.
    Subscribe();
}

void TutorialPathfinder::Subscribe() {
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager) return;
    // Remembers the very manager that was subscribed to, so OnDestroy unsubscribes from that one
    // whatever Instance() returns by then.
    subscribedManager_ = manager;
    startedSubscription_ = manager->OnTutorialPhaseStarted.Subscribe(
        this, [this](TutorialBase* t) { HandleTutorialPhaseStarted(t); });
    completedSubscription_ = manager->OnTutorialPhaseCompleted.Subscribe(
        this, [this](TutorialBase* t) { HandleTutorialPhaseCompleted(t); });
}

void TutorialPathfinder::OnDestroy() {
    // The cast holds because Subscribe stores nothing but a TutorialManager here. The reference is
    // empty if no manager was found, and then there is nothing to undo.
    if (auto* manager = static_cast<TutorialManager*>(subscribedManager_.Get())) {
        manager->OnTutorialPhaseStarted.Unsubscribe(startedSubscription_);
        manager->OnTutorialPhaseCompleted.Unsubscribe(completedSubscription_);
    }
}

void TutorialPathfinder::HandleTutorialPhaseStarted(TutorialBase* startedTutorial) {
    // A phase without a point gives a null target; the loop then ends at its target check instead
    // of computing a path.
    ActivatePathfinder(startedTutorial ? startedTutorial->TutorialPoint.Get() : nullptr);
}

void TutorialPathfinder::HandleTutorialPhaseCompleted(TutorialBase*) {
    DeactivatePathfinder();
}

// The target and the flag are set before the loop is launched because the loop reads both.
void TutorialPathfinder::ActivatePathfinder(Engine::Transform* newTarget) {
    target = newTarget;
    isActive = true;
    UpdatePathAsync().Forget();
}

void TutorialPathfinder::DeactivatePathfinder() {
    target.Reset();
    isActive = false;
    ClearAllArrows();
}

// Several loops may run for a moment when a phase starts in the frame the previous one completed; each
// ends at its next check of isActive only after a completion, so the one trail is shared and the extra
// loop only recomputes the same path.
Engine::Task<void> TutorialPathfinder::UpdatePathAsync() {
    while (isActive && player.Get()) {
        Engine::Transform* p = player.Get();
        // With the default of 2, a move of exactly 2 units changes nothing and a move of 2.1
        // rebuilds the trail.
        if (Engine::Vector3::Distance(p->position(), lastPlayerPosition) > pathUpdateDistance) {
            // Has to run before CalculatePath, since the test looks at the corners of the path
            // that is about to be replaced.
            if (IsPlayerMovingTowardsPath())
                ClearArrowsOutsideRange();
            else
                ClearAllArrows();
            Engine::Transform* t = target.Get();
            // Read only now, after the old arrows were dealt with, so a lost target ends the loop
            // without a new trail.
            if (!t) co_return;
            Engine::NavMesh::CalculatePath(p->position(), t->position(), navigationPath);
            if (navigationPath.status != Engine::NavMeshPathStatus::PathInvalid)
                co_await SpawnArrowsAlongPathAsync();
            // Laying a trail takes time, up to 20 arrows at 0.1 s or about 2 s by default, so the
            // position is read again afterwards. The next distance counts from where the player
            // stands now, and the player may be gone by then.
            if (Engine::Transform* still = player.Get()) lastPlayerPosition = still->position();
        }
        // Gives the frame back on each pass; without it the loop would spin forever while the
        // player stands still.
        co_await Engine::Async::NextFrame();
    }
}

// Judges by facing, not by velocity: true when the first corner lies less than 90 degrees off the
// player's forward direction. At 45 degrees the dot product is about 0.71 and passes; exactly
// sideways it is 0 and fails. Without a player or a usable path the answer is false, which makes
// the caller clear the whole trail.
bool TutorialPathfinder::IsPlayerMovingTowardsPath() const {
    const Engine::Transform* p = player.Get();
    if (!p || navigationPath.corners.size() < 2) return false;
    const Engine::Vector3 toPath = (navigationPath.corners.front() - p->position()).Normalized();
    const Engine::Vector3 facing = p->forward().Normalized();
    return Engine::Vector3::Dot(toPath, facing) > 0;
}

void TutorialPathfinder::SegmentArrowPoints(Engine::Vector3 from, Engine::Vector3 to, float spacing,
                                            std::vector<Engine::Vector3>& points) {
    points.clear();
    // Guards the division below against a zero or negative spacing.
    if (spacing <= 0) return;
    // A length of 7 with spacing 2 gives floor(3.5) = 3 points, at 0, 2.33 and 4.67, so gaps are
    // never tighter than the spacing. A segment shorter than the spacing gets no points, and the
    // division by n is never reached.
    const int n = static_cast<int>(std::floor(Engine::Vector3::Distance(from, to) / spacing));
    for (int j = 0; j < n; ++j)
        points.push_back(from + (to - from) * (static_cast<float>(j) / static_cast<float>(n)));
}

Engine::Task<void> TutorialPathfinder::SpawnArrowsAlongPathAsync() {
    if (!isActive || navigationPath.corners.size() < 2) co_return;
    // The corners are copied: a loop started beside this one may recompute the stored path meanwhile.
    const std::vector<Engine::Vector3> corners = navigationPath.corners;
    // Counts across all segments, so a long path uses up maxArrows near the player and its far end
    // stays bare.
    int arrowCount = 0;
    for (size_t i = 0; i + 1 < corners.size() && arrowCount < maxArrows; ++i) {
        SegmentArrowPoints(corners[i], corners[i + 1], arrowSpacing, segmentPoints_);
        // Copied because segmentPoints_ is a shared member: another loop may refill it during the
        // delay below, which would break the iteration.
        std::vector<Engine::Vector3> points = segmentPoints_;
        for (Engine::Vector3& point : points) {
            Engine::NavMeshHit hit;
            Engine::NavMesh::SamplePosition(point, hit, kSampleDistance);
            point = hit.position;
        }
        // One rotation serves the whole segment, so its arrows point along it towards the next
        // corner.
        const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(corners[i + 1] - corners[i]);
        for (const Engine::Vector3& point : points) {
            if (arrowCount >= maxArrows) break;
            // Checked for each arrow because the phase may have ended during the previous delay.
            if (!isActive) co_return;
            SpawnArrow(point, rotation);
            ++arrowCount;
            co_await Engine::Async::Delay(kArrowInterval);
        }
    }
}

// Without a template it makes a bare object named "Arrow", so the pooling works the same either
// way. The arrow starts inactive, as pooled arrows are expected to be.
Engine::GameObject* TutorialPathfinder::NewArrow() {
    const Engine::Prefab* prefab = arrowTemplate.Get();
    Engine::GameObject* arrow = prefab ? Engine::Instantiate(*prefab, transform())
                                       : Engine::GameObject::CreateInScene("Arrow", gameObject()->scene());
    arrow->SetActive(false);
    return arrow;
}

void TutorialPathfinder::PrewarmArrowPool(int count) {
    for (int i = 0; i < count; ++i)
        arrowPool.emplace_back(NewArrow());
}

// Tries three sources in order: the pool, the oldest arrow on show, then a new one. Arrows that
// are scaling out are in neither list, so right after a full clear with an empty pool new arrows
// are made, and the total can exceed maxArrows. Destroyed arrows are dropped on the way.
Engine::GameObject* TutorialPathfinder::GetArrowFromPool() {
    if (!isActive) return nullptr;
    while (!arrowPool.empty()) {
        Engine::GameObject* arrow = arrowPool.front().Get();
        arrowPool.erase(arrowPool.begin());
        if (arrow) return arrow;
    }
    while (!activeArrows.empty()) {
        Engine::GameObject* arrow = activeArrows.front().Get();
        activeArrows.pop_front();
        if (!arrow) continue;
        // Stops the scale tween the arrow may still be running, so it can't act on its next use.
        Engine::Tweens::Kill(arrow->transform());
        arrow->SetActive(false);
        return arrow;
    }
    return NewArrow();
}

void TutorialPathfinder::SpawnArrow(Engine::Vector3 position, Engine::Quaternion rotation) {
    Engine::GameObject* arrow = GetArrowFromPool();
    if (!arrow) return;
    Engine::Transform* t = arrow->transform();
    Engine::Tweens::Kill(t);
    // Placed before it is activated, so it never shows at its former spot.
    t->SetPosition(position);
    t->SetRotation(rotation);
    arrow->SetActive(true);
    t->localScale = {0, 0, 0};
    Engine::Tweens::Scale(t, 1.0f, scaleDuration);
    // Appending keeps the deque ordered from oldest to newest, which reclaiming and trimming from
    // the front rely on.
    activeArrows.emplace_back(arrow);
}

// Removes arrows the player has reached, from the oldest onwards, and stops at the first one at
// least despawnDistance away. With 1.5 and distances 0.5, 1.2, 3.0 and 1.0, the first two go; the
// last stays although it is near.
void TutorialPathfinder::ClearArrowsOutsideRange() {
    const Engine::Transform* p = player.Get();
    while (p && isActive && !activeArrows.empty()) {
        Engine::GameObject* oldest = activeArrows.front().Get();
        if (oldest &&
            Engine::Vector3::Distance(oldest->transform()->position(), p->position()) >= despawnDistance)
            return;
        activeArrows.pop_front();
        if (oldest) DespawnArrow(oldest);
    }
}

void TutorialPathfinder::ClearAllArrows() {
    while (!activeArrows.empty()) {
        Engine::GameObject* arrow = activeArrows.front().Get();
        activeArrows.pop_front();
        if (arrow) DespawnArrow(arrow);
    }
}

// The caller must already have taken the arrow out of activeArrows. It belongs to neither list
// until the tween completes and returns it to the pool.
void TutorialPathfinder::DespawnArrow(Engine::GameObject* arrow) {
    Engine::Transform* t = arrow->transform();
    Engine::Tweens::Kill(t);
    // The callback runs scaleDuration later, when the arrow or this component may be gone, so it
    // holds references that can be tested instead of raw pointers.
    Engine::Ref<Engine::GameObject> ref(arrow);
    Engine::Ref<TutorialPathfinder> self(this);
    Engine::Tweens::Scale(t, 0.0f, scaleDuration).OnComplete([ref, self] {
        Engine::GameObject* a = ref.Get();
        TutorialPathfinder* pathfinder = self.Get();
        if (!a || !pathfinder) return;
        a->SetActive(false);
        pathfinder->arrowPool.emplace_back(a);
    });
}

namespace {
// A namespace-scope constant, so the type registers itself without a call from elsewhere.
const auto g_registration = Engine::TypeRegistry::Component<TutorialPathfinder>("TutorialPathfinder")
                                .Field("arrowTemplate", &TutorialPathfinder::arrowTemplate)
                                .Field("arrowSpacing", &TutorialPathfinder::arrowSpacing)
                                .Field("despawnDistance", &TutorialPathfinder::despawnDistance)
                                .Field("scaleDuration", &TutorialPathfinder::scaleDuration)
                                .Field("pathUpdateDistance", &TutorialPathfinder::pathUpdateDistance)
                                .Field("maxArrows", &TutorialPathfinder::maxArrows);
}

} // namespace Ostrel::Tutorial
