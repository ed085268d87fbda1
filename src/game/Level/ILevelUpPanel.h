#pragma once
// What the level system needs of the level-up panel: open it for one completed level.
namespace Ostrel::LevelSystem {

class ILevelUpPanel {
public:
    virtual ~ILevelUpPanel() = default;
    // `Level`: the level shown once that completion is done; `LevelPrize`: the completed level's prize.
    virtual void Init(int Level, int LevelPrize) = 0;
};

} // namespace Ostrel::LevelSystem
