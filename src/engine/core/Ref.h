#pragma once
// Ref<T>: the one way an object keeps another. A weak handle that reads as null once its target is destroyed.
// T may be an engine object type or an interface implemented by one.
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

class NullReferenceError : public std::logic_error {
public:
    explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

template <class T> Object* ObjectOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<Object*>(p);
    else return dynamic_cast<Object*>(p);
}

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (Object* o = p ? ObjectOf(p) : nullptr) token_ = o->Token();
        else ptr_ = nullptr;
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw NullReferenceError("Ref<" + TypeNameOf<T>() + "> is null or destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    // Same target (a destroyed target compares equal to null).
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(ObjectOfOrNull()) == static_cast<const void*>(o.ObjectOfOrNull());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    // Identity that survives destruction (for keyed containers).
    const void* Identity() const { return token_.get(); }

    template <class U> Ref<U> As() const {
        if (T* p = Get()) return Ref<U>(dynamic_cast<U*>(p));
        return {};
    }

    Object* ObjectOfOrNull() const {
        T* p = Get();
        return p ? ObjectOf(p) : nullptr;
    }

private:
    template <class U> friend class Ref;
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

struct RefIdentityHash {
    template <class T> size_t operator()(const Ref<T>& r) const { return std::hash<const void*>()(r.Identity()); }
};
struct RefIdentityEqual {
    template <class T> bool operator()(const Ref<T>& a, const Ref<T>& b) const { return a.Identity() == b.Identity(); }
};

} // namespace Engine
