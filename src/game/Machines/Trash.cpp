/*
 * Counts the time a collector with something to drop spends in the bin's volume and makes it drop
 * one item each time the count is full. Timer is the single progress value, shown by the fill
 * image and cleared on a drop or an exit. At start the bin adds itself to the deliverer manager,
 * if there is one.
 */
#include "Machines/Trash.h"

#include "Employee/CdDelivererManager.h"
#include "Machines/MachineIcons.h"
#include "WorkPlaces/IObjectCollector.h"

#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace Ostrel {

namespace {
// The reference is taken by value so that it outlives the wait. At 0.5 s the particles are hidden
// again before the next item can go at 0.75 s.
Engine::Routine ShowParticles(Engine::Ref<Engine::GameObject> particles) {
    MachineIcons::Show(particles.Get(), true);
    co_yield Engine::WaitForSeconds{Trash::kParticleSeconds};
    MachineIcons::Show(particles.Get(), false);
}
} // namespace

void Trash::Start() {
    if (CdDelivererManager* registry = CdDelivererManager::Instance()) registry->AddTrash(this);
}

void Trash::OnTriggerStay(Engine::Collider& other) {
    IObjectCollector* collector = other.GetComponent<IObjectCollector>();
    // A collector that cannot drop just now pauses the progress; it does not reset it.
    if (!collector || collector->CollectedObjects().empty() || !collector->IsAvailableToDropObject()) return;
    Timer += Engine::Time::DeltaTime();
    if (Timer >= TimeToTrash) {
        Timer = 0;
        if (TrashParticles) StartCoroutine(ShowParticles(TrashParticles));
        collector->DropCollectableObject();
    }
    // Drawn after the reset, so the frame that drops an item shows an empty fill.
    if (Engine::Image* fill = Fill.Get()) fill->SetFillAmount(Timer / TimeToTrash);
}

void Trash::OnTriggerExit(Engine::Collider& /*other*/) {
    Timer = 0;
    if (Engine::Image* fill = Fill.Get()) fill->SetFillAmount(0);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Trash>("Trash")
                                .Field("Fill", &Trash::Fill)
                                .Field("TrashParticles", &Trash::TrashParticles)
                                .Field("WaitPosition", &Trash::waitPosition);
}

} // namespace Ostrel
