#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

// How much of the push into a surface a moving body loses along it (a simple friction).
constexpr float kFriction = 0.5f;

const SystemRegistration g_system(
    FramePhase::FixedStep, 0, [] { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); },
    [] { PhysicsWorld::Get().Reset(); });

std::uint64_t PairKey(int a, int b) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
}

// A trigger filter of `self` that lets `other` in.
bool PassesFilter(const Collider& self, const Collider& other) {
    return self.triggerFilterTag.empty() || other.gameObject()->tag == self.triggerFilterTag;
}
bool PassFilters(const Collider& a, const Collider& b) {
    return PassesFilter(a, b) && PassesFilter(b, a);
}

// Removes the part of the velocity that goes into the surface, then slows the sliding part.
void StopAgainst(Rigidbody& body, Vector3 normal) {
    float into = Vector3::Dot(body.velocity, normal);
    if (into >= 0) return;
    Vector3 along = body.velocity - normal * into;
    float speed = along.Magnitude();
    float kept = speed > 1e-6f ? std::max(0.0f, speed - kFriction * -into) / speed : 0.0f;
    body.velocity = along * kept;
}

const char* HookName(bool trigger, int phase) {
    static const char* const names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                            {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][phase];
}

} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

// ---- membership ----

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.worldIndex_ >= 0) return;
    collider.worldIndex_ = static_cast<int>(colliders_.size());
    collider.fresh_ = true;
    collider.resting_ = false;
    collider.stillSteps_ = 0;
    collider.moved_ = true;
    colliders_.push_back(&collider);
    collider.transform()->Watch(&collider);
    ++membership_;
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool sendExits) {
    const int index = collider.worldIndex_;
    if (index < 0) return;
    ++membership_;
    collider.transform()->Unwatch(&collider);
    const size_t last = colliders_.size() - 1;
    if (static_cast<size_t>(index) != last) {
        Collider* moved = colliders_[last];
        colliders_[static_cast<size_t>(index)] = moved;
        moved->worldIndex_ = index;
        moved->moved_ = true;                    // its shape is read again into its new slot
        if (moved->resting_) stillDirty_ = true; // the grid of still colliders knows it by index
        if (moved->contactCount_ > 0)
            for (Contact& contact : contacts_) {
                if (contact.slotA == static_cast<int>(last)) contact.slotA = index;
                if (contact.slotB == static_cast<int>(last)) contact.slotB = index;
            }
    }
    if (collider.resting_) stillDirty_ = true;
    collider.resting_ = false;
    colliders_.pop_back();
    collider.worldIndex_ = -1;
    if (collider.contactCount_ == 0) return;

    const bool tell = sendExits && !Application::IsQuitting();
    // Exits may deactivate more objects, which come back here: contacts are only flagged, never moved.
    for (size_t k = 0; k < contacts_.size(); ++k) {
        Contact& contact = contacts_[k];
        if (!contact.alive) continue;
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        if (a != &collider && b != &collider) continue;
        contact.alive = false;
        if (a) --a->contactCount_;
        if (b) --b->contactCount_;
        if (tell) {
            Deliver(contact, Phase::Exit, true);
            Deliver(contact, Phase::Exit, false);
        }
    }
    collider.contactCount_ = 0;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.worldIndex_ >= 0) return;
    body.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.emplace_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    const int index = body.worldIndex_;
    if (index < 0) return;
    const size_t last = bodies_.size() - 1;
    if (static_cast<size_t>(index) != last) {
        bodies_[static_cast<size_t>(index)] = std::move(bodies_[last]);
        if (Rigidbody* moved = bodies_[static_cast<size_t>(index)].Get()) moved->worldIndex_ = index;
    }
    bodies_.pop_back();
    body.worldIndex_ = -1;
}

size_t PhysicsWorld::ContactCount() const {
    return static_cast<size_t>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.alive; }));
}

