#pragma once
// Takes a work place from the disc carriers' registry while a phase runs, and gives it back.
#include "Employee/CdDelivererManager.h"

#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

// True when the place was listed and has been removed.
inline bool TakeFromDiscCarriers(IUseGame* place) {
    CdDelivererManager* registry = CdDelivererManager::Instance();
    if (!registry || !place || !registry->Contains(place)) return false;
    registry->RemoveTarget(place);
    return true;
}

inline void GiveBackToDiscCarriers(IUseGame* place) {
    CdDelivererManager* registry = CdDelivererManager::Instance();
    if (registry && place && !registry->Contains(place)) registry->AddTarget(place);
}

// A place whose object is gone or hidden with its room.
inline bool PlaceGone(const IWork* place) {
    const Engine::GameObject* object = place ? place->WorkObject() : nullptr;
    return !object || !object->activeInHierarchy();
}

} // namespace Ostrel::Tutorial
