/*
 * Moves an upright capsule through the solids around it, sliding along what it meets. Move()
 * copies the nearby solid shapes into obstacles_ once, then alternates short steps with Resolve(),
 * which pushes the capsule out of overlaps and trims the remaining motion. shape_, shapeOffset_
 * and obstacles_ are working state that Move() must fill before Resolve() or Clearance() can run.
 * Contacts gather in flags_ along the way, and the transform is written once, at the end.
 */
#include "engine/physics/CharacterController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

// Names center_ directly instead of inheriting the Collider fields, so center is the one base
// field registered here.
struct CharacterControllerFields {
    static auto Register() {
        return TypeRegistry::Component<CharacterController>("CharacterController")
            .Field("center", &Collider::center_)
            .Field("height", &CharacterController::height_)
            .Field("radius", &CharacterController::radius_)
            .Field("slopeLimit", &CharacterController::slopeLimit)
            .Field("skinWidth", &CharacterController::skinWidth);
    }
};

namespace {
const auto g_registration = CharacterControllerFields::Register();

constexpr float kTolerance = 1e-4f;  // overlap this small counts as touching
constexpr float kSeparation = 1e-5f; // pushed this far beyond touching
constexpr int kResolvePasses = 8;
constexpr int kMaxSubsteps = 1024;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bounds hold a centre and half extents, so the boxes are merged as corners and converted back.
Bounds Union(const Bounds& a, const Bounds& b) {
    Vector3 lo{std::fmin(a.center.x - a.extents.x, b.center.x - b.extents.x),
               std::fmin(a.center.y - a.extents.y, b.center.y - b.extents.y),
               std::fmin(a.center.z - a.extents.z, b.center.z - b.extents.z)};
    Vector3 hi{std::fmax(a.center.x + a.extents.x, b.center.x + b.extents.x),
               std::fmax(a.center.y + a.extents.y, b.center.y + b.extents.y),
               std::fmax(a.center.z + a.extents.z, b.center.z + b.extents.z)};
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
} // namespace

CharacterController::CharacterController() = default;

void CharacterController::SetHeight(float height) {
    SetShapeValue(height_, height);
}

void CharacterController::SetRadius(float radius) {
    SetShapeValue(radius_, radius);
}

// Adds to flags_, so one move can report several sides. With a slopeLimit of 60 the threshold is
// 0.5: a normal.y of 0.6 is Below, -0.6 is Above and 0.2 is Sides.
void CharacterController::Classify(Vector3 normal) {
    const float ground = std::cos(slopeLimit * Mathf::Deg2Rad);
    if (normal.y >= ground)
        flags_ = flags_ | CollisionFlags::Below;
    else if (normal.y <= -ground)
        flags_ = flags_ | CollisionFlags::Above;
    else
        flags_ = flags_ | CollisionFlags::Sides;
}

// Each push moves the capsule at once, so later obstacles in the pass see the new place, and a
// push may create an overlap with an earlier one; hence the repeated passes. A pass without a push
// means success. When the passes run out, a last check decides whether the position is still
// acceptable.
bool CharacterController::Resolve(Vector3& position, Vector3* remaining) {
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool pushed = false;
        PhysicsShape me = shape_;
        me.Translate(position + shapeOffset_ - me.center);
        for (const PhysicsShape& obstacle : obstacles_) {
            if (!ShapeMath::BoundsOverlap(me.bounds, obstacle.bounds)) continue;
            ShapeMath::Penetration pen = ShapeMath::Penetrate(me, obstacle);
            if (pen.depth <= kTolerance) continue;
            // Going slightly past touching keeps rounding from leaving an overlap that the next
            // pass would push again.
            Vector3 push = pen.normal * (pen.depth + kSeparation);
            position += push;
            me.Translate(push);
            Classify(pen.normal);
            if (remaining) {
                float into = Vector3::Dot(*remaining, pen.normal);
                // Motion already leaving the surface is kept. For a remaining (1, -1, 0) on a
                // floor with normal (0, 1, 0), into is -1 and (1, 0, 0) is left.
                if (into < 0)
                    *remaining -= pen.normal * into; // slide: keep only the motion along the surface
            }
            pushed = true;
        }
        if (!pushed) return true;
    }
    PhysicsShape me = shape_;
    me.Translate(position + shapeOffset_ - me.center);
    for (const PhysicsShape& obstacle : obstacles_)
        if (ShapeMath::Penetrate(me, obstacle).depth > kTolerance) return false;
    return true;
}