void PhysicsWorld::Reset() {
    for (Collider* c : colliders_) {
        c->transform()->Unwatch(c);
        c->worldIndex_ = -1;
        c->contactCount_ = 0;
    }
    Transform::TakeChanged(changedTransforms_);
    changedTransforms_.clear();
    hooksVersion_ = ~0ull;
    for (auto& ref : bodies_)
        if (Rigidbody* b = ref.Get()) b->worldIndex_ = -1;
    colliders_.clear();
    bodies_.clear();
    contacts_.clear();
    nextContacts_.clear();
    exited_.clear();
    calls_.clear();
    candidates_.clear();
    grid_ = SpatialGrid{};
    stillGrid_ = SpatialGrid{};
    resting_.clear();
    moves_.clear();
    stillDirty_ = true;
    stillCount_ = stillStale_ = stillReady_ = 0;
    steps_ = 0;
    stepping_ = false;
    Physics::gravity = Physics::kDefaultGravity;
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    if (stepping_) return; // a call made during the step cannot start another one
    stepping_ = true;
    MoveBodies(dt);
    ReadShapes();
    FindPairs();
    MergeContacts();
    Dispatch();
    stepping_ = false;
}

void PhysicsWorld::MoveBodies(float dt) {
    for (auto& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (!body || body->IsPendingDestroy() || body->isKinematic) continue;
        if (body->sleeping_) {
            if (body->velocity == Vector3::Zero()) continue;
            body->sleeping_ = false; // a velocity was given: the body wakes
        }
        if (body->useGravity) body->velocity += Physics::gravity * dt;
        if (body->velocity == Vector3::Zero()) continue;
        Transform* t = body->transform();
        t->SetPosition(t->position() + body->velocity * dt);
    }
}

void PhysicsWorld::ReadShapes() {
    // Shapes are read again only for colliders whose transform chain changed (the transforms report it)
    // or whose own values did.
    Transform::TakeChanged(changedTransforms_);
    for (const Transform* t : changedTransforms_)
        t->ForEachWatcherBelow([](Component* watcher) { static_cast<Collider*>(watcher)->moved_ = true; });
    changedTransforms_.clear();
    const bool hooksChanged = HooksVersion() != hooksVersion_;
    hooksVersion_ = HooksVersion();
    membershipAtRead_ = membership_;

    const size_t n = colliders_.size();
    shapes_.resize(n);
    bounds_.resize(n);
    trigger_.resize(n);
    moving_.resize(n);
    listens_.resize(n);
    active_.resize(n);
    filtered_.resize(n);
    object_.resize(n);
    hooks_.resize(n);
    id_.resize(n);
    resting_.resize(n);
    moves_.resize(n);
    stillReady_ = 0;
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        Vector3 values;
        const bool cacheable = c->ShapeValues(values);
        const bool changed = c->moved_ || c->fresh_ || !cacheable || !(c->center == c->testedCenter_) ||
                             !(values == c->testedValues_);
        c->moved_ = false;
        if (changed) { // the slot keeps the shape until then
            shapes_[i] = c->WorldShape();
            bounds_[i] = shapes_[i].bounds;
            bounds_[i].extents += Vector3{kContactOffset, kContactOffset, kContactOffset};
            c->testedCenter_ = c->center;
            c->testedValues_ = values;
        }
        const Rigidbody* body = c->body_.Get();
        const std::uint32_t hooks =
            hooksChanged || c->fresh_ ? c->gameObject()->overriddenHooks() : c->testedHooks_;
        object_[i] = c->gameObject();
        hooks_[i] = hooks;
        id_[i] = c->GetInstanceID();
        filtered_[i] = c->triggerFilterTag.empty() ? 0 : 1;
        trigger_[i] = c->isTrigger ? 1 : 0;
        moving_[i] = body && body->isActiveAndEnabled() && !body->IsPendingDestroy() && !body->isKinematic &&
                             !body->sleeping_
                         ? 1
                         : 0;
        listens_[i] = (hooks & kHooksTrigger) != 0 ? 1 : 0;
        // Only what moved or changed since the last test makes new pairs; contacts between two colliders
        // that stayed as they were go on as they are.
        active_[i] =
            moving_[i] || changed || c->testedTrigger_ != c->isTrigger || c->testedHooks_ != hooks ? 1 : 0;
        c->fresh_ = false;
        c->testedTrigger_ = c->isTrigger;
        c->testedHooks_ = hooks;
        if (active_[i]) {
            c->stillSteps_ = 0;
            if (c->resting_) { // leaves the still grid; its entry there is skipped until the next rebuild
                c->resting_ = false;
                resting_[i] = 0;
                ++stillStale_;
            }
        } else if (!c->resting_ && ++c->stillSteps_ >= kRestSteps) {
            c->stillSteps_ = kRestSteps;
            ++stillReady_;
        }
        moves_[i] = c->resting_ ? 0 : 1;
    }
    ++steps_;
    if (stillDirty_ || stillReady_ >= std::max<size_t>(16, stillCount_ / 8) ||
        stillStale_ > stillCount_ / 4 + 16 || (stillReady_ > 0 && steps_ % 64 == 0))
        RebuildStill();
}

