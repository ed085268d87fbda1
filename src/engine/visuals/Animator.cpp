/*
 * Stores an animator's typed parameters in the order of their first write and finds them by id
 * with a linear search. Writes go through Place, which finds or appends a parameter, while reads
 * go through Read, which never creates one. Both reject an access of the wrong kind through
 * ReportMismatch. A parameter's place never changes, so lastFound_ and names_ can refer to it by
 * index.
 */
#include "engine/visuals/Animator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
const auto g_animator = TypeRegistry::Component<Animator>("Animator")
                            .Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
                            .Field("speed", &Animator::speed);

const char* KindName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "Float";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}
} // namespace

size_t Animator::Find(int id) const {
    // The bound matters while the animator is empty: the unused first slot has id 0 and would
    // otherwise match a search for id 0.
    if (lastFound_ < count_ && At(lastFound_).id == id) return lastFound_;
    for (size_t k = 0; k < count_; ++k)
        if (At(k).id == id) {
            lastFound_ = k;
            return k;
        }
    return kNone;
}

Animator::Parameter* Animator::WriteNamed(int id, std::string_view name, AnimatorParameterType type) {
    const size_t k = Place(id, type);
    if (k == kNone) return nullptr;
    Parameter& p = At(k);
    if (!p.named) { // once, on the first write by name
        // Parameters written only by id have no name, so names_ may be shorter than count_ and
        // gets empty strings for the places skipped.
        if (names_.size() <= k) names_.resize(k + 1);
        names_[k] = name;
        p.named = true;
    }
    return &p;
}

Animator::Parameter* Animator::WriteSearched(int id, AnimatorParameterType type) {
    const size_t k = Place(id, type);
    return k == kNone ? nullptr : &At(k);
}

size_t Animator::Place(int id, AnimatorParameterType type) {
    if (const size_t k = Find(id); k != kNone) {
        if (At(k).type == type) return k;
        ReportMismatch(k, type);
        return kNone;
    }
    const size_t k = count_++;
    // Must come before At(k): places 0 to 7 are inline, and the ninth parameter, k = 8, is
    // more_[0]. Growth may move the elements of more_, so a Parameter pointer must not be kept
    // across a write that can add one.
    if (k >= kInline) more_.emplace_back();
    Parameter& p = At(k);
    p.id = id;
    p.type = type;
    return k;
}

const Animator::Parameter* Animator::Read(int id, AnimatorParameterType type) const {
    const size_t k = Find(id);
    if (k == kNone) return nullptr;
    const Parameter& p = At(k);
    if (p.type == type) return &p;
    ReportMismatch(k, type);
    return nullptr;
}

void Animator::ReportMismatch(size_t k, AnimatorParameterType used) const {
    const Parameter& p = At(k);
    if (p.mismatchReported) return;
    p.mismatchReported = true;
    // The named test comes first because names_[k] may not exist for a parameter written only by
    // id.
    std::string label = p.named && !names_[k].empty() ? "\"" + names_[k] + "\"" : "#" + std::to_string(p.id);
    Log::Warning("Animator: parameter " + label + " is of type " + KindName(p.type) + "; a " +
                     KindName(used) + " access is ignored",
                 this);
}

} // namespace Engine
