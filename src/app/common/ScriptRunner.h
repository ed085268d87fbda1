#pragma once
// Applies the input script's actions when their time has come, through the engine's own input paths.
#include "common/InputScript.h"

#include <iosfwd>
#include <vector>

namespace App {

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    // Applies every action whose time is at or before `now` (seconds since the start).
    // Also steers the stick towards the point of the last walkto, whatever way the camera faces.
    void ApplyDue(double now, std::ostream& out);

private:
    void Apply(const ScriptAction& a, std::ostream& out);
    void Steer();
    bool walking_ = false;
    float walkX_ = 0, walkZ_ = 0;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
};

} // namespace App
