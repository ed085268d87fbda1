#include "engine/visuals/Animator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

#include <utility>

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
    if (lastFound_ < parameters_.size() && parameters_[lastFound_].id == id) return &parameters_[lastFound_];
    for (size_t k = 0; k < parameters_.size(); ++k)
        if (parameters_[k].id == id) {
            lastFound_ = k;
            return &parameters_[k];
        }
    return nullptr;
}

Animator::Parameter* Animator::Find(int id) {
    return const_cast<Parameter*>(std::as_const(*this).Find(id));
}

Animator::Parameter* Animator::WriteNamed(std::string_view name, AnimatorParameterType type) {
    Parameter* p = Write(StringToHash(name), type);
    if (p) {
        std::string& stored = names_[static_cast<size_t>(p - parameters_.data())];
        if (stored.empty()) stored = name; // once, on the first write by name
    }
    return p;
}

Animator::Parameter* Animator::Write(int id, AnimatorParameterType type) {
    if (Parameter* p = Find(id)) {
        if (p->type == type) return p;
        ReportMismatch(*p, type);
        return nullptr;
    }
    Parameter& p = parameters_.emplace_back();
    names_.emplace_back();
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
    const std::string& name = names_[static_cast<size_t>(&p - parameters_.data())];
    std::string label = name.empty() ? "#" + std::to_string(p.id) : "\"" + name + "\"";
    Log::Warning("Animator: parameter " + label + " is of type " + KindName(p.type) + "; a " +
                     KindName(used) + " access is ignored",
                 this);
}

} // namespace Engine
