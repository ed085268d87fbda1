#pragma once
// Event<Args...>: a multicast notification raised in subscription order. A subscription made on behalf of an
// object (a component) is dropped once that object is destroyed, so a destroyed subscriber is never called.
// Subscribing or unsubscribing while the event is being raised is safe: new handlers wait for the next raise.
#include "engine/core/Object.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace Engine {

using SubscriptionId = std::uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
    // Bound to the owner's life: never called once the owner is destroyed.
    SubscriptionId Subscribe(const Object* owner, Handler handler) {
        return Add(std::move(handler), owner ? std::weak_ptr<LifeToken>(owner->Token()) : std::weak_ptr<LifeToken>(),
                   owner != nullptr);
    }
    void Unsubscribe(SubscriptionId id) {
        for (auto& s : slots_)
            if (s.id == id) s.removed = true;
        Compact();
    }
    // Drops every subscription made on behalf of the owner.
    void UnsubscribeAll(const Object* owner) {
        if (!owner) return;
        for (auto& s : slots_)
            if (s.bound && s.owner.lock() == owner->Token()) s.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& s : slots_) s.removed = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (auto& s : slots_)
            if (Live(s)) return true;
        return false;
    }

    void Raise(Args... args) {
        if (slots_.empty()) return;
        ++raising_;
        const size_t count = slots_.size(); // handlers added during the raise wait for the next one
        for (size_t i = 0; i < count; ++i) {
            if (!Live(slots_[i])) continue;
            slots_[i].handler(args...); // a deque keeps this slot in place if handlers subscribe
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Slot {
        SubscriptionId id;
        Handler handler;
        std::weak_ptr<LifeToken> owner;
        bool bound;
        bool removed = false;
    };
    static bool Live(const Slot& s) {
        if (s.removed) return false;
        if (!s.bound) return true;
        auto t = s.owner.lock();
        return t && t->object != nullptr;
    }
    SubscriptionId Add(Handler h, std::weak_ptr<LifeToken> owner, bool bound) {
        SubscriptionId id = ++nextId_;
        slots_.push_back(Slot{id, std::move(h), std::move(owner), bound});
        return id;
    }
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return !Live(s); });
    }
    std::deque<Slot> slots_;
    SubscriptionId nextId_ = 0;
    int raising_ = 0;
};

} // namespace Engine
