/*
 * Watches a money stack each frame and asks the manager to run this phase once the stack is large
 * enough. The manager calls StartTutorial at once or when the queue reaches it, and from then on a
 * bill collected close to the point leads to Finish. RestoreWorld drops the money subscription.
 */
#include "Tutorial/MiningTutorial.h"

#include "Money/MiningMoneyStack.h"
#include "Player/Player.h"
#include "Tutorial/TutorialRegistration.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Tutorial {

void MiningTutorial::Start() {
    StartCoroutine(RegisterPhase<MiningTutorial>(this, false));
}

void MiningTutorial::Update() {
    TutorialBase::Update();
    const MiningMoneyStack* stack = miningMoneyStack.Get();
    // 24 bills are not enough, 25 are. While the phase waits in the queue its active flag is still
    // off, so this asks again each frame and StartPhase ignores the repeat.
    if (!stack || stack->GetMoneyCount() <= kBillsToStart || IsActive()) return;
    TutorialManager* manager = TutorialManager::Instance();
    MiningTutorial* registered = nullptr;
    // A finished phase is unregistered, so a stack that stays full cannot start it again.
    if (manager && manager->TryGetTutorial(registered) && registered == this)
        manager->StartTutorial<MiningTutorial>();
}

void MiningTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    if (Engine::Transform* point = TutorialPoint.Get()) transform()->SetPosition(point->position());
    if (Player* player = Player::Instance()) {
        collectSubscription_ = player->OnPlayerCollectedMoney.Subscribe(
            this, [this](Money* m) { HandleOnPlayerCollectedMoney(m); });
        listening_ = true;
    }
    VisitPoint();
}

void MiningTutorial::HandleOnPlayerCollectedMoney(Money*) {
    const Player* player = Player::Instance();
    const Engine::Transform* point = TutorialPoint.Get();
    if (!player || !point) return;
    // A bill collected at exactly 5 units is ignored; one at 4.9 ends the phase.
    if (Engine::Vector3::Distance(player->transform()->position(), point->position()) >= kCollectDistance)
        return;
    Finish();
}

void MiningTutorial::RestoreWorld() {
    if (Player* player = Player::Instance(); player && listening_)
        player->OnPlayerCollectedMoney.Unsubscribe(collectSubscription_);
    listening_ = false;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MiningTutorial>("MiningTutorial")
                                .Inherits<TutorialBase>()
                                .Field("miningMoneyStack", &MiningTutorial::miningMoneyStack);
}

} // namespace Ostrel::Tutorial
