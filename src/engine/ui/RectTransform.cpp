/*
 * Places widgets: works out a rectangle from the parent's, the anchors, the pivot and the size
 * delta, and tests points against the result. A position lives both in the Transform's
 * localPosition and in the anchored position, and Sync reconciles the two. Setters sync before
 * they change a field, and those that change the rectangle then reapply the subtree, whose places
 * depend on it. Queries for corners, bounds and hits go through PlacedFor, which brings the
 * parents up to date first and keeps its result until the chain version, layout epoch or screen
 * size changes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Ray.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

Rect BoundsOf(const Vector3 corners[4]) {
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        xMin = std::min(xMin, corners[i].x);
        xMax = std::max(xMax, corners[i].x);
        yMin = std::min(yMin, corners[i].y);
        yMax = std::max(yMax, corners[i].y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

RectTransform::RectTransform() {
    SetReceivesUpdates(false);
}

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Walks to the top without stopping, so of nested canvases the outermost is returned.
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::IsOverlayRoot() const {
    if (parentRect()) return false;
    const Canvas* c = gameObject()->GetComponent<Canvas>();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay;
}

Vector2 RectTransform::Size() const {
    if (IsOverlayRoot()) return CanvasScaler::CanvasSize(*gameObject());
    // A parent 800 wide, anchors at 0.25 and 0.75 and a size delta of -20 give 400 - 20 = 380.
    if (const RectTransform* p = parentRect()) return Mul(p->Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return sizeDelta_;
}

Rect RectTransform::rect() const {
    if (PlacementValid()) return placement_.rect;
    Vector2 size = Size();
    // The origin is the pivot: a width of 200 with pivot 0.5 starts at x = -100.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    // In screen pixels: a scaled canvas's own transform scales its rect, not its place.
    if (IsOverlayRoot())
        return Mul(pivot_, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    const RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 at = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_); // between the anchors, by the pivot
    // With a parent 800 wide starting at x = -400, anchors 0.25 and 0.75 and pivot 0, at.x is 0.25
    // and the reference x is -200.
    return {pr.x + pr.width * at.x, pr.y + pr.height * at.y};
}

void RectTransform::WriteLocal(Vector2 local, Vector2 reference) const {
    Transform* t = transform();
    t->localPosition.x = local.x;
    t->localPosition.y = local.y;
    t->MarkChanged();
    // Remembered so that Sync can tell a later write to localPosition by other code from its own.
    appliedLocal_ = local;
    appliedReference_ = reference;
    applied_ = true;
}

void RectTransform::Sync() const {
    const Transform* t = transform();
    const Vector2 reference = AnchorReference();
    const bool overlayRoot = IsOverlayRoot();
    // An overlay canvas inside a world object stays on the screen, unturned and unscaled by it.
    transform()->SetIgnoresParentPose(overlayRoot);
    const Vector2 current{t->localPosition.x, t->localPosition.y};
    // A world-space canvas given no anchored position stays where its Transform puts it.
    if (!applied_ && !overlayRoot && !parentRect() && anchoredPosition_ == Vector2{})
        anchoredPosition_ = current;
    const Vector2 wanted = overlayRoot ? reference : reference + anchoredPosition_;
    if (!applied_) {
        WriteLocal(wanted, reference);
        return;
    }
    // The Transform was moved directly, and that move wins: with reference 100 and anchored
    // position 20 it stood at 120; set to 150, the anchored position becomes 50.
    if (current != appliedLocal_) {
        if (overlayRoot) { // the screen decides where an overlay canvas is
            WriteLocal(wanted, reference);
            return;
        }
        anchoredPosition_ = current - reference;
        appliedLocal_ = current;
        appliedReference_ = reference;
        return;
    }
    // Here the reference moved instead, as after a parent's resize, so the anchored position is
    // kept and the Transform follows: reference 200 and anchored position 50 give 250.
    if (reference != appliedReference_) WriteLocal(wanted, reference);
}

void RectTransform::SyncChain() const {
    // Parents first: a world position runs through the parents' localPosition, which must be
    // current.
    if (const RectTransform* p = parentRect()) p->SyncChain();
    Sync();
}

void RectTransform::ApplySubtree() {
    Sync();
    // A child without a RectTransform ends the walk down that branch.
    for (Transform* child : transform()->children())
        if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ApplySubtree();
}

void RectTransform::ForceUpdateRectTransforms() {
    InvalidateLayouts();
    ApplySubtree();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return IsOverlayRoot() ? appliedReference_ : anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Takes in a direct move of the Transform while the old anchors still hold; after the change
    // it would be measured from the wrong reference. SetAnchorMax and SetPivot sync first for the
    // same reason.
    Sync();
    anchorMin_ = value;
    transform()->MarkChanged();
    ApplySubtree();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Sync();
    anchorMax_ = value;
    transform()->MarkChanged();
    ApplySubtree();
}

void RectTransform::SetPivot(Vector2 value) {
    Sync();
    pivot_ = value;
    transform()->MarkChanged();
    ApplySubtree();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Sync();
    sizeDelta_ = value;
    transform()->MarkChanged();
    ApplySubtree();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    Sync();
    anchoredPosition_ = value;
    if (IsOverlayRoot()) return;
    Vector2 reference = AnchorReference();
    // The children need no reapplying: their references come from this widget's rect, which its
    // position does not change.
    WriteLocal(reference + value, reference);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves the lower-left corner and leaves the upper-right one in place. Anchored position 50,
    // size delta 100 and pivot 0.5 give offsets 0 and 100; setting 20 makes the size delta 80 and
    // the anchored position 60, so the offsets are 20 and 100. Reading offsetMin() also syncs, so
    // anchoredPosition_ is current below.
    const Vector2 shift = value - offsetMin();
    sizeDelta_ = sizeDelta_ - shift;
    transform()->MarkChanged();
    SetAnchoredPosition(anchoredPosition_ + Mul(shift, Vector2::One() - pivot_));
    ApplySubtree();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    // The lower-left corner stays: from offsets 0 and 100 with pivot 0.5, setting 140 gives size
    // delta 140 and anchored position 70.
    const Vector2 shift = value - offsetMax();
    sizeDelta_ = sizeDelta_ + shift;
    transform()->MarkChanged();
    SetAnchoredPosition(anchoredPosition_ + Mul(shift, pivot_));
    ApplySubtree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* p = parentRect();
    Vector2 parentSize = p ? p->Size() : Vector2{};
    // Size() solved for the size delta: 300 wanted in a parent 800 wide with anchors 0.5 apart
    // gives 300 - 400 = -100. The other axis keeps its value.
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal)
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

const RectTransform::Parts& RectTransform::parts() const {
    const GameObject* go = gameObject();
    // The lookups, absent components included, are kept until the object's component version
    // changes.
    if (partsVersion_ == go->componentsVersion()) return parts_;
    parts_.canvas = go->GetComponent<Canvas>();
    parts_.group = go->GetComponent<CanvasGroup>();
    parts_.mask = go->GetComponent<RectMask2D>();
    parts_.graphic = go->GetComponent<Graphic>();
    parts_.selectable = go->GetComponent<Selectable>();
    partsVersion_ = go->componentsVersion();
    return parts_;
}

bool RectTransform::PlacementValidFor(std::uint64_t chainVersion) const {
    // Version 0 marks a placement not yet computed. The screen size is compared too, because it
    // enters an overlay root's place without a write to any transform.
    return placedVersion_ == chainVersion && placedVersion_ != 0 && placedEpoch_ == layoutEpoch_ &&
           placedWidth_ == Screen::width() && placedHeight_ == Screen::height();
}

const RectTransform::Placement& RectTransform::PlacedFor(std::uint64_t chainVersion) const {
    if (PlacementValidFor(chainVersion)) return placement_;
    SyncChain();
    Placement& p = placement_;
    placedVersion_ = 0; // rect() below must compute afresh
    const Rect r = rect();
    const Transform* t = transform();
    // Corners run lower left, upper left, upper right, lower right; the axes below rely on this
    // order.
    p.corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
    p.corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
    p.corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    p.corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
    p.rect = r;
    p.worldRect = BoundsOf(p.corners);
    p.normal = t->rotation() * Vector3::Forward();
    p.axisX = p.corners[3] - p.corners[0];
    p.axisY = p.corners[1] - p.corners[0];
    // The dot products of the two edges, inverted, turn a point into fractions of each edge even
    // when the edges are not at right angles. Edges of 200 and 50 at right angles give 1/40000, 0
    // and 1/2500.
    const float xx = Vector3::Dot(p.axisX, p.axisX), xy = Vector3::Dot(p.axisX, p.axisY);
    const float yy = Vector3::Dot(p.axisY, p.axisY);
    const float det = xx * yy - xy * xy;
    // A determinant near zero means no area; the zeros stored then make Contains reject the
    // rectangle.
    if (std::fabs(det) > 1e-12f)
        p.gramInverse[0] = yy / det, p.gramInverse[1] = -xy / det, p.gramInverse[2] = xx / det;
    else
        p.gramInverse[0] = p.gramInverse[1] = p.gramInverse[2] = 0;
    // Read again at the end: SyncChain may have written transforms, which leaves the version
    // passed in outdated.
    placedVersion_ = t->chainVersion();
    placedEpoch_ = layoutEpoch_;
    placedWidth_ = Screen::width();
    placedHeight_ = Screen::height();
    return p;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Placement& p = Placed();
    for (int i = 0; i < 4; ++i)
        corners[i] = p.corners[i];
}

Rect RectTransform::GetWorldRect() const {
    return Placed().worldRect;
}

Rect RectTransform::GetWorldRect(std::uint64_t chainVersion) const {
    return PlacedFor(chainVersion).worldRect;
}

void RectTransform::GetWorldCorners(Vector3 corners[4], std::uint64_t chainVersion) const {
    const Placement& p = PlacedFor(chainVersion);
    for (int i = 0; i < 4; ++i)
        corners[i] = p.corners[i];
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    return Contains(Placed(), screenPoint, camera);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera,
                                        std::uint64_t chainVersion) const {
    return Contains(PlacedFor(chainVersion), screenPoint, camera);
}

bool RectTransform::Contains(const Placement& p, Vector2 screenPoint, const Camera* camera) const {
    if (!camera) {
        // Straight into the screen, the hit lies within the corners' bounds (with the edge tolerance below):
        // most widgets are passed over here.
        const Rect& b = p.worldRect;
        const float margin = BoundsMargin(b);
        if (screenPoint.x < b.x - margin || screenPoint.x > b.x + b.width + margin ||
            screenPoint.y < b.y - margin || screenPoint.y > b.y + b.height + margin)
            return false;
    }
    // Overlay canvases: a line straight into the screen through the pixel.
    Ray ray;
    ray.origin = {screenPoint.x, screenPoint.y, 0};
    ray.direction = Vector3::Forward();
    if (camera) ray = camera->ScreenPointToRay(screenPoint);
    const float facing = Vector3::Dot(ray.direction, p.normal);
    // The ray runs along the rectangle's plane, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(p.corners[0] - ray.origin, p.normal) / facing;
    // Without a camera a negative distance counts: the ray starts at z = 0, and an overlay widget
    // may sit at a negative z.
    if (camera && distance < 0) return false;
    // The point in the rectangle's own axes: 0..1 along each edge from the first corner.
    const Vector3 d = ray.GetPoint(distance) - p.corners[0];
    const float dx = Vector3::Dot(d, p.axisX), dy = Vector3::Dot(d, p.axisY);
    // With edges of 200 and 50, d = (50, 25) gives dx = 10000 and dy = 1250, so u = 0.25 and v =
    // 0.5.
    const float u = p.gramInverse[0] * dx + p.gramInverse[1] * dy;
    const float v = p.gramInverse[1] * dx + p.gramInverse[2] * dy;
    if (p.gramInverse[0] == 0 && p.gramInverse[2] == 0) return false; // a rectangle without area
    constexpr float kEdge = 1e-5f;
    return u >= -kEdge && u <= 1 + kEdge && v >= -kEdge && v <= 1 + kEdge;
}

Rect RectTransform::GetScreenRect() const {
    const Canvas* canvas = rootCanvas();
    if (!canvas || canvas->renderMode == RenderMode::ScreenSpaceOverlay) return GetWorldRect();
    const Camera* camera = canvas->eventCamera();
    if (!camera) return {};
    Vector3 corners[4];
    GetWorldCorners(corners);
    for (Vector3& c : corners) {
        c = camera->WorldToScreenPoint(c);
        if (c.z <= 0) return {}; // behind the camera: not on the screen
    }
    // These are the bounds of the projected corners, so for a tilted widget they also cover pixels
    // outside it.
    return BoundsOf(corners);
}

} // namespace Engine
