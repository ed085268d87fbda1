#pragma once
// ParticleSystem: an effect (dirt, sparkles) as a small time model on game time, without simulating single
// particles. A playing system emits; a system that is not looping stops playing once `duration` seconds of
// game time have passed since it began. Particles already emitted stay alive for `startLifetime` after the
// emission ends, unless cleared. A system on a hidden object neither plays nor keeps particles: hiding stops
// and clears it, showing it again plays it when `playOnAwake` is set.
//
// Nothing runs per frame: every state is computed from the game time when asked.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    float duration = 5.0f; // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f; // how long an emitted particle lives, in seconds
    float startSize = 1.0f;
    Color startColor = Color::White();

    ParticleSystem() { SetReceivesUpdates(false); }

    // Starts from the beginning, or resumes a paused system. A playing system goes on as it is. Ignored on a
    // hidden object. With children: every particle system below this one's object as well.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes a playing system (its time and particles) until Play.
    void Pause(bool withChildren = true);
    // Removes the particles alive now; a playing system goes on emitting.
    void Clear(bool withChildren = true);

    bool isPlaying() const; // emitting
    bool isEmitting() const { return isPlaying(); }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return !isPlaying() && !isPaused(); }
    // Whether particles are to be seen: emitting, paused with particles, or particles still alive after the
    // emission ended.
    bool IsAlive() const;
    // Seconds into the current cycle (0 when stopped).
    float time() const;

    // Particle systems that are enabled on active objects, in no set order.
    static const std::vector<ParticleSystem*>& ActiveSystems();

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void ForEach(bool withChildren, F&& f);
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void PauseOne();
    void ClearOne();
    double Elapsed() const;
    double EmissionEnd() const; // game time at which the current emission ends (or ended)
    void Leave();

    State state_ = State::Stopped;
    double playStart_ = 0;      // game time at which the current cycle count began
    double pausedElapsed_ = 0;  // elapsed time frozen by Pause
    double stoppedAt_ = 0;      // game time at which emission stopped (Stopped state)
    bool hasParticles_ = false; // false once cleared, until emission resumes
    int activeIndex_ = -1;
};

} // namespace Engine
