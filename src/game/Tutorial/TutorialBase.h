#pragma once
// TutorialBase: one tutorial phase, a scene object with two flags in the key-value store (active, completed).
// A completed phase removes its whole object when created, so it is gone from every later launch. Every read
// and write of a flag goes to the store; a read is kept only while the store has not changed.
#include "SaveUtility/SimpleSave.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>

namespace Ostrel::Tutorial {

class TutorialBase : public Engine::Component {
public:
    // Editor-set: the place the phase points at; a phase may replace it when it gets its target.
    Engine::Ref<Engine::Transform> TutorialPoint;

    virtual std::string_view TutorialName() const = 0;
    virtual std::string_view TutorialDescription() const = 0;
    virtual std::string_view tutorialCompletedSaveKey() const = 0;
    virtual std::string_view tutorialActiveSaveKey() const = 0;
    // The phase's class name, as the manager's log lines name its kind.
    virtual std::string_view KindName() const = 0;

    virtual void StartTutorial();
    virtual void CompleteTutorial();
    virtual void UpdateTutorial() {}
    virtual void ResetTutorial();

    bool IsActive() const;
    void SetIsActive(bool value);
    bool IsCompleted() const;
    void SetIsCompleted(bool value);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The active flag left on by a game that was quit while the phase ran goes back to not started.
    void ClearStaleActiveFlag();
    // The manager runs this phase now.
    bool IsRunning() const;

    static constexpr Engine::Vector3 kParkedPosition{999, 999, 999};
    static constexpr float kCameraVisitSeconds = 0.75f;

protected:
    // Moves the phase object to the point it now shows (and sets TutorialPoint).
    void PointAt(Engine::Transform* point);
    // A camera visit to TutorialPoint, when there is a camera manager.
    void VisitPoint() const;
    // The base completion, then the manager's (which destroys the object and starts what is queued).
    void Finish();
    // True while the phase runs for a target that has been destroyed or whose room is hidden again.
    virtual bool TargetLost() const { return false; }
    // Undoes what the running phase changed in the world (joystick, registries, handlers). Every way out
    // calls it: completion, a lost target, the phase's destruction.
    virtual void RestoreWorld() {}
    // Gives up the running phase when its target is gone: world restored, not completed, next phase runs.
    void Skip();

private:
    // The active flag is read every frame by some phases.
    mutable SaveUtility::SimpleSave::KeptRead<int> activeRead_;
};

// The two stored flags of a key-value store key: missing reads 0, true is stored as 1.
bool ReadFlag(std::string_view key);
// The same, for a caller that reads the flag every frame and keeps `kept` for it.
bool ReadFlag(std::string_view key, SaveUtility::SimpleSave::KeptRead<int>& kept);
void WriteFlag(std::string_view key, bool value);

} // namespace Ostrel::Tutorial