void PhysicsWorld::RebuildStill() {
    stillCount_ = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        const bool rest = !active_[i] && (c->resting_ || c->stillSteps_ >= kRestSteps);
        c->resting_ = rest;
        resting_[i] = rest ? 1 : 0;
        moves_[i] = rest ? 0 : 1;
        stillCount_ += rest ? 1 : 0;
    }
    stillGrid_.Build(bounds_, active_, &resting_);
    stillDirty_ = false;
    stillStale_ = 0;
}

// The pair's entry, with the collider of the lower instance id first.
PhysicsWorld::Candidate PhysicsWorld::MakeCandidate(Kind kind, int i, int j) const {
    const int idI = id_[static_cast<size_t>(i)], idJ = id_[static_cast<size_t>(j)];
    const bool iFirst = idI < idJ;
    Candidate c{};
    c.kind = kind;
    c.i = iFirst ? i : j;
    c.j = iFirst ? j : i;
    c.key = iFirst ? PairKey(idI, idJ) : PairKey(idJ, idI);
    return c;
}

void PhysicsWorld::ConsiderPair(int i, int j) {
    const size_t si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
    if (object_[si] == object_[sj]) return;
    if (trigger_[si] || trigger_[sj]) {
        // Nobody on either object hears trigger calls, or a filter leaves the other out: the pair is
        // neither tested nor sent.
        if (!listens_[si] && !listens_[sj]) return;
        if ((filtered_[si] || filtered_[sj]) && !PassFilters(*colliders_[si], *colliders_[sj])) return;
        if (!ShapeMath::Overlaps(shapes_[si], shapes_[sj])) return;
        candidates_.push_back(MakeCandidate(Kind::Trigger, i, j));
        return;
    }
    if (!moving_[si] && !moving_[sj]) return;
    AddSolidPair(i, j);
}

void PhysicsWorld::FindPairs() {
    candidates_.clear();
    grid_.Build(bounds_, active_, &moves_);
    grid_.ForEachPair([this](int i, int j) { ConsiderPair(i, j); });
    for (size_t i = 0; i < active_.size(); ++i) {
        if (!active_[i]) continue;
        stillGrid_.ForEachNear(bounds_[i], [this, i](int j) {
            if (resting_[static_cast<size_t>(j)]) ConsiderPair(static_cast<int>(i), j);
        });
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
        return x.key != y.key ? x.key < y.key : x.kind < y.kind;
    });
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end(),
                                  [](const Candidate& x, const Candidate& y) {
                                      return x.key == y.key && x.kind == y.kind;
                                  }),
                      candidates_.end());
}

void PhysicsWorld::AddSolidPair(int i, int j) {
    const size_t si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
    ShapeMath::Penetration pen = ShapeMath::Penetrate(shapes_[si], shapes_[sj]); // normal from j towards i
    if (pen.depth <= -kContactOffset) return;
    Collider* ci = colliders_[si];
    Collider* cj = colliders_[sj];
    Rigidbody* bi = ci->body_.Get();
    Rigidbody* bj = cj->body_.Get();
    const Vector3 relative = (bj ? bj->velocity : Vector3{}) - (bi ? bi->velocity : Vector3{});

    auto push = [this](size_t k, Collider* c, Vector3 offset) {
        Transform* t = c->transform();
        t->SetPosition(t->position() + offset);
        shapes_[k].Translate(offset);
    };
    if (pen.depth > 0) {
        const float shareI = moving_[si] ? (moving_[sj] ? 0.5f : 1.0f) : 0.0f;
        const float shareJ = moving_[sj] ? (moving_[si] ? 0.5f : 1.0f) : 0.0f;
        if (shareI > 0) push(si, ci, pen.normal * (pen.depth * shareI));
        if (shareJ > 0) push(sj, cj, -pen.normal * (pen.depth * shareJ));
    }
    if (moving_[si]) StopAgainst(*bi, pen.normal);
    if (moving_[sj]) StopAgainst(*bj, -pen.normal);
    // The contact point lies on the surface that was hit, under the moving side.
    const Vector3 point = moving_[si] ? ShapeMath::ClosestPoint(shapes_[sj], shapes_[si].center)
                                      : ShapeMath::ClosestPoint(shapes_[si], shapes_[sj].center);

    const bool iFirst = id_[si] < id_[sj];
    Candidate c = MakeCandidate(Kind::Collision, i, j);
    c.point = point;
    c.normal = iFirst ? pen.normal : -pen.normal;
    c.relativeVelocity = iFirst ? relative : -relative;
    candidates_.push_back(c);
}

