/*
 * Models the playback state of particle effects by clock arithmetic, without simulating single
 * particles. Play, Stop, Pause and Clear go through ForEach to the matching One method of this
 * system and, if asked, of those below it. Those methods change state_, the time stamps and
 * hasParticles_, from which isPlaying, IsAlive and time derive their answers on demand. Nothing
 * runs per frame, so state_ stays Playing after a non-looping effect has run out; use isPlaying to
 * ask whether it still emits.
 */
#include "engine/visuals/ParticleSystem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
const auto g_particles = TypeRegistry::Component<ParticleSystem>("ParticleSystem")
                             .Field("duration", &ParticleSystem::duration)
                             .Field("loop", &ParticleSystem::loop)
                             .Field("playOnAwake", &ParticleSystem::playOnAwake)
                             .Field("startLifetime", &ParticleSystem::startLifetime)
                             .Field("startSize", &ParticleSystem::startSize)
                             .Field("startColor", &ParticleSystem::startColor);

std::vector<ParticleSystem*>& ActiveList() {
    static std::vector<ParticleSystem*> list;
    return list;
}

double Now() {
    return Time::GameTimeAsDouble();
}

// Visits the particle systems of a subtree without collecting them first (Play is called often).
template <class F> void VisitSubtree(Transform* t, F& f) {
    for (auto& c : t->gameObject()->components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->IsDestroyed()) f(*ps);
    for (Transform* child : t->children())
        VisitSubtree(child, f);
}
} // namespace

// Visits this system first, then the subtrees of its children, depth first. Other particle systems
// on this same object are not visited, whereas on descendants each one that is not destroyed is.
template <class F> void ParticleSystem::ForEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    for (Transform* child : transform()->children())
        VisitSubtree(child, f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.PlayOne(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) { ps.StopOne(behavior); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.PauseOne(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.ClearOne(); });
}

double ParticleSystem::Elapsed() const {
    switch (state_) {
    case State::Playing:
        return Now() - playStart_;
    case State::Paused:
        return pausedElapsed_;
    case State::Stopped:
        break;
    }
    return 0;
}

// A looping system's end moves along with the clock, so IsAlive stays true for it with a positive
// lifetime. A single run started at 10 with a duration of 5 ends at 15.
double ParticleSystem::EmissionEnd() const {
    if (state_ == State::Stopped) return stoppedAt_;
    return loop ? Now() : playStart_ + static_cast<double>(duration);
}

bool ParticleSystem::isPlaying() const {
    if (state_ != State::Playing) return false;
    return loop || Elapsed() < static_cast<double>(duration);
}

bool ParticleSystem::IsAlive() const {
    if (isPlaying()) return true;
    if (!hasParticles_) return false;
    // While paused the particles do not age, so the clock test below must not apply.
    if (state_ == State::Paused) return true;
    // The last particle is born when emission ends and lives startLifetime longer: an end at 15
    // and a lifetime of 2 give 17.
    return Now() < EmissionEnd() + static_cast<double>(startLifetime);
}

float ParticleSystem::time() const {
    double e = Elapsed();
    double d = static_cast<double>(duration);
    if (d <= 0) return 0;
    // At 12 seconds elapsed with a duration of 5, a looping system reads 2 and a single run stays
    // at 5.
    return static_cast<float>(loop ? std::fmod(e, d) : std::min(e, d));
}

void ParticleSystem::PlayOne() {
    if (!isActiveAndEnabled()) return;
    if (isPlaying()) return;
    if (state_ == State::Paused) {
        // Shifts the start so that the paused span does not count: paused at 3 seconds elapsed and
        // resumed at 20, the start becomes 17.
        playStart_ = Now() - pausedElapsed_;
        state_ = State::Playing;
        // Clear may have removed the particles during the pause, and resumed emission brings them
        // back. The test is needed because duration or loop may have changed meanwhile, leaving
        // nothing to emit.
        if (isPlaying()) hasParticles_ = true;
        return;
    }
    // Reached from Stopped, and also from a single run that has ended, which starts again from
    // zero.
    state_ = State::Playing;
    playStart_ = Now();
    hasParticles_ = true;
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    if (state_ == State::Playing)
        stoppedAt_ = EmissionEnd();
    else if (state_ == State::Paused)
        stoppedAt_ = Now(); // the frozen particles start ageing again
    // Changed only after the stamps above, because EmissionEnd returns the old stoppedAt_ once the
    // state is Stopped.
    state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) hasParticles_ = false;
}

void ParticleSystem::PauseOne() {
    // A finished run is not paused, so its remaining particles go on ageing.
    if (!isPlaying()) return;
    pausedElapsed_ = Elapsed();
    state_ = State::Paused;
}

void ParticleSystem::ClearOne() {
    // Emission goes on while playing, so particles come back at once; EmissionEnd stays as it is.
    if (!isPlaying()) hasParticles_ = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() {
    return ActiveList();
}

ParticleSystem::~ParticleSystem() {
    Leave();
}

void ParticleSystem::OnEnable() {
    // A negative index means that the system is not in the list, which prevents a second entry.
    if (activeIndex_ < 0) {
        auto& list = ActiveList();
        activeIndex_ = static_cast<int>(list.size());
        list.push_back(this);
    }
    // Runs on every enabling, not just the first, since OnDisable has stopped the system.
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    StopOne(ParticleSystemStopBehavior::StopEmittingAndClear);
    Leave();
}

// Removes in constant time by moving the last entry into the gap: taking B out of A, B, C, D gives
// A, D, C, and D's index becomes 1. The order of ActiveSystems is therefore not stable.
void ParticleSystem::Leave() {
    if (activeIndex_ < 0) return;
    auto& list = ActiveList();
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(activeIndex_)] = last;
    last->activeIndex_ = activeIndex_;
    list.pop_back();
    // Must come last: when this system is itself the last entry, the assignment through last has
    // just rewritten its index.
    activeIndex_ = -1;
}

} // namespace Engine
