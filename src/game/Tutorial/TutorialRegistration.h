#pragma once
// The frame-stepped routine with which a phase joins the manager before its first frame: a stale active
// flag is cleared (before or after one frame), then the phase registers and parks its object out of the
// way until it gets a target.
#include "Tutorial/TutorialManager.h"

#include "engine/async/Routine.h"
#include "engine/core/Ref.h"

namespace Ostrel::Tutorial {

template <class T> Engine::Routine RegisterPhase(Engine::Ref<T> phase, bool clearAfterFrame) {
    if (!clearAfterFrame)
        if (T* p = phase.Get()) p->ClearStaleActiveFlag();
    co_yield nullptr;
    T* p = phase.Get();
    if (!p) co_return;
    if (clearAfterFrame) p->ClearStaleActiveFlag();
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager) co_return;
    manager->RegisterTutorial(p);
    p->transform()->SetPosition(TutorialBase::kParkedPosition);
}

} // namespace Ostrel::Tutorial
