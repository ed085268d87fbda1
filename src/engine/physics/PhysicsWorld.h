#pragma once
// The physics world: the colliders and bodies that are active and enabled, and the contacts between them.
// One step (run in the frame's fixed step, after FixedUpdate): moving bodies advance, the colliders that
// changed since the last step are read again, the grids find the pairs that may touch, and the contacts that
// begin, go on and end are told to the components of both objects.
//
// Which pairs make contacts:
// - a trigger contact for every pair in which at least one collider is a trigger, whatever moves the objects
//   (transform, navigation agent, tween, character controller, body) and whether or not either has a body;
// - a collision contact for every pair of solid colliders of which at least one belongs to a moving body
//   (not kinematic, not asleep); the world pushes the moving side out and stops its motion into the other;
// - never between two colliders of the same object.
// Each contact gets exactly one call per step: enter, then stay on each later step, then exit. The calls go
// to every enabled component of both objects (also while the object is being deactivated or destroyed, so
// that its components hear their exits); a component with enabled = false hears nothing.
#include "engine/core/HugePages.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    // Solid pairs within this distance count as touching (a body at rest keeps its contact).
    static constexpr float kContactOffset = 0.01f;

    // Membership, from the components' OnEnable and OnDisable. `sendExits` false ends contacts silently.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool sendExits);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // The collider in this slot changed one of its values (or its body): it is read again at the next step.
    void MarkChanged(int slot);
    // The collider's transform (or one above it) moved: its shape is read again at the next step.
    void MarkMoved(int slot);
    // The collider in this slot got or lost a trigger filter: its pairs are not tested again for it.
    void SetFiltered(int slot, bool filtered);

    // One physics step of `dt` seconds.
    void Step(float dt);
    // Forgets every collider, body and contact (the runtime's reset).
    void Reset();

    // Calls f(collider, isTrigger, shape) for every collider in slot order, with its world shape as it is
    // now: the colliders that changed since the last read are read first, the others cost an array visit.
    template <class F> void ForEachCurrentShape(F&& f) {
        ReadMarked();
        for (size_t s = 0; s < slots_.size(); ++s)
            f(slots_[s].collider, slots_[s].trigger, shapes_[s]);
    }

    // The same for the colliders whose bounds (grown by the contact offset) overlap `query`, still in slot
    // order: the still grid gives the resting ones, the others are tested one by one.
    // With `solidsOnly`, triggers are left out before their slots are read.
    template <class F> void ForEachCurrentShapeNear(const Bounds& query, F&& f, bool solidsOnly = false) {
        ReadMarked();
        near_.clear();
        const std::uint8_t skipped = solidsOnly ? kKindTrigger : 0;
        if (!stillDirty_)
            stillGrid_.ForEachNear(
                query, [skipped](std::uint32_t key) { return (key & skipped) == 0; },
                [this](int j) {
                    if (resting_[static_cast<size_t>(j)]) near_.push_back(j);
                });
        for (const int s : awake_)
            if ((kinds_[static_cast<size_t>(s)] & skipped) == 0 &&
                ShapeMath::BoundsOverlap(query, bounds_[static_cast<size_t>(s)]))
                near_.push_back(s);
        std::sort(near_.begin(), near_.end());
        for (const int s : near_) {
            const size_t k = static_cast<size_t>(s);
            f(slots_[k].collider, slots_[k].trigger, shapes_[k]);
        }
    }

    size_t ColliderCount() const { return slots_.size(); }
    Collider* ColliderAt(size_t index) const { return slots_[index].collider; }
    size_t ContactCount() const;

