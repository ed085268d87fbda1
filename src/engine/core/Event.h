#pragma once
// Event<Args...>: a multicast notification raised in subscription order. A subscription made on behalf of an
// object (a component) is dropped once that object is destroyed, so a destroyed subscriber is never called.
// Subscribing or unsubscribing while the event is being raised is safe: new handlers wait for the next raise.
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using SubscriptionId = std::uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), {}, nullptr); }
    // Bound to the owner's life: never called once the owner is destroyed.
    SubscriptionId Subscribe(const Object* owner, Handler handler) {
        if (!owner) return Add(std::move(handler), {}, nullptr);
        return Add(std::move(handler), owner->Token(), owner->Token().get());
    }
    void Unsubscribe(SubscriptionId id) {
        for (auto& s : slots_)
            if (s->id == id) s->removed = true;
        stale_ = true;
        Compact();
    }
    // Drops every subscription made on behalf of the owner.
    void UnsubscribeAll(const Object* owner) {
        if (!owner) return;
        for (auto& s : slots_)
            if (s->token && s->owner.lock() == owner->Token()) s->removed = true;
        stale_ = true;
        Compact();
    }
    void Clear() {
        for (auto& s : slots_)
            s->removed = true;
        stale_ = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (auto& s : slots_)
            if (Live(*s)) return true;
        return false;
    }

    void Raise(Args... args) {
        if (slots_.empty()) return;
        ++raising_;
        const size_t count = slots_.size(); // handlers added during the raise wait for the next one
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *slots_[i]; // stays in place if handlers subscribe (the list holds pointers)
            if (!Live(slot)) {
                stale_ = true;
                continue;
            }
            slot.handler(args...);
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
        const LifeToken* token; // the owner's token while `owner` has not expired; null when unbound
        bool removed = false;
    };
    // The events are raised on the game's one thread: a token that has not expired stays valid meanwhile.
    static bool Live(const Slot& s) {
        if (s.removed) return false;
        return !s.token || (!s.owner.expired() && s.token->object != nullptr);
    }
    SubscriptionId Add(Handler h, std::weak_ptr<LifeToken> owner, const LifeToken* token) {
        SubscriptionId id = ++nextId_;
        slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(h), std::move(owner), token}));
        return id;
    }
    // Drops the slots that are no longer live, once one is known to be (a raise met it or a call removed it).
    void Compact() {
        if (raising_ > 0 || !stale_) return;
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return !Live(*s); });
        stale_ = false;
    }
    std::vector<std::unique_ptr<Slot>> slots_;
    SubscriptionId nextId_ = 0;
    int raising_ = 0;
    bool stale_ = false;
};

} // namespace Engine
