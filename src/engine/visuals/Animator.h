#pragma once
// Animator: the animation parameters of a character's model, by name or by hash. There is no state machine:
// the parameters are the animation state that the game writes, the desktop host shows and tests read.
//
// A parameter comes into being on its first write, which also fixes its kind; one never written reads as 0 /
// false. A write or read of another kind than the parameter's is a fault of the caller: it is ignored (a read
// gives the default) and reported once per parameter. Triggers stay set until ResetTrigger, as nothing
// consumes them.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

class Animator : public Component {
public:
    // The controller's name in content (which model's animation set this drives); informational.
    std::string runtimeAnimatorController;
    float speed = 1.0f;

    Animator() { SetReceivesUpdates(false); }

    // A stable 32-bit FNV-1a hash of the name: the same number in every run and build, usable as a constant.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    void SetFloat(std::string_view name, float value) {
        if (Parameter* p = WriteNamed(name, AnimatorParameterType::Float)) p->f = value;
    }
    void SetFloat(int id, float value) {
        if (Parameter* p = Write(id, AnimatorParameterType::Float)) p->f = value;
    }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const {
        const Parameter* p = Read(id, AnimatorParameterType::Float);
        return p ? p->f : 0.0f;
    }

    void SetBool(std::string_view name, bool value) {
        if (Parameter* p = WriteNamed(name, AnimatorParameterType::Bool)) p->b = value;
    }
    void SetBool(int id, bool value) {
        if (Parameter* p = Write(id, AnimatorParameterType::Bool)) p->b = value;
    }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const {
        const Parameter* p = Read(id, AnimatorParameterType::Bool);
        return p && p->b;
    }

    void SetInteger(std::string_view name, int value) {
        if (Parameter* p = WriteNamed(name, AnimatorParameterType::Int)) p->i = value;
    }
    void SetInteger(int id, int value) {
        if (Parameter* p = Write(id, AnimatorParameterType::Int)) p->i = value;
    }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const {
        const Parameter* p = Read(id, AnimatorParameterType::Int);
        return p ? p->i : 0;
    }

    void SetTrigger(std::string_view name) {
        SetTriggerState(WriteNamed(name, AnimatorParameterType::Trigger), true);
    }
    void SetTrigger(int id) { SetTriggerState(Write(id, AnimatorParameterType::Trigger), true); }
    void ResetTrigger(std::string_view name) {
        SetTriggerState(WriteNamed(name, AnimatorParameterType::Trigger), false);
    }
    void ResetTrigger(int id) { SetTriggerState(Write(id, AnimatorParameterType::Trigger), false); }
    // Whether the trigger is set.
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    bool GetTrigger(int id) const {
        const Parameter* p = Read(id, AnimatorParameterType::Trigger);
        return p && p->b;
    }

    // Whether the parameter has been written (of any kind).
    bool HasParameter(std::string_view name) const { return Find(StringToHash(name)) != kNone; }
    bool HasParameter(int id) const { return Find(id) != kNone; }
    int parameterCount() const { return static_cast<int>(count_); }

private:
    // Kept small, with the names apart, so that the search on every write stays within a cache line or two.
    struct Parameter {
        int id = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        bool b = false;
        mutable bool mismatchReported = false;
        bool named = false; // its name is kept (written by name once)
        float f = 0;
        int i = 0;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // The first parameters live in the animator itself: a character's few are written every frame, and a
    // separate block would be one more cache miss per write.
    static constexpr size_t kInline = 8;

    Parameter& At(size_t k) { return k < kInline ? inline_[k] : more_[k - kInline]; }
    const Parameter& At(size_t k) const { return k < kInline ? inline_[k] : more_[k - kInline]; }
    // The parameter's place, or kNone.
    size_t Find(int id) const;
    // The last parameter found when it is `id` of kind `type`, else null: most writes repeat it (a
    // character's speed, every frame), and this spares them the call and the search.
    Parameter* Repeated(int id, AnimatorParameterType type) {
        if (lastFound_ >= count_) return nullptr;
        Parameter& p = At(lastFound_);
        return p.id == id && p.type == type ? &p : nullptr;
    }
    // The parameter to write, created on first use; null when it exists with another kind.
    // Hashed here, in the caller, where a constant name folds to its number.
    Parameter* WriteNamed(std::string_view name, AnimatorParameterType type) {
        const int id = StringToHash(name);
        if (Parameter* p = Repeated(id, type); p && p->named) return p;
        return WriteNamed(id, name, type);
    }
    Parameter* WriteNamed(int id, std::string_view name, AnimatorParameterType type);
    Parameter* Write(int id, AnimatorParameterType type) {
        if (Parameter* p = Repeated(id, type)) return p;
        return WriteSearched(id, type);
    }
    Parameter* WriteSearched(int id, AnimatorParameterType type);
    size_t Place(int id, AnimatorParameterType type);
    // The parameter to read; null when it was never written or has another kind.
    const Parameter* Read(int id, AnimatorParameterType type) const;
    void ReportMismatch(size_t k, AnimatorParameterType used) const;
    static void SetTriggerState(Parameter* p, bool set) {
        if (p) p->b = set;
    }

    size_t count_ = 0;
    mutable size_t lastFound_ = 0; // the place of the last parameter found: most writes repeat one
    Parameter inline_[kInline];
    std::vector<Parameter> more_;    // those after the first kInline
    std::vector<std::string> names_; // by the parameters' places; filled once a parameter is written by name
};

} // namespace Engine
