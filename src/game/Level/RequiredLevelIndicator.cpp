/*
 * Fills a sign's labels once at start, then opens and closes a warning panel as the player enters
 * and leaves the trigger. The panel's own active flag is the only state: entering acts only on an
 * inactive panel and leaving only on an active one. Both directions tween the scale of the same
 * transform, so each ends the running tween before starting its own.
 */
#include "Level/RequiredLevelIndicator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel {
namespace {

// An unassigned label is skipped, so a sign may leave out some of its texts.
void Show(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (Engine::TextLabel* l = label.Get()) l->text = text;
}

} // namespace

void RequiredLevelIndicator::Start() {
    InitializeIndicator();
}

// The labels hold copies of the values, so a later change of requiredLevel shows only after
// another call.
void RequiredLevelIndicator::InitializeIndicator() {
    Show(levelContentLabel, levelContentText);
    Show(triggerWarningLabel, triggerWarningText);
    Show(requiredLevelLabel, std::to_string(requiredLevel));
    Show(triggerWarningRequiredLevelLabel, std::to_string(requiredLevel));
}

void RequiredLevelIndicator::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject* warning = triggerWarningContainer.Get();
    if (!warning || !other.CompareTag("Player") || warning->activeSelf()) return;
    warning->SetActive(true);
    Engine::Transform* t = warning->transform();
    Engine::Tweens::Kill(t, true);
    // Growth has to begin from zero, whatever scale the panel was left with. The scale is written
    // straight into the field, hence the MarkChanged call that follows.
    if (t->localScale != Engine::Vector3::Zero()) {
        t->localScale = Engine::Vector3::Zero();
        t->MarkChanged();
    }
    Engine::Tweens::Scale(t, 1.0f, kWarningTweenDuration).SetEase(Engine::Ease::OutBounce);
}

void RequiredLevelIndicator::OnTriggerExit(Engine::Collider& other) {
    Engine::GameObject* warning = triggerWarningContainer.Get();
    if (!warning || !other.CompareTag("Player") || !warning->activeSelf()) return;
    Engine::Transform* t = warning->transform();
    Engine::Tweens::Kill(t, true);
    // The callback runs after the tween, when the panel may be gone. It therefore holds a Ref and
    // looks the object up again instead of keeping the raw pointer.
    Engine::Ref<Engine::GameObject> container(warning);
    Engine::Tweens::Scale(t, 0.0f, kWarningTweenDuration)
        .SetEase(Engine::Ease::OutBounce)
        .OnComplete([container] {
            if (Engine::GameObject* g = container.Get()) g->SetActive(false);
        });
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<RequiredLevelIndicator>("RequiredLevelIndicator")
        .Field("requiredLevel", &RequiredLevelIndicator::requiredLevel)
        .Field("levelContentText", &RequiredLevelIndicator::levelContentText)
        .Field("triggerWarningText", &RequiredLevelIndicator::triggerWarningText)
        .Field("levelContentLabel", &RequiredLevelIndicator::levelContentLabel)
        .Field("requiredLevelLabel", &RequiredLevelIndicator::requiredLevelLabel)
        .Field("triggerWarningContainer", &RequiredLevelIndicator::triggerWarningContainer)
        .Field("triggerWarningLabel", &RequiredLevelIndicator::triggerWarningLabel)
        .Field("triggerWarningRequiredLevelLabel", &RequiredLevelIndicator::triggerWarningRequiredLevelLabel);
}

} // namespace Ostrel
