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
    return self.triggerFilterTag().empty() || other.gameObject()->tag == self.triggerFilterTag();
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
    const int slot = static_cast<int>(slots_.size());
    collider.worldIndex_ = slot;
    Slot entry;
    entry.collider = &collider;
    entry.object = collider.gameObject();
    entry.id = collider.GetInstanceID();
    entry.filtered = !collider.triggerFilterTag_.empty();
    entry.readHooks = true;
    entry.awakeAt = static_cast<int>(awake_.size());
    slots_.push_back(entry);
    shapes_.emplace_back();
    bounds_.emplace_back();
    active_.push_back(0);
    resting_.push_back(0);
    kinds_.push_back(0);
    filterIds_.push_back(FilterId(collider.triggerFilterTag_));
    awake_.push_back(slot); // the highest slot: the list stays in order
    locals_.push_back({collider.Local(), collider.transform()});
    receivers_.emplace_back();
    MarkChanged(slot);
    collider.transform()->Watch(&collider, slot);
    ++membership_;
}

void PhysicsWorld::MarkChanged(int slot) {
    slots_[static_cast<size_t>(slot)].readLocal = true;
    MarkMoved(slot);
}

void PhysicsWorld::MarkMoved(int slot) {
    Slot& entry = slots_[static_cast<size_t>(slot)];
    if (entry.marked) return;
    entry.marked = true;
    marked_.push_back(slot);
}

void PhysicsWorld::SetFiltered(int slot, bool filtered) {
    const size_t s = static_cast<size_t>(slot);
    slots_[s].filtered = filtered;
    filterIds_[s] = FilterId(slots_[s].collider->triggerFilterTag());
    if (resting_[s]) stillFiltersStale_ = true; // its entries keep the old one until the next build
}

std::uint32_t PhysicsWorld::FilterId(const std::string& tag) {
    if (tag.empty()) return 0;
    for (size_t k = 0; k < filterNames_.size(); ++k)
        if (filterNames_[k] == tag) return static_cast<std::uint32_t>(k + 1);
    if (filterNames_.size() >= (1u << 24) - 1) return 0; // not filtered in the grid; the pair test still is
    filterNames_.push_back(tag);
    return static_cast<std::uint32_t>(filterNames_.size());
}

// The filter number that `object`'s tag passes (names are distinct, so there is at most one), or kAnyFilter
// while the still grid's filters may be out of date.
std::uint32_t PhysicsWorld::FilterPassedBy(const GameObject& object) const {
    if (stillFiltersStale_) return kAnyFilter;
    for (size_t k = 0; k < filterNames_.size(); ++k)
        if (filterNames_[k] == object.tag) return static_cast<std::uint32_t>(k + 1);
    return kNoFilter;
}

namespace {
// Takes `slot` out of a list that knows each member's place (`at`), moving the last member into its place.
template <class At> void RemoveFromList(std::vector<int>& list, int place, At&& at) {
    const int last = list.back();
    list[static_cast<size_t>(place)] = last;
    at(last) = place;
    list.pop_back();
}
} // namespace