// Takes a negative penetration depth as the gap between two shapes. With no obstacles the result
// is the largest float, so Move() covers the whole motion in one step.
float CharacterController::Clearance(Vector3 position) const {
    PhysicsShape me = shape_;
    me.Translate(position + shapeOffset_ - me.center);
    float clearance = std::numeric_limits<float>::max();
    for (const PhysicsShape& obstacle : obstacles_)
        clearance = std::min(clearance, -ShapeMath::Penetrate(me, obstacle).depth);
    return clearance;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    flags_ = CollisionFlags::None;
    if (!isActiveAndEnabled()) {
        Log::Error("CharacterController.Move called on inactive controller", this);
        return flags_;
    }
    // A NaN or infinite motion becomes a zero one; the push-out and the ground check still run.
    if (!Finite(motion)) motion = Vector3::Zero();
    Transform* t = transform();
    const Vector3 start = t->position();
    shape_ = WorldShape();
    shapeOffset_ = shape_.center - start;

    // The solids that the capsule can reach on this move.
    PhysicsShape end = shape_;
    end.Translate(motion);
    Bounds sweep = Union(shape_.bounds, end.bounds);
    // The margin covers the ground probe below, which reuses obstacles_ with the capsule lowered
    // by skinWidth.
    sweep.extents += Vector3{skinWidth, skinWidth, skinWidth} + Vector3{kTolerance, kTolerance, kTolerance};
    obstacles_.clear();
    PhysicsWorld::Get().ForEachCurrentShapeNear(
        sweep, [&](const Collider* c, bool trigger, const PhysicsShape& s) {
            if (c == this || trigger) return;
            if (ShapeMath::BoundsOverlap(s.bounds, sweep) && !c->transform()->IsChildOf(t))
                obstacles_.push_back(s);
        });

    Vector3 position = start;
    Resolve(position, nullptr); // a controller placed inside something is pushed out first
    // Steps never longer than the free space around the capsule (so nothing is tunnelled through), nor
    // shorter than half its radius (the overlap a step can cause is then pushed back out).
    Vector3 remaining = motion;
    const float shortStep = std::max(shape_.radius * 0.5f, 0.01f);
    for (int s = 0; s < kMaxSubsteps && remaining.SqrMagnitude() > 1e-12f; ++s) {
        const float length = remaining.Magnitude();
        // With radius 0.5, a gap of 0.1 and 1 metre to go, shortStep wins: the step is 0.25 and
        // 0.75 remains before sliding. Without this minimum, a touching capsule would have no step
        // to take.
        const float allowed = std::max(Clearance(position), shortStep);
        const Vector3 step = length > allowed ? remaining * (allowed / length) : remaining;
        const Vector3 before = position;
        position += step;
        remaining -= step;
        // Resolve() has already changed position by the time it fails, so the saved one is
        // restored; the contacts it found stay in flags_.
        if (!Resolve(position, &remaining)) { // wedged: stay at the last free place
            position = before;
            break;
        }
    }

    // Ground just under the capsule counts too, so standing still or walking keeps the controller grounded.
    if (!HasFlag(flags_, CollisionFlags::Below) && motion.y <= 0) {
        // An upward motion skips this probe, so a jump does not count as grounded while the floor
        // is still within skinWidth. Only the flag changes; the capsule is not pulled down.
        PhysicsShape probe = shape_;
        probe.Translate(position + shapeOffset_ - probe.center - Vector3{0, skinWidth, 0});
        const float ground = std::cos(slopeLimit * Mathf::Deg2Rad);
        for (const PhysicsShape& obstacle : obstacles_) {
            if (!ShapeMath::BoundsOverlap(probe.bounds, obstacle.bounds)) continue;
            ShapeMath::Penetration pen = ShapeMath::Penetrate(probe, obstacle);
            if (pen.depth > 0 && pen.normal.y >= ground) {
                flags_ = flags_ | CollisionFlags::Below;
                break;
            }
        }
    }

    t->SetPosition(position);
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    const float dt = Time::DeltaTime();
    // Measured from the distance really covered, including the first push-out, so a blocked move
    // reads slower than the motion asked for.
    velocity_ = dt > 0 ? (position - start) / dt : Vector3::Zero();
    obstacles_.clear();
    return flags_;
}

} // namespace Engine
