#pragma once
// Room: a part of the café with a level and a chosen style, initialised once its zone unlocks. Each level
// offers the styles of `roomStyles` whose RoomLevel is that level. With fewer than three options the first is
// taken at once; with three or more the first is shown and the room queues itself for the player's choice in
// the style panel, which previews and chooses through IStylizeable. The upgrade point raises the level, after
// which the room offers the new level's styles. Stations in the room follow OnRoomInitialized and
// OnRoomUpgraded.
#include "Room/IStylizeable.h"
#include "Room/RoomBuilder.h"
#include "Room/RoomStyle.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveableComponent.h"
#include "Zone/IUpgradable.h"
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel::RoomSystem {

class Room : public SaveUtility::SaveableComponent<RoomData>, public IStylizeable, public IUpgradable {
public:
    Engine::Ref<Zone> dependentZone;
    // The styles of every level.
    std::vector<Engine::Ref<Styles::RoomStyle>> roomStyles;

    // Saved: the level (0 for the first) and the index of the chosen style among the level's options (-1:
    // none chosen).
    int roomLevel = 0;
    int roomStyleIndex = -1;

    Engine::Event<> OnRoomInitialized;
    Engine::Event<> OnRoomStylized;
    Engine::Event<> OnRoomUpgraded;

    // The builder of the same object, taken when the room is created; may be absent.
    Engine::Ref<RoomBuilder> roomBuilder;
    bool isInitializing = false;
    bool IsFullyInitialized = false;
    bool subscribedEvents = false;

    static constexpr float kRecordWaitSeconds = 0.1f;
    static constexpr float kPopInSeconds = 0.4f;
    static constexpr int kOptionsForPlayerChoice = 3;

    // IStylizeable.
    int StyleIndex() const override { return roomStyleIndex; }
    bool IsStyleSelected() const override { return roomStyleIndex >= 0; }
    Engine::Transform* StylizeableTransform() const override { return transform(); }
    std::vector<Styles::StyleSO*> GetStyleOptions() const override;
    // Shows an option of the current level with the pop-in, without choosing it.
    void PreviewStyle(int styleIndex) override;
    // Chooses an option of the current level; other values are ignored.
    void SetStyleIndex(int index) override;

    // IUpgradable.
    int CurrentLevel() const override { return roomLevel; }

    std::vector<Styles::RoomStyle*> GetRoomStylesForLevel(int level) const;
    int GetExperienceBenefitForStyle(int optionIndex, int level) const;

    // Starts the initialisation unless one is running: waits up to 0.1 s for the record, then styles the
    // room and raises OnRoomInitialized.
    void Initialize();
    void StylizeRoom();
    void UpgradeRoom() { UpgradeRoom(roomLevel + 1); }
    // Refused, with an error, when no style exists for the new level.
    void UpgradeRoom(int newLevel);
    void ApplyStyleToRoom(const Styles::RoomStyle& style);

protected:
    void HandleCreated() override;
    void HandleDestroyed() override;
    RoomData CreateDefaultData() override { return RoomData{0, -1}; }
    void OnDataLoaded() override {}
    void OnDataLoadFailed() override {}
    void DeserializeData() override;
    void SerializeData() override;

private:
    Engine::Task<void> CreateRoom();
    Engine::Task<void> InitializeAsync();
    void PopIn();

    Engine::SubscriptionId unlockSubscription_ = 0;
};

} // namespace Ostrel::RoomSystem