void PhysicsWorld::RemoveCollider(Collider& collider, bool sendExits) {
    const int index = collider.worldIndex_;
    if (index < 0) return;
    ++membership_;
    collider.transform()->Unwatch(&collider);
    auto awakeAt = [this](int s) -> int& { return slots_[static_cast<size_t>(s)].awakeAt; };
    auto bodiedAt = [this](int s) -> int& { return slots_[static_cast<size_t>(s)].bodiedAt; };
    {
        Slot& gone = slots_[static_cast<size_t>(index)];
        if (gone.awakeAt >= 0) {
            RemoveFromList(awake_, gone.awakeAt, awakeAt);
            awakeSorted_ = false;
        }
        if (gone.bodiedAt >= 0) RemoveFromList(bodied_, gone.bodiedAt, bodiedAt);
        if (resting_[static_cast<size_t>(index)])
            ++stillStale_; // its entries in the still grid are skipped from now on
    }
    const size_t last = slots_.size() - 1;
    if (static_cast<size_t>(index) != last) {
        const size_t to = static_cast<size_t>(index);
        slots_[to] = slots_[last];
        shapes_[to] = shapes_[last];
        bounds_[to] = bounds_[last];
        active_[to] = active_[last];
        resting_[to] = resting_[last];
        kinds_[to] = kinds_[last];
        filterIds_[to] = filterIds_[last];
        locals_[to] = locals_[last];
        receivers_[to] = receivers_[last];
        Slot& moved = slots_[to];
        moved.collider->worldIndex_ = index;
        moved.collider->transform()->SetWatchTag(moved.collider, index);
        if (moved.awakeAt >= 0) {
            awake_[static_cast<size_t>(moved.awakeAt)] = index;
            awakeSorted_ = false;
        }
        if (moved.bodiedAt >= 0) bodied_[static_cast<size_t>(moved.bodiedAt)] = index;
        if (moved.marked) marked_.push_back(index);
        // The still grid knows it by its old slot: it leaves that grid and joins it again when it rebuilds.
        Wake(index);
        if (moved.collider->contactCount_ > 0)
            ForEachContactOf(moved.id, [&](Contact& contact) {
                if (contact.slotA == static_cast<int>(last)) contact.slotA = index;
                if (contact.slotB == static_cast<int>(last)) contact.slotB = index;
            });
    }
    slots_.pop_back();
    shapes_.pop_back();
    bounds_.pop_back();
    active_.pop_back();
    resting_.pop_back();
    kinds_.pop_back();
    filterIds_.pop_back();
    locals_.pop_back();
    receivers_.pop_back();
    collider.worldIndex_ = -1;
    if (collider.contactCount_ == 0) return;

    const bool tell = sendExits && !Application::IsQuitting();
    // Exits may deactivate more objects, which come back here: contacts are only flagged, never moved.
    ForEachContactOf(collider.GetInstanceID(), [&](Contact& contact) {
        if (!contact.alive) return;
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        if (a != &collider && b != &collider) return;
        contact.alive = false;
        if (a) --a->contactCount_;
        if (b) --b->contactCount_;
        if (tell) {
            Deliver(contact, Phase::Exit, true);
            Deliver(contact, Phase::Exit, false);
        }
    });
    collider.contactCount_ = 0;
}

