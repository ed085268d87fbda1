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

const Animator::Parameter* Animator::Find(int id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

Animator::Parameter* Animator::Find(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

Animator::Parameter* Animator::WriteNamed(std::string_view name, AnimatorParameterType type) {
    Parameter* p = Write(StringToHash(name), type);
    if (p && p->name.empty()) p->name = name; // once, on the first write by name
    return p;
}

Animator::Parameter* Animator::Write(int id, AnimatorParameterType type) {
    if (Parameter* p = Find(id)) {
        if (p->type == type) return p;
        ReportMismatch(*p, type);
        return nullptr;
    }
    Parameter& p = parameters_.emplace_back();
    p.id = id;
    p.type = type;
    return &p;
}

const Animator::Parameter* Animator::Read(int id, AnimatorParameterType type) const {
    const Parameter* p = Find(id);
    if (!p) return nullptr;
    if (p->type == type) return p;
    ReportMismatch(*p, type);
    return nullptr;
}

void Animator::ReportMismatch(const Parameter& p, AnimatorParameterType used) const {
    if (p.mismatchReported) return;
    p.mismatchReported = true;
    std::string label = p.name.empty() ? "#" + std::to_string(p.id) : "\"" + p.name + "\"";
    Log::Warning("Animator: parameter " + label + " is of type " + KindName(p.type) + "; a " +
                     KindName(used) + " access is ignored",
                 this);
}

} // namespace Engine
