/*
 * Converts between local and world space by recursing through posedParent, and keeps the
 * hierarchy, its watch counts and the list of changed transforms in step. The world setters turn
 * their value into a local one and call MarkChanged only when it differs. watchedBelow_ counts the
 * watches on a transform and its descendants, so watching, attaching and detaching must update the
 * whole parent chain. NoteChanged queues a transform in changed_, and TakeChanged empties that
 * queue for its caller.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: (1,0,0) with scale 2, no rotation and position (5,0,0)
    // gives (7,0,0) in the parent's space.
    Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    const Transform* posed = posedParent();
    return posed ? posed->TransformPoint(p) : p;
}

// Gets all three world values in one walk up the chain; each level passes its point upwards and
// combines rotation and scale on the way back.
void Transform::WorldFrame(Vector3 local, Vector3& point, Quaternion& rotation, Vector3& scale) const {
    const Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    const Transform* posed = posedParent();
    if (!posed) {
        point = p;
        rotation = localRotation;
        scale = localScale;
        return;
    }
    Quaternion above;
    Vector3 scaleAbove;
    posed->WorldFrame(p, point, above, scaleAbove);
    rotation = above * localRotation;
    scale = Vector3::Scale(scaleAbove, localScale);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* posed = posedParent();
    Vector3 p = posed ? posed->InverseTransformPoint(world) : world;
    Vector3 d = localRotation.Inverse() * (p - localPosition);
    // A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {d.x * inv(localScale.x), d.y * inv(localScale.y), d.z * inv(localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* posed = posedParent();
    return posed ? posed->TransformPoint(localPosition) : localPosition;
}

// An equal write is no change: what watches the transform or caches its world values has nothing to redo.
void Transform::SetPosition(Vector3 world) {
    const Transform* posed = posedParent();
    const Vector3 local = posed ? posed->InverseTransformPoint(world) : world;
    if (local == localPosition) return;
    localPosition = local;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    const Transform* posed = posedParent();
    return posed ? posed->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* posed = posedParent();
    const Quaternion local = posed ? (posed->rotation().Inverse() * world).Normalized() : world.Normalized();
    if (local == localRotation) return;
    localRotation = local;
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    const Transform* posed = posedParent();
    return posed ? Vector3::Scale(posed->lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 d = worldTarget - position();
    // A target within about 0.00001 units gives no usable direction, so the rotation stays as it
    // is.
    if (d.SqrMagnitude() > 1e-10f) SetRotation(Quaternion::LookRotation(d));
}

Transform::~Transform() {
    // The slot is nulled, not erased, because the other queued transforms hold their indices into
    // this list.
    if (changedSlot_ >= 0) changed_[static_cast<size_t>(changedSlot_)] = nullptr;
}

// The first watcher sits in its own field and later ones in the vector. Each call adds one to the
// counts, even for a repeated watcher, and needs its own Unwatch.
void Transform::Watch(Component* watcher, int tag) {
    if (!watcher_) {
        watcher_ = watcher;
        watcherTag_ = tag;
    } else
        moreWatchers_.push_back({watcher, tag});
    AddWatchBelow(1);
    // Queues the transform at once, so the next TakeChanged reports it even if it never moves.
    if (changedSlot_ < 0) NoteChanged();
}

void Transform::Unwatch(Component* watcher) {
    if (watcher_ == watcher) {
        watcher_ = nullptr;
        watcherTag_ = -1;
        // Moves the first extra watcher up, so the single field is not left empty while others
        // remain.
        if (!moreWatchers_.empty()) {
            watcher_ = moreWatchers_.front().component;
            watcherTag_ = moreWatchers_.front().tag;
            moreWatchers_.erase(moreWatchers_.begin());
        }
    } else {
        auto it = std::find_if(moreWatchers_.begin(), moreWatchers_.end(),
                               [watcher](const Watcher& w) { return w.component == watcher; });
        // An unknown watcher must leave the counts untouched.
        if (it == moreWatchers_.end()) return;
        moreWatchers_.erase(it);
    }
    AddWatchBelow(-1);
}

void Transform::SetWatchTag(Component* watcher, int tag) {
    if (watcher_ == watcher) {
        watcherTag_ = tag;
        return;
    }
    for (Watcher& w : moreWatchers_)
        if (w.component == watcher) w.tag = tag;
}

void Transform::AddWatchBelow(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ += delta;
}

void Transform::NoteChanged() {
    changedSlot_ = static_cast<int>(changed_.size());
    changed_.push_back(this);
}

void Transform::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : changed_)
        if (t) {
            // Clearing the slot lets a later change queue it again. From here the destructor no
            // longer nulls the entry, so the caller must use the list before any of these
            // transforms is destroyed.
            t->changedSlot_ = -1;
            out.push_back(t);
        }
    changed_.clear();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // A subtree with 3 watches takes 3 off every ancestor; this needs parent_ still set.
    for (Transform* t = parent_; t; t = t->parent_)
        t->watchedBelow_ -= watchedBelow_;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // The world pose must be read before the parent changes. Scale is not kept: localScale stays,
    // so the world scale may differ under the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) {
        for (Transform* t = parent_; t; t = t->parent_)
            t->watchedBelow_ += watchedBelow_;
        parent_->children_.push_back(this);
        if (gameObject()->scene() != parent_->gameObject()->scene())
            Runtime::Get().MoveToScene(gameObject(), parent_->gameObject()->scene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed even after the setters, which skip an unchanged local value although the parent above
    // it is now another.
    MarkChanged();
    Runtime::Get().RefreshActivation(gameObject());
}

// Searches direct children only and returns the first match in sibling order.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // The index counts places after removal: with A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    MarkChanged();
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

} // namespace Engine
