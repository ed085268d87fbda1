#pragma once
// The root of everything the engine tracks. An object's life token is what Ref<T> holds: once the object is
// destroyed the token reads null, so no handle outlives its target.
#include "engine/core/ObjectArena.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace Engine {

class Object;

struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    std::string name;

    Object();
    explicit Object(std::string objectName);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects live in the object arena: objects of one class made one after another sit side by side.
    static void* operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { ObjectArena::Free(block, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    // True once the destruction has run (the object reads as null from then on).
    bool IsDestroyed() const { return destroyed_; }
    // True from the Destroy call on, before the end of the frame runs it.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // "Name (TypeName)".
    virtual std::string ToString() const;
    virtual std::string TypeName() const;

    // Destruction is deferred to the end of the frame (or to game time + delay). Works on game objects and
    // components; a null object is ignored.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class Runtime;
    void MarkDestroyed() {
        token_->object = nullptr;
        destroyed_ = true;
    }
    bool pendingDestroy_ = false;

private:
    bool destroyed_ = false; // as the token says, kept here too: asking needs no visit to the token
    int instanceId_;
    std::shared_ptr<LifeToken> token_;
};

// The readable name of a C++ type ("Ostrel::GameManager").
std::string DemangledName(const char* mangled);
template <class T> std::string TypeNameOf() {
    return DemangledName(typeid(T).name());
}

} // namespace Engine
