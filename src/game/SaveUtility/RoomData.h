#pragma once
// Saved state of one room: its level and the chosen style (-1: none chosen).

namespace Ostrel::RoomSystem {

struct RoomData {
    int RoomLevel = 0;       // key 0
    int RoomStyleIndex = -1; // key 1

    bool operator==(const RoomData&) const = default;
};

} // namespace Ostrel::RoomSystem
