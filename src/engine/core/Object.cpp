/*
 * Gives each engine object an instance id and a life token, and clears the token on destruction so
 * that handles holding it read null. Destroy and DontDestroyOnLoad hand the work to the runtime
 * singleton.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace Engine {
namespace {
// Atomic, so objects made on different threads still get distinct ids.
std::atomic<int> g_nextId{1};
}

// The token sits in the object arena too, near the object it stands for.
Object::Object()
    : instanceId_(g_nextId++),
      token_(std::allocate_shared<LifeToken>(ArenaAllocator<LifeToken>{}, LifeToken{this})) {}
Object::Object(std::string objectName) : Object() {
    name = std::move(objectName);
}
Object::~Object() {
    // Handles may keep the token alive longer than the object; without this it would point at
    // freed memory.
    token_->object = nullptr;
}

std::string Object::TypeName() const {
    // Object has virtual methods, so typeid gives the type of the most derived class.
    return DemangledName(typeid(*this).name());
}
std::string Object::ToString() const {
    return name + " (" + TypeName() + ")";
}

void Object::Destroy(Object* object, float delay) {
    if (object) Runtime::Get().Destroy(object, delay);
}
void Object::DontDestroyOnLoad(Object* object) {
    if (object) Runtime::Get().DontDestroyOnLoad(object);
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : mangled;
    // The demangler allocates its result with malloc; free accepts the null it returns on failure.
    std::free(out);
    return result;
}

} // namespace Engine