void PhysicsWorld::MergeContacts() {
    nextContacts_.clear();
    exited_.clear();
    calls_.clear();
    auto before = [](std::uint64_t k1, Kind t1, std::uint64_t k2, Kind t2) {
        return k1 != k2 ? k1 < k2 : t1 < t2;
    };
    size_t o = 0, n = 0;
    while (o < contacts_.size() || n < candidates_.size()) {
        if (o < contacts_.size() && !contacts_[o].alive) {
            ++o;
            continue;
        }
        const bool takeOld = n == candidates_.size() ||
                             (o < contacts_.size() && before(contacts_[o].key, contacts_[o].kind,
                                                             candidates_[n].key, candidates_[n].kind));
        const bool takeNew = o == contacts_.size() ||
                             (n < candidates_.size() && before(candidates_[n].key, candidates_[n].kind,
                                                               contacts_[o].key, contacts_[o].kind));
        if (takeOld && Unchanged(contacts_[o])) { // neither side moved: goes on untested
            Contact& kept = contacts_[o++];
            nextContacts_.push_back(std::move(kept));
            calls_.push_back({Phase::Stay, static_cast<int>(nextContacts_.size() - 1)});
        } else if (takeOld) { // no longer touching
            Contact& ended = contacts_[o++];
            ended.alive = false;
            if (Collider* a = ended.a.Get()) --a->contactCount_;
            if (Collider* b = ended.b.Get()) --b->contactCount_;
            exited_.push_back(std::move(ended));
            calls_.push_back({Phase::Exit, static_cast<int>(exited_.size() - 1)});
        } else if (takeNew) { // begins
            const Candidate& c = candidates_[n++];
            Contact contact;
            contact.key = c.key;
            contact.kind = c.kind;
            contact.a = colliders_[static_cast<size_t>(c.i)];
            contact.b = colliders_[static_cast<size_t>(c.j)];
            contact.slotA = c.i;
            contact.slotB = c.j;
            contact.point = c.point;
            contact.normal = c.normal;
            contact.relativeVelocity = c.relativeVelocity;
            ++contact.a->contactCount_;
            ++contact.b->contactCount_;
            nextContacts_.push_back(std::move(contact));
            calls_.push_back({Phase::Enter, static_cast<int>(nextContacts_.size() - 1)});
        } else { // goes on
            const Candidate& c = candidates_[n++];
            Contact& kept = contacts_[o++];
            kept.slotA = c.i;
            kept.slotB = c.j;
            kept.point = c.point;
            kept.normal = c.normal;
            kept.relativeVelocity = c.relativeVelocity;
            nextContacts_.push_back(std::move(kept));
            calls_.push_back({Phase::Stay, static_cast<int>(nextContacts_.size() - 1)});
        }
    }
    std::swap(contacts_, nextContacts_);
    nextContacts_.clear();
}

bool PhysicsWorld::Unchanged(const Contact& contact) const {
    if (contact.kind != Kind::Trigger) return false; // a collision needs a moving body, which is tested
    const size_t a = static_cast<size_t>(contact.slotA), b = static_cast<size_t>(contact.slotB);
    if (active_[a] || active_[b]) return false;
    return !(filtered_[a] || filtered_[b]) || PassFilters(*colliders_[a], *colliders_[b]);
}

// Whether the hooks read at this step still hold for the slots: no collider has joined or left and no
// component has been added or removed since.
bool PhysicsWorld::HooksAsRead() const {
    return membership_ == membershipAtRead_ && HooksVersion() == hooksVersion_;
}

