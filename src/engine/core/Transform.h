#pragma once
// Transform: position, rotation and scale relative to a parent. Every game object has exactly one, as its
// first component; world values are derived from the parent chain on demand.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Transform : public Component {
public:
    // Written directly, these need a MarkChanged() after: the setters below do it themselves.
    // (The fields are laid out for the moves of many objects in a row: a transform is 256 bytes and lies on
    // 64-byte lines in the object arena; what SetPosition reads and writes sits in one line, what the physics
    // step reads in two. Mind the order and the size when adding a field.)
    Vector3 localPosition;
    Quaternion localRotation;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation = Quaternion::Euler(e);
        MarkChanged();
    }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    // TransformPoint(local), rotation() and lossyScale() in one walk up the chain (the physics reads all
    // three).
    void WorldFrame(Vector3 local, Vector3& point, Quaternion& rotation, Vector3& scale) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) {
        localRotation = (localRotation * Quaternion::Euler(eulerDegrees)).Normalized();
        MarkChanged();
    }
    void LookAt(Vector3 worldTarget);

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() {
        SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1);
    }
    bool IsChildOf(const Transform* other) const;

    // A transform that ignores its parent's pose keeps its local values as its world values (a screen
    // canvas inside a world object); the parent still owns it for activation and destruction.
    bool ignoresParentPose() const { return ignoresParentPose_; }
    void SetIgnoresParentPose(bool ignore) {
        if (ignore == ignoresParentPose_) return;
        ignoresParentPose_ = ignore;
        MarkChanged();
    }

    // Grows on every change of this transform's own local values or parent. Code that writes the local
    // fields directly calls MarkChanged, so that caches of world values see it.
    std::uint64_t version() const { return version_; }
    void MarkChanged() {
        version_ = ++changeCounter_;
        if (watchedBelow_ > 0 && changedSlot_ < 0) NoteChanged();
    }
    // Grows on every change of this transform or of any of its ancestors (stamps come from one counter, so
    // the largest along the chain is new after any change in it, a change of parent included).
    std::uint64_t chainVersion() const {
        std::uint64_t v = version_;
        for (const Transform* p = parent_; p; p = p->parent_)
            v = v > p->version_ ? v : p->version_;
        return v;
    }

    // For the physics world, which keeps the world shapes of many colliders without reading every chain at
    // each step: while a component watches a transform, a change of that transform or of any transform above
    // it lists the changed transform once in TakeChanged, and ForEachWatcherBelow walks down from there to
    // the watchers. Each watcher comes with a tag of the watcher's choice (the world's slot), so that the
    // walk needs no visit to the watcher. A watcher stops watching before it is destroyed.
    void Watch(Component* watcher, int tag = -1);
    void Unwatch(Component* watcher);
    void SetWatchTag(Component* watcher, int tag);
    // Lists this transform for its watchers without a change of pose: its object's components changed (the
    // physics world then reads which contact hooks the object has).
    void NoteComponentsChanged() {
        if (watchedBelow_ == 0) return;
        componentsChanged_ = true;
        if (changedSlot_ < 0) NoteChanged();
    }
    // Whether NoteComponentsChanged was called since the last time this was asked.
    bool TakeComponentsChanged() {
        const bool changed = componentsChanged_;
        componentsChanged_ = false;
        return changed;
    }
    // Moves the transforms changed since the last call into `out` (which is cleared first).
    static void TakeChanged(std::vector<Transform*>& out);
    // Calls f(watcher, tag) for the watchers of this transform and of every transform under it.
    template <class F> void ForEachWatcherBelow(F&& f) const {
        ForEachWatcher(f);
        for (const Transform* child : children_)
            if (child->watchedBelow_ > 0) child->ForEachWatcherBelow(f);
    }
    // Calls f(watcher, tag) for the watchers of this transform only.
    template <class F> void ForEachWatcher(F&& f) const {
        if (watcher_) f(watcher_, watcherTag_);
        for (const Watcher& w : moreWatchers_)
            f(w.component, w.tag);
    }

    ~Transform() override;

private:
    friend class Runtime;
    // The parent whose pose this one's local values are relative to: none when it ignores it.
    const Transform* posedParent() const { return ignoresParentPose_ ? nullptr : parent_; }

    void AddWatchBelow(int delta);
    void NoteChanged();
    void DetachFromParent();
    struct Watcher {
        Component* component = nullptr;
        int tag = -1;
    };
    // The first line: what a move reads and writes.
    int watchedBelow_ = 0; // watchers of this transform and of those under it
    Transform* parent_ = nullptr;
    std::uint64_t version_ = ++changeCounter_;
    int changedSlot_ = -1; // its place in the list of changed transforms
    bool ignoresParentPose_ = false;
    bool componentsChanged_ = false;
    // The first watcher is kept in place: most watched transforms have one, and the step reaches it without
    // a visit to another block of memory.
    Component* watcher_ = nullptr;

public:
    Vector3 localScale{1, 1, 1};

private:
    int watcherTag_ = -1;
    std::vector<Transform*> children_;
    std::vector<Watcher> moreWatchers_;
    static inline std::uint64_t changeCounter_ = 0;
    static inline std::vector<Transform*> changed_;
};

} // namespace Engine
