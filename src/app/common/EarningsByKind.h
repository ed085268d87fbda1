#pragma once
// What the hosts report of the money each kind of target brought in: a station's revenue when its customer
// stands up, a service machine's when its customer leaves, and every amount a mining rig pays. Scan() picks
// up targets that have appeared since the last scan; not for every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace App {

class EarningsByKind {
public:
    void Scan();
    // "pc 120, console 40, ..." in a fixed order, every kind listed.
    std::string ToString() const;
    int Earned(const std::string& kind) const;

private:
    bool Known(const Engine::Component* target) const;

    std::map<std::string, int> earned_;
    std::vector<Engine::Ref<Engine::Component>> known_;
};

} // namespace App
