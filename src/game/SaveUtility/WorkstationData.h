#pragma once
// Saved state of one workstation: its level and how clean it is.

namespace Ostrel::Workstation {

struct WorkstationData {
    int Level = 0;            // key 0
    float Cleanliness = 1.0f; // key 1

    bool operator==(const WorkstationData&) const = default;
};

} // namespace Ostrel::Workstation
