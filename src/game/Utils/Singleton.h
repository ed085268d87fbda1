#pragma once
// Singleton<T>: a component base whose one instance is found or made on first use and kept across scene
// loads. Nothing in the game derives from it; it is kept for code that wants a lazily made manager.
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <mutex>
#include <stdexcept>
#include <string>

template <class T> class Singleton : public Engine::Component {
public:
    static T* instance() {
        std::lock_guard lock(_instanceLock);
        if (!_instance && !_quitting) {
            T* found = Engine::FindFirstObjectByType<T>();
            if (!found) {
                Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeNameOf<T>());
                found = go->AddComponent<T>();
                Engine::Object::DontDestroyOnLoad(go);
            }
            _instance = Engine::Ref<T>(found);
        }
        return _instance.Get();
    }

    // A second instance removes its object, then reports the clash (the engine logs it).
    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        T* current = _instance.Get();
        if (current && current->gameObject() == gameObject()) return;
        if (current) {
            Engine::Object::Destroy(gameObject());
            throw std::runtime_error("Instance of " + Engine::TypeNameOf<T>() + " already exists, removing " +
                                     ToString());
        }
        _instance = Engine::Ref<T>(self);
    }

    void OnApplicationQuit() override { _quitting = true; }

    static void ResetForTests() {
        _instance.Reset();
        _quitting = false;
    }

private:
    static inline Engine::Ref<T> _instance;
    static inline std::mutex _instanceLock;
    static inline bool _quitting = false;
};
