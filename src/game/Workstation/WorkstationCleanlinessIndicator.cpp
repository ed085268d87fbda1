/*
 * Drives a bar and two danger images from the callbacks of a cleanable. Awake checks the images,
 * finds the ICleanable and adds three handlers: value changes go to UpdateVisuals, while the start
 * and the completion of a cleaning begin and end a scale tween on the bar. Start schedules one
 * delayed re-read of the value, because the bar begins as full whatever the cleanable holds.
 */
#include "Workstation/WorkstationCleanlinessIndicator.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"

namespace Ostrel::Workstation {

WorkstationCleanlinessIndicator::WorkstationCleanlinessIndicator() {
    SetReceivesUpdates(false);
    // Start invokes the method by this string, so the two names must stay equal.
    RegisterInvokable("RefreshFromCleanable", [this] { RefreshFromCleanable(); });
}

void WorkstationCleanlinessIndicator::Awake() {
    // Can run ahead of the image check because UpdateVisuals and SetShown skip null images.
    UpdateVisuals(1.0f);
    if (!cleanlinessBarImage || !cleanlinessBarDangerousStateImage || !workstationDisabledImage) {
        Logging::Logger::Log(
            "Visual references aren't set for workstation cleanliness indicator. Indicator won't work.",
            Logging::LogLevel::Warning, this);
        Engine::Object::Destroy(gameObject());
        return;
    }
    ICleanable* target = attachedCleanable ? attachedCleanable->GetComponent<ICleanable>() : nullptr;
    // Without a cleanable no handler is attached and the bar stays full.
    if (!target) return;
    cleanable = target;
    // Never detached: the handlers are skipped once the indicator is gone.
    target->SetOnCleaningStarted(target->OnCleaningStarted() +
                                 Callback<>::Handler(this, [this] { HandleCleaningStarted(); }));
    // The new handler is added to the current callback and the sum is stored back; storing the
    // handler alone would drop the listeners already there.
    target->SetOnCleaningCompleted(
        target->OnCleaningCompleted() +
        Callback<ICleanable*, bool>::Handler(this, [this](ICleanable*, bool) { HandleCleaningCompleted(); }));
    target->SetOnCleanlinessChanged(target->OnCleanlinessChanged() +
                                    Callback<float>::Handler(this, [this](float c) { UpdateVisuals(c); }));
}

void WorkstationCleanlinessIndicator::Start() {
    // Picks up a value the cleanable took before the handlers were attached, which no change
    // callback would report here.
    Invoke("RefreshFromCleanable", kRefreshDelay);
}

void WorkstationCleanlinessIndicator::RefreshFromCleanable() {
    if (ICleanable* target = cleanable.Get()) UpdateVisuals(target->Cleanliness());
}

void WorkstationCleanlinessIndicator::SetShown(Engine::Image* image, bool shown) {
    if (!image) return;
    Engine::GameObject* object = image->gameObject();
    if (object->activeSelf() != shown) object->SetActive(shown);
}

void WorkstationCleanlinessIndicator::UpdateVisuals(float c) {
    if (Engine::Image* bar = cleanlinessBarImage.Get()) bar->SetFillAmount(c);
    // The test is strict: 0.05 still counts as fine, while 0.04 shows both images.
    const bool danger = c < dangerousThreshold;
    SetShown(workstationDisabledImage.Get(), danger);
    SetShown(cleanlinessBarDangerousStateImage.Get(), danger);
}

void WorkstationCleanlinessIndicator::HandleCleaningStarted() {
    // The scale swings up to 1.25 and back, 0.25 seconds each way. A loop count of -1 has no end
    // of its own, so the pulse lasts until HandleCleaningCompleted kills it.
    if (Engine::Image* bar = cleanlinessBarImage.Get())
        Engine::Tweens::Scale(bar->transform(), kPulseScale, kPulseSeconds)
            .SetLoops(-1, Engine::LoopType::Yoyo);
}

void WorkstationCleanlinessIndicator::HandleCleaningCompleted() {
    Engine::Image* bar = cleanlinessBarImage.Get();
    if (!bar) return;
    // The endless pulse has to go first, or it would keep changing the scale while the next tween
    // brings it back to 1.
    Engine::Tweens::Kill(bar->transform(), true);
    Engine::Tweens::Scale(bar->transform(), 1.0f, kSettleSeconds);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<WorkstationCleanlinessIndicator>("WorkstationCleanlinessIndicator")
        .Field("attachedCleanable", &WorkstationCleanlinessIndicator::attachedCleanable)
        .Field("cleanlinessBarImage", &WorkstationCleanlinessIndicator::cleanlinessBarImage)
        .Field("cleanlinessBarDangerousStateImage",
               &WorkstationCleanlinessIndicator::cleanlinessBarDangerousStateImage)
        .Field("workstationDisabledImage", &WorkstationCleanlinessIndicator::workstationDisabledImage);
}

} // namespace Ostrel::Workstation
