#pragma once
// What the hosts report about the café: balances, level, zones and customers served.
#include "engine/core/Event.h"

#include <string>

namespace App {

struct GameStatus {
    int softBalance = 0, hardBalance = 0;
    int level = 0, experience = 0;
    int zonesUnlocked = 0, zones = 0;
    long customersServed = 0;
    std::string ToString() const;
};

// Counts the customers that finish their visit while it lives.
class GameStatusReader {
public:
    GameStatusReader();
    ~GameStatusReader();
    GameStatusReader(const GameStatusReader&) = delete;
    GameStatusReader& operator=(const GameStatusReader&) = delete;
    // Reads the managers (when they exist) and the zones; not for every frame.
    GameStatus Read() const;

private:
    long served_ = 0;
    Engine::SubscriptionId subscription_ = 0;
};

} // namespace App