bool PhysicsWorld::Hears(int slot, Kind kind) const {
    const std::uint32_t hook = kind == Kind::Trigger ? kHookTriggerStay : kHookCollisionStay;
    return (hooks_[static_cast<size_t>(slot)] & hook) != 0;
}

void PhysicsWorld::Dispatch() {
    // Calls may destroy or deactivate objects; a contact ended meanwhile gets no further enter or stay.
    for (size_t k = 0; k < calls_.size(); ++k) {
        const Call call = calls_[k];
        Contact& contact = call.phase == Phase::Exit ? exited_[static_cast<size_t>(call.index)]
                                                     : contacts_[static_cast<size_t>(call.index)];
        if (call.phase != Phase::Exit && !contact.alive) continue;
        const bool stay = call.phase == Phase::Stay && HooksAsRead();
        if (!stay || Hears(contact.slotA, contact.kind)) Deliver(contact, call.phase, true);
        if (call.phase != Phase::Exit && !contact.alive) continue;
        if (!stay || !HooksAsRead() || Hears(contact.slotB, contact.kind))
            Deliver(contact, call.phase, false);
    }
}

void PhysicsWorld::Deliver(Contact& contact, Phase phase, bool toA) {
    const Ref<Collider>& self = toA ? contact.a : contact.b;
    const Ref<Collider>& other = toA ? contact.b : contact.a;
    bool& told = toA ? contact.toldA : contact.toldB;
    if (phase == Phase::Enter)
        told = true;
    else if (phase == Phase::Exit && !told)
        return; // this side never heard of the contact
    const bool trigger = contact.kind == Kind::Trigger;
    const int phaseIndex = static_cast<int>(phase);
    static constexpr std::uint32_t kHooks[2][3] = {
        {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit},
        {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit}};
    const std::uint32_t hook = kHooks[trigger ? 1 : 0][phaseIndex];
    const char* hookName = HookName(trigger, phaseIndex);

    // A call may destroy, deactivate or add anything: what the loop holds is read again after each one.
    Collider* me = nullptr;
    Collider* them = nullptr;
    const std::vector<std::unique_ptr<Component>>* components = nullptr;
    bool fresh = true;
    for (size_t k = 0;; ++k) {
        if (fresh) {
            if (phase != Phase::Exit) {
                // An alive contact's colliders are in the world, at the slots it keeps.
                if (!contact.alive) return;
                me = colliders_[static_cast<size_t>(toA ? contact.slotA : contact.slotB)];
                them = colliders_[static_cast<size_t>(toA ? contact.slotB : contact.slotA)];
            } else {
                me = self.Get();
                them = other.Get();
                if (!me || !them) return;
            }
            GameObject* object = me->gameObject();
            if (!(object->overriddenHooks() & hook)) return; // nobody here hears it
            components = &object->components();
            fresh = false;
        }
        if (k >= components->size()) return;
        Component* receiver = (*components)[k].get();
        if (!(receiver->overriddenHooks() & hook) || receiver->IsDestroyed() || !receiver->enabled())
            continue; // a switched-off component hears nothing
        fresh = true;
        if (trigger) {
            GuardedCall(receiver, hookName, [&] {
                switch (phase) {
                case Phase::Enter:
                    receiver->OnTriggerEnter(*them);
                    break;
                case Phase::Stay:
                    receiver->OnTriggerStay(*them);
                    break;
                case Phase::Exit:
                    receiver->OnTriggerExit(*them);
                    break;
                }
            });
            continue;
        }
        Collision collision;
        collision.collider = them;
        collision.rigidbody = them->attachedRigidbody();
        collision.point = contact.point;
        collision.normal = toA ? contact.normal : -contact.normal;
        collision.relativeVelocity = toA ? contact.relativeVelocity : -contact.relativeVelocity;
        GuardedCall(receiver, hookName, [&] {
            switch (phase) {
            case Phase::Enter:
                receiver->OnCollisionEnter(collision);
                break;
            case Phase::Stay:
                receiver->OnCollisionStay(collision);
                break;
            case Phase::Exit:
                receiver->OnCollisionExit(collision);
                break;
            }
        });
    }
}

} // namespace Engine