template <class F> void PhysicsWorld::ForEachContactOf(int id, F&& f) {
    // A few contacts are scanned; many are found through an index by instance id, made at the first need
    // after the contacts were merged (a removal only flags contacts, so the index holds until the next
    // merge).
    if (contacts_.size() <= kScannedContacts) {
        for (size_t k = 0; k < contacts_.size(); ++k) {
            Contact& contact = contacts_[k];
            if (static_cast<int>(contact.key >> 32) == id ||
                static_cast<int>(contact.key & 0xffffffffu) == id)
                f(contact);
        }
        return;
    }
    if (!contactIndexReady_) {
        contactIndex_.clear();
        for (size_t k = 0; k < contacts_.size(); ++k) {
            if (!contacts_[k].alive) continue;
            const std::uint64_t key = contacts_[k].key;
            contactIndex_.push_back({static_cast<int>(key >> 32), static_cast<std::uint32_t>(k)});
            contactIndex_.push_back({static_cast<int>(key & 0xffffffffu), static_cast<std::uint32_t>(k)});
        }
        std::sort(contactIndex_.begin(), contactIndex_.end());
        contactIndexReady_ = true;
    }
    auto it = std::lower_bound(contactIndex_.begin(), contactIndex_.end(), ContactOf{id, 0});
    for (; it != contactIndex_.end() && it->id == id; ++it) // in the order of the contacts
        f(contacts_[it->contact]);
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
    for (const Slot& slot : slots_) {
        slot.collider->transform()->Unwatch(slot.collider);
        slot.collider->worldIndex_ = -1;
        slot.collider->contactCount_ = 0;
    }
    Transform::TakeChanged(changedTransforms_);
    changedTransforms_.clear();
    hooksVersion_ = ~0ull;
    for (auto& ref : bodies_)
        if (Rigidbody* b = ref.Get()) b->worldIndex_ = -1;
    slots_.clear();
    shapes_.clear();
    bounds_.clear();
    active_.clear();
    resting_.clear();
    kinds_.clear();
    filterIds_.clear();
    stillKeys_.clear();
    filterNames_.clear();
    stillFiltersStale_ = false;
    locals_.clear();
    receivers_.clear();
    marked_.clear();
    awake_.clear();
    bodied_.clear();
    activeList_.clear();
    stillList_.clear();
    awakeSorted_ = true;
    bodies_.clear();
    contacts_.clear();
    contactIndex_.clear();
    contactIndexReady_ = false;
    nextContacts_.clear();
    exited_.clear();
    calls_.clear();
    candidates_.clear();
    grid_ = SpatialGrid{};
    stillGrid_ = SpatialGrid{};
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

void PhysicsWorld::ReadMarked() {
    // Only the colliders that were marked are read again: those whose transform chain reported a change,
    // whose own values or body changed, or whose object's components changed.
    // A moved slot is read at once, while its transform is still in the cache; a slot whose hooks are read
    // later than that (its object's components changed, listed after a transform above it) is marked again.
    Transform::TakeChanged(changedTransforms_);
    for (size_t k = 0; k < changedTransforms_.size(); ++k) {
        if (k + 4 < changedTransforms_.size()) { // transforms lie scattered in memory: fetched early
            const Transform* ahead = changedTransforms_[k + 4];
            const char* local = reinterpret_cast<const char*>(&ahead->localPosition);
            __builtin_prefetch(local);
            __builtin_prefetch(local + 64); // the watchers
            __builtin_prefetch(&ahead->children());
        }
        Transform* t = changedTransforms_[k];
        if (t->TakeComponentsChanged())
            t->ForEachWatcher([this](Component*, int slot) {
                if (slot < 0) return;
                slots_[static_cast<size_t>(slot)].readHooks = true;
                MarkMoved(slot);
            });
        t->ForEachWatcherBelow([this](Component*, int slot) {
            if (slot >= 0) ReadSlot(slot);
        });
    }
    changedTransforms_.clear();
    for (size_t k = 0; k < marked_.size(); ++k) { // reading a slot may wake it, which never marks more
        const int slot = marked_[k];
        if (static_cast<size_t>(slot) < slots_.size() && slots_[static_cast<size_t>(slot)].marked)
            ReadSlot(slot);
    }
    marked_.clear();
}

void PhysicsWorld::ReadShapes() {
    ReadMarked();
    hooksVersion_ = HooksVersion();
    membershipAtRead_ = membership_;
    for (const int slot : bodied_) {
        Slot& entry = slots_[static_cast<size_t>(slot)];
        const Rigidbody* body = entry.collider->body_.Get();
        entry.moving = body && body->isActiveAndEnabled() && !body->IsPendingDestroy() &&
                       !body->isKinematic && !body->sleeping_;
        if (entry.moving) Wake(slot);
        SyncKinds(static_cast<size_t>(slot));
    }
    if (!awakeSorted_) { // the pairs are found in slot order, as bodies push each other in that order
        std::sort(awake_.begin(), awake_.end());
        for (size_t k = 0; k < awake_.size(); ++k)
            slots_[static_cast<size_t>(awake_[k])].awakeAt = static_cast<int>(k);
        awakeSorted_ = true;
    }

    // Only what moved or changed since the last step makes new pairs; contacts between two colliders that
    // stayed as they were go on as they are.
    activeList_.clear();
    stillReady_ = 0;
    for (const int slot : awake_) {
        Slot& entry = slots_[static_cast<size_t>(slot)];
        const bool active = entry.changed || entry.moving;
        entry.changed = false;
        active_[static_cast<size_t>(slot)] = active ? (entry.moving ? kActiveMoving : kActive) : 0;
        if (active) {
            entry.stillSteps = 0;
            activeList_.push_back(slot);
        } else if (entry.stillSteps >= kRestSteps || ++entry.stillSteps >= kRestSteps) {
            ++stillReady_;
        }
    }
    ++steps_;
    if (stillDirty_ || stillReady_ >= std::max<size_t>(16, stillCount_ / 8) ||
        stillStale_ > stillCount_ / 4 + 16 || (stillReady_ > 0 && steps_ % 64 == 0))
        RebuildStill();
}

void PhysicsWorld::ReadSlot(int slot) {
    const size_t s = static_cast<size_t>(slot);
    Slot& entry = slots_[s];
    // A move needs the transform alone; the collider is read when its own values or its body changed.
    if (entry.readLocal) {
        const Collider* c = entry.collider;
        locals_[s].shape = c->Local();
        entry.trigger = c->isTrigger_;
        const bool bodied = c->body_.Get() != nullptr;
        if (bodied && entry.bodiedAt < 0) {
            entry.bodiedAt = static_cast<int>(bodied_.size());
            bodied_.push_back(slot);
        } else if (!bodied && entry.bodiedAt >= 0) {
            RemoveFromList(bodied_, entry.bodiedAt,
                           [this](int other) -> int& { return slots_[static_cast<size_t>(other)].bodiedAt; });
            entry.bodiedAt = -1;
        }
        if (!bodied) entry.moving = false;
        entry.readLocal = false;
    }
    shapes_[s] = locals_[s].shape.InWorld(*locals_[s].transform);
    bounds_[s] = shapes_[s].bounds;
    bounds_[s].extents += Vector3{kContactOffset, kContactOffset, kContactOffset};
    if (entry.readHooks) { // only when the object's components changed: a move leaves them as they were
        entry.hooks = entry.object->overriddenHooks();
        entry.listens = (entry.hooks & kHooksTrigger) != 0;
        entry.readHooks = false;
        Receivers& list = receivers_[s];
        list = {};
        list.complete = true;
        const auto& components = entry.object->components();
        for (size_t k = 0; k < components.size(); ++k) {
            Component* component = components[k].get();
            if (!(component->overriddenHooks() & (kHooksTrigger | kHooksCollision))) continue;
            if (list.count == Receivers::kMost || k > 255) {
                list.complete = false;
                break;
            }
            list.components[list.count] = component;
            list.places[list.count++] = static_cast<std::uint8_t>(k);
        }
    }
    entry.marked = false;
    entry.changed = true;
    SyncKinds(s);
    Wake(slot);
}

void PhysicsWorld::SyncKinds(size_t slot) {
    const Slot& entry = slots_[slot];
    kinds_[slot] =
        static_cast<std::uint8_t>((entry.trigger ? kKindTrigger : 0) | (entry.listens ? kKindListens : 0) |
                                  (entry.moving ? kKindMoving : 0));
}

void PhysicsWorld::Wake(int slot) {
    if (!resting_[static_cast<size_t>(slot)]) return;
    resting_[static_cast<size_t>(slot)] =
        0; // its entries in the still grid are skipped until the next rebuild
    Slot& entry = slots_[static_cast<size_t>(slot)];
    ++stillStale_;
    entry.stillSteps = 0;
    if (!awake_.empty() && awake_.back() > slot) awakeSorted_ = false;
    entry.awakeAt = static_cast<int>(awake_.size());
    awake_.push_back(slot);
}

void PhysicsWorld::RebuildStill() {
    // Mostly the grid is extended: the awake colliders still for long enough join it, those that rest stay
    // (their entries are kept; the woken ones' are dropped), and no resting slot is visited.
    if (!stillDirty_ && !stillFiltersStale_) {
        joining_.clear();
        for (const int s : awake_) // in slot order: ReadShapes sorted it
            if (!active_[static_cast<size_t>(s)] && slots_[static_cast<size_t>(s)].stillSteps >= kRestSteps)
                joining_.push_back(s);
        stillKeys_.resize(slots_.size());
        for (const int s : joining_)
            stillKeys_[static_cast<size_t>(s)] =
                kinds_[static_cast<size_t>(s)] | filterIds_[static_cast<size_t>(s)] << 8;
        if (stillGrid_.Extend(bounds_, active_, resting_, joining_, &stillKeys_)) {
            size_t kept = 0, next = 0;
            for (const int s : awake_) {
                Slot& entry = slots_[static_cast<size_t>(s)];
                if (next < joining_.size() && joining_[next] == s) {
                    ++next;
                    resting_[static_cast<size_t>(s)] = 1;
                    entry.awakeAt = -1;
                    continue;
                }
                entry.awakeAt = static_cast<int>(kept);
                awake_[kept++] = s;
            }
            awake_.resize(kept);
            stillCount_ = stillGrid_.MemberCount();
            stillStale_ = 0;
            return;
        }
    }
    // Otherwise the only walk over every slot, over the world's own arrays: each collider still for long
    // enough joins the still grid, and the rest make the list of awake ones again, in slot order.
    awake_.clear();
    stillList_.clear();
    stillKeys_.resize(slots_.size());
    for (size_t s = 0; s < slots_.size(); ++s) {
        Slot& entry = slots_[s];
        const bool rest = !active_[s] && (resting_[s] || entry.stillSteps >= kRestSteps);
        resting_[s] = rest ? 1 : 0;
        if (rest) {
            entry.awakeAt = -1;
            stillList_.push_back(static_cast<int>(s));
            stillKeys_[s] = kinds_[s] | filterIds_[s] << 8;
        } else {
            entry.awakeAt = static_cast<int>(awake_.size());
            awake_.push_back(static_cast<int>(s));
        }
    }
    awakeSorted_ = true;
    stillGrid_.Build(bounds_, active_, stillList_, &stillKeys_);
    stillCount_ = stillList_.size();
    stillDirty_ = false;
    stillFiltersStale_ = false;
    stillStale_ = 0;
}

// The pair's entry, with the collider of the lower instance id first.
PhysicsWorld::Candidate PhysicsWorld::MakeCandidate(Kind kind, int i, int j) const {
    const int idI = slots_[static_cast<size_t>(i)].id, idJ = slots_[static_cast<size_t>(j)].id;
    const bool iFirst = idI < idJ;
    Candidate c{};
    c.kind = kind;
    c.i = iFirst ? i : j;
    c.j = iFirst ? j : i;
    c.key = iFirst ? PairKey(idI, idJ) : PairKey(idJ, idI);
    return c;
}

void PhysicsWorld::ConsiderPair(int i, int j) {
    // Most pairs are left out by the flags alone, without a visit to the slots.
    const std::uint8_t either = kinds_[static_cast<size_t>(i)] | kinds_[static_cast<size_t>(j)];
    if (!(either & (kKindTrigger | kKindMoving))) return; // two solids without a moving body
    const Slot& a = slots_[static_cast<size_t>(i)];
    const Slot& b = slots_[static_cast<size_t>(j)];
    if (either & kKindTrigger) {
        // Nobody on either object hears trigger calls, or a filter leaves the other out: the pair is
        // neither tested nor sent.
        if (!(either & kKindListens) || a.object == b.object) return;
        if ((a.filtered || b.filtered) && !PassFilters(*a.collider, *b.collider)) return;
        if (!ShapeMath::Overlaps(shapes_[static_cast<size_t>(i)], shapes_[static_cast<size_t>(j)])) return;
        candidates_.push_back(MakeCandidate(Kind::Trigger, i, j));
        return;
    }
    if (a.object == b.object) return;
    AddSolidPair(i, j);
}

void PhysicsWorld::FindPairs() {
    candidates_.clear();
    grid_.PlaceInCellOrder(true);
    grid_.PairDirectlyWhenFew(true);
    grid_.Build(bounds_, active_, awake_);
    // A pair with a moving body pushes, so such pairs go in the order of a grid placed in slot order (sorted
    // by their place in it); the others change nothing that another pair reads and go at once.
    ordered_.clear();
    grid_.ForEachPair([this](int i, int j, const SpatialGrid::PairOrder& order) {
        if (active_[static_cast<size_t>(i)] == kActiveMoving ||
            active_[static_cast<size_t>(j)] == kActiveMoving)
            ordered_.push_back({order, i, j});
        else
            ConsiderPair(i, j);
    });
    std::sort(ordered_.begin(), ordered_.end(),
              [](const OrderedPair& x, const OrderedPair& y) { return x.order < y.order; });
    for (const OrderedPair& pair : ordered_)
        ConsiderPair(pair.i, pair.j);
    grid_.ForEachLargePair([this](int i, int j) { ConsiderPair(i, j); });
    auto nearStill = [this](int i, const Bounds& bounds) {
        // The entries that ConsiderPair would turn down by the flags or the other's filter are left out here,
        // from the grid's own copy of them (a resting slot's kinds and filter are those of the last build).
        const std::uint32_t mine = kinds_[static_cast<size_t>(i)];
        std::uint32_t passed = kNoFilter;
        bool passedKnown = false; // the mover's object is read only when a filter asks for its tag
        auto keep = [this, i, mine, &passed, &passedKnown](std::uint32_t key) {
            const std::uint32_t either = mine | (key & 0xffu);
            if (!(either & kKindTrigger)) return (either & kKindMoving) != 0;
            if (!(either & kKindListens)) return false;
            const std::uint32_t filter = key >> 8;
            if (filter == 0) return true;
            if (!passedKnown) {
                passed = FilterPassedBy(*slots_[static_cast<size_t>(i)].object);
                passedKnown = true;
            }
            return passed == kAnyFilter || filter == passed;
        };
        stillGrid_.ForEachNear(bounds, keep, [this, i](int j) {
            if (resting_[static_cast<size_t>(j)]) ConsiderPair(i, j);
        });
    };
    // Colliders of moving bodies first, in slot order: they push and are pushed, so their order matters.
    // The others neither push nor are pushed (a resting collider never moves), so they look up the still
    // grid in the order of their cells, which walks its memory in order.
    // The lookups are listed first, so that each one's object (whose tag a filter may ask for) is fetched a
    // few lookups ahead: its slot eight ahead, then the object four ahead (with no filter in the world no tag
    // is ever asked for, and the object is not fetched: fetching it waits for the slot).
    stillQueries_.clear();
    for (const int i : activeList_)
        if (active_[static_cast<size_t>(i)] == kActiveMoving)
            stillQueries_.push_back({i, &bounds_[static_cast<size_t>(i)]});
    grid_.ForEachActiveByCell([this](int i, const Bounds& bounds) {
        if (active_[static_cast<size_t>(i)] != kActiveMoving) stillQueries_.push_back({i, &bounds});
    });
    const bool tagsAsked = !filterNames_.empty();
    for (size_t k = 0; k < stillQueries_.size(); ++k) {
        if (k + 8 < stillQueries_.size()) // a pair found reads the slot
            __builtin_prefetch(&slots_[static_cast<size_t>(stillQueries_[k + 8].slot)]);
        if (tagsAsked && k + 4 < stillQueries_.size())
            __builtin_prefetch(&slots_[static_cast<size_t>(stillQueries_[k + 4].slot)].object->tag);
        nearStill(stillQueries_[k].slot, *stillQueries_[k].bounds);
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
    Collider* ci = slots_[si].collider;
    Collider* cj = slots_[sj].collider;
    const bool movingI = slots_[si].moving, movingJ = slots_[sj].moving;
    Rigidbody* bi = ci->body_.Get();
    Rigidbody* bj = cj->body_.Get();
    const Vector3 relative = (bj ? bj->velocity : Vector3{}) - (bi ? bi->velocity : Vector3{});

    auto push = [this](size_t k, Collider* c, Vector3 offset) {
        Transform* t = c->transform();
        t->SetPosition(t->position() + offset);
        shapes_[k].Translate(offset);
    };
    if (pen.depth > 0) {
        const float shareI = movingI ? (movingJ ? 0.5f : 1.0f) : 0.0f;
        const float shareJ = movingJ ? (movingI ? 0.5f : 1.0f) : 0.0f;
        if (shareI > 0) push(si, ci, pen.normal * (pen.depth * shareI));
        if (shareJ > 0) push(sj, cj, -pen.normal * (pen.depth * shareJ));
    }
    if (movingI) StopAgainst(*bi, pen.normal);
    if (movingJ) StopAgainst(*bj, -pen.normal);
    // The contact point lies on the surface that was hit, under the moving side.
    const Vector3 point = movingI ? ShapeMath::ClosestPoint(shapes_[sj], shapes_[si].center)
                                  : ShapeMath::ClosestPoint(shapes_[si], shapes_[sj].center);

    const bool iFirst = slots_[si].id < slots_[sj].id;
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
            contact.a = slots_[static_cast<size_t>(c.i)].collider;
            contact.b = slots_[static_cast<size_t>(c.j)].collider;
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
    contactIndexReady_ = false;
}

bool PhysicsWorld::Unchanged(const Contact& contact) const {
    if (contact.kind != Kind::Trigger) return false; // a collision needs a moving body, which is tested
    const size_t a = static_cast<size_t>(contact.slotA), b = static_cast<size_t>(contact.slotB);
    if (active_[a] || active_[b]) return false;
    return !(slots_[a].filtered || slots_[b].filtered) ||
           PassFilters(*slots_[a].collider, *slots_[b].collider);
}

// Whether the hooks read at this step still hold for the slots: no collider has joined or left and no
// component has been added or removed since.
bool PhysicsWorld::HooksAsRead() const {
    return membership_ == membershipAtRead_ && HooksVersion() == hooksVersion_;
}

bool PhysicsWorld::Hears(int slot, Kind kind) const {
    const std::uint32_t hook = kind == Kind::Trigger ? kHookTriggerStay : kHookCollisionStay;
    return (slots_[static_cast<size_t>(slot)].hooks & hook) != 0;
}

void PhysicsWorld::Dispatch() {
    // Calls may destroy or deactivate objects; a contact ended meanwhile gets no further enter or stay.
    // The slots of a contact a few calls ahead, then the components that will hear it, are fetched early:
    // they lie scattered in memory, and a call waits on them.
    auto ahead = [this](size_t k, auto&& fetch) {
        if (k >= calls_.size() || calls_[k].phase == Phase::Exit) return;
        const Contact& c = contacts_[static_cast<size_t>(calls_[k].index)];
        for (const int slot : {c.slotA, c.slotB})
            if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) fetch(static_cast<size_t>(slot));
    };
    for (size_t k = 0; k < calls_.size(); ++k) {
        ahead(k + 8, [this](size_t slot) {
            __builtin_prefetch(&slots_[slot]);
            __builtin_prefetch(&receivers_[slot]);
        });
        ahead(k + 4, [this](size_t slot) {
            const Receivers& list = receivers_[slot];
            if (list.count > 0) __builtin_prefetch(list.components[0]);
        });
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

    // While no component and no collider has come or gone since the step read the slots, the slot's list
    // of the object's contact receivers holds: the object and the components that hear nothing are skipped.
    size_t k = 0;
    if (phase != Phase::Exit && HooksAsRead()) {
        const size_t mine = static_cast<size_t>(toA ? contact.slotA : contact.slotB);
        if (!(slots_[mine].hooks & hook)) return; // nobody here hears it
        const Receivers list = receivers_[mine];  // a copy: calls may add colliders
        if (list.complete) {
            Collider* them = slots_[static_cast<size_t>(toA ? contact.slotB : contact.slotA)].collider;
            for (std::uint8_t n = 0; n < list.count; ++n) {
                Component* receiver = list.components[n];
                if (!(receiver->overriddenHooks() & hook) || receiver->IsDestroyed() || !receiver->enabled())
                    continue;
                Send(*receiver, *them, contact, phase, toA, hookName);
                if (!contact.alive) return;
                if (!HooksAsRead()) { // go on from the next component, as the walk below would
                    k = static_cast<size_t>(list.places[n]) + 1;
                    break;
                }
            }
            if (k == 0) return;
        }
    }

    // A call may destroy, deactivate or add anything: what the loop holds is read again after each one.
    Collider* them = nullptr;
    const std::vector<std::unique_ptr<Component>>* components = nullptr;
    bool fresh = true;
    for (;; ++k) {
        if (fresh) {
            const GameObject* object = nullptr;
            if (phase != Phase::Exit) {
                // An alive contact's colliders are in the world, at the slots it keeps.
                if (!contact.alive) return;
                object = slots_[static_cast<size_t>(toA ? contact.slotA : contact.slotB)].object;
                them = slots_[static_cast<size_t>(toA ? contact.slotB : contact.slotA)].collider;
            } else {
                Collider* me = self.Get();
                them = other.Get();
                if (!me || !them) return;
                object = me->gameObject();
            }
            if (!(object->overriddenHooks() & hook)) return; // nobody here hears it
            components = &object->components();
            fresh = false;
        }
        if (k >= components->size()) return;
        Component* receiver = (*components)[k].get();
        if (!(receiver->overriddenHooks() & hook) || receiver->IsDestroyed() || !receiver->enabled())
            continue; // a switched-off component hears nothing
        fresh = true;
        Send(*receiver, *them, contact, phase, toA, hookName);
    }
}

void PhysicsWorld::Send(Component& receiver, Collider& them, const Contact& contact, Phase phase, bool toA,
                        const char* hookName) {
    if (contact.kind == Kind::Trigger) {
        GuardedCall(&receiver, hookName, [&] {
            switch (phase) {
            case Phase::Enter:
                receiver.OnTriggerEnter(them);
                break;
            case Phase::Stay:
                receiver.OnTriggerStay(them);
                break;
            case Phase::Exit:
                receiver.OnTriggerExit(them);
                break;
            }
        });
        return;
    }
    Collision collision;
    collision.collider = &them;
    collision.rigidbody = them.attachedRigidbody();
    collision.point = contact.point;
    collision.normal = toA ? contact.normal : -contact.normal;
    collision.relativeVelocity = toA ? contact.relativeVelocity : -contact.relativeVelocity;
    GuardedCall(&receiver, hookName, [&] {
        switch (phase) {
        case Phase::Enter:
            receiver.OnCollisionEnter(collision);
            break;
        case Phase::Stay:
            receiver.OnCollisionStay(collision);
            break;
        case Phase::Exit:
            receiver.OnCollisionExit(collision);
            break;
        }
    });
}

} // namespace Engine