private:
    enum class Kind : std::uint8_t { Trigger, Collision };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };

    // What the world knows of a collider, read again only when it is marked: by its transform's watch, by a
    // setter of its own, by its body or by a change of its object's components.
    struct Slot {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        int id = 0;                  // instance id
        std::uint32_t hooks = 0;     // the object's hooks as last read
        int awakeAt = -1;            // its place in awake_, -1 while it rests
        int bodiedAt = -1;           // its place in bodied_, -1 without a body
        std::uint8_t stillSteps = 0; // steps in a row without a change (saturates)
        bool trigger = false, filtered = false, listens = false;
        bool moving = false;    // has a moving body (not kinematic, not asleep)
        bool marked = false;    // in marked_, to be read again
        bool readHooks = false; // the object's components changed: its hooks are read with the rest
        bool readLocal = false; // the collider's own values or body changed: they are read with the rest
        bool changed = false;   // read again since the last step: makes new pairs at the next one
    };

    // A pair found in this step. i and j index the colliders; i is the one with the lower instance id.
    struct Candidate {
        std::uint64_t key;
        Kind kind;
        int i, j;
        Vector3 point, normal, relativeVelocity; // collisions: normal from j towards i, velocity of j minus i
    };
    struct Contact {
        std::uint64_t key;
        Kind kind;
        Ref<Collider> a, b;         // a has the lower instance id
        int slotA = -1, slotB = -1; // their places in slots_, kept while the contact is alive
        bool alive = true;
        bool toldA = false, toldB = false; // which sides have had their enter call
        Vector3 point, normal, relativeVelocity;
    };
    struct Call {
        Phase phase;
        int index; // into contacts_ (enter, stay) or exited_ (exit)
    };

    PhysicsWorld() = default;
    // The arrays walked at every step: large ones lie on huge pages.
    template <class T> using Array = std::vector<T, HugePageAllocator<T>>;
    void MoveBodies(float dt);
    void ReadShapes();
    // Takes the transforms' changes and reads the marked slots again.
    void ReadMarked();
    void ReadSlot(int slot);
    void Wake(int slot);
    void SyncKinds(size_t slot);
    void FindPairs();
    void AddSolidPair(int i, int j);
    void MergeContacts();
    bool Unchanged(const Contact& contact) const;
    void ConsiderPair(int i, int j);
    Candidate MakeCandidate(Kind kind, int i, int j) const;
    void RebuildStill();
    void Dispatch();
    void Deliver(Contact& contact, Phase phase, bool toA);
    void Send(Component& receiver, Collider& them, const Contact& contact, Phase phase, bool toA,
              const char* hookName);
    bool HooksAsRead() const;
    // Calls f(contact) for the contacts whose key holds the instance id, in their order (dead ones too).
    template <class F> void ForEachContactOf(int id, F&& f);
    bool Hears(int slot, Kind kind) const;

    // A collider stays in the world only while it is active and enabled, so these are never dangling.
    Array<Slot> slots_;
    Array<PhysicsShape> shapes_; // by slot, as last read (moved by the step's pushes)
    std::vector<Bounds> bounds_; // by slot, grown by the contact offset
    // By slot: makes new pairs in this step (never set for a resting one); kActiveMoving for a moving body.
    static constexpr std::uint8_t kActive = 1, kActiveMoving = 3;
    std::vector<std::uint8_t> active_;
    std::vector<std::uint8_t> resting_; // by slot: in the grid of still colliders
    // By slot: the slot's trigger, listens and moving flags, which decide most pairs without the slot.
    static constexpr std::uint8_t kKindTrigger = 1, kKindListens = 2, kKindMoving = 4;
    std::vector<std::uint8_t> kinds_;
    // By slot: its trigger filter as a number (0: none; a name's number is its place in filterNames_ plus
    // one). The still grid keeps each entry's kinds and filter (kinds | filter << 8), so that a lookup leaves
    // out the resting colliders it can never pair with before it reads their slots.
    std::vector<std::uint32_t> filterIds_, stillKeys_;
    std::vector<std::string> filterNames_;
    static constexpr std::uint32_t kAnyFilter = ~0u, kNoFilter = ~0u - 1; // what a mover's tag lets in
    bool stillFiltersStale_ = false; // a resting collider's filter changed since the still grid was built
    std::uint32_t FilterId(const std::string& tag);
    std::uint32_t FilterPassedBy(const GameObject& object) const;
    struct Local {
        LocalShape shape;
        const Transform* transform;
    };
    Array<Local> locals_; // by slot: the collider's own values and its transform
    // The components of a slot's object that override a contact hook, with their places in its list, as of
    // the last read of its hooks; `complete` false when there are too many to keep.
    struct Receivers {
        static constexpr std::uint8_t kMost = 3;
        Component* components[kMost] = {};
        std::uint8_t places[kMost] = {};
        std::uint8_t count = 0;
        bool complete = false;
    };
    Array<Receivers> receivers_;
    std::vector<int> marked_;              // slots to read again (may hold stale or repeated entries)
    std::vector<int> awake_;               // the slots that do not rest, in slot order when awakeSorted_
    std::vector<int> bodied_;              // the slots whose collider has a body
    std::vector<int> activeList_;          // the slots active in this step, in slot order
    std::vector<int> stillList_, joining_; // the still grid's members at a full rebuild; those joining it
    std::vector<int> near_;                // the slots a query near a place visits
    struct StillQuery {
        int slot;
        const Bounds* bounds;
    };
    Array<StillQuery> stillQueries_; // the step's lookups in the still grid, in their order
    bool awakeSorted_ = true;
    std::vector<Ref<Rigidbody>> bodies_;

    std::vector<Transform*> changedTransforms_;
    std::uint64_t hooksVersion_ = ~0ull;                  // HooksVersion() at the last read
    std::uint64_t membership_ = 0, membershipAtRead_ = 0; // grows with every collider that joins or leaves
    // Colliders that stayed still for kRestSteps steps live in a grid of their own, rebuilt only when enough
    // join it; the rest are put in a grid at every step and looked up in it. Resting colliders cost nothing
    // per step: none of the step's loops visits them.
    static constexpr std::uint8_t kRestSteps = 8;
    SpatialGrid grid_, stillGrid_;
    bool stillDirty_ = true; // the still grid has not been built since the reset
    size_t stillCount_ = 0, stillStale_ = 0, stillReady_ = 0;
    unsigned steps_ = 0;
    Array<Candidate> candidates_;
    struct OrderedPair {
        SpatialGrid::PairOrder order;
        int i, j;
    };
    Array<OrderedPair> ordered_; // the grid's pairs with a moving body, in the order they push
    Array<Contact> contacts_, nextContacts_, exited_;
    Array<Call> calls_;
    struct ContactOf {
        int id;
        std::uint32_t contact; // into contacts_
        bool operator<(const ContactOf& o) const { return id != o.id ? id < o.id : contact < o.contact; }
    };
    static constexpr size_t kScannedContacts = 64;
    std::vector<ContactOf> contactIndex_; // by instance id, for removals; holds while contactIndexReady_
    bool contactIndexReady_ = false;
    bool stepping_ = false;
};

} // namespace Engine
