// The default café: its scene and records load, every zone, room and record starts, the level and price
// tables rise along the chain, every record is written under its stable key, and a second run restores them.
#include "economy/EconomyFixture.h"

#include "Ads/AdsInitializer.h"
#include "Cafe/CafeManager.h"
#include "Currency/CostConfig.h"
#include "Level/LevelManager.h"
#include "Room/Room.h"
#include "Room/RotateCameraInsideRoom.h"
#include "SaveUtility/SaveLoad.h"
#include "SaveUtility/StableKey.h"
#include "UI/StyleSelectionPanel.h"
#include "Zone/TriggerCameraFocusWhenZoneUnlocked.h"
#include "Zone/Zone.h"

#include "engine/content/SceneManager.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <map>

namespace EconomyTests {
namespace {

using Ostrel::Zone;
using Ostrel::ZoneState;
using Ostrel::RoomSystem::Room;

// LoadCafe loads the scene and indexes its zones and rooms by object name, and the tests work
// through those maps. The pointers belong to one loaded scene, so after a restart LoadCafe must
// run again before any of them is used.
class DefaultCafeTest : public EconomyFixture {
protected:
    // A returning player's café: the tutorial's gate does not hold the second room back.
    void LoadCafe() {
        // Written before the scene loads, so that the value is already in the store when the
        // scene's objects start.
        store->SetData<int>("unlock-second-room-tutorial-completed", 1);
        // The ad service comes from the splash scene, which this test leaves out.
        CreateObject("Ads Service")->AddComponent<Ostrel::Ads::AdsInitializer>();
        // A failed assertion here ends only this helper. The calling test goes on with whatever
        // the maps and pointers held before.
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("Cafe01", Engine::LoadSceneMode::Single), nullptr);
        // The frames give the scene's objects time to start and load their records before they are
        // looked up.
        Frames(5);
        // A test that restarts calls this helper twice. Without the clearing, a name absent from
        // the new scene would keep a pointer into the old one. Names serve as keys, so two zones
        // with the same name would share one entry.
        zones.clear();
        for (Zone* zone : Engine::FindObjectsByType<Zone>())
            zones[zone->gameObject()->name] = zone;
        rooms.clear();
        for (Room* room : Engine::FindObjectsByType<Room>())
            rooms[room->gameObject()->name] = room;
        cafeRecord = Engine::FindFirstObjectByType<Ostrel::CafeSystem::CafeManager>();
        levels = Ostrel::LevelSystem::LevelManager::Instance();
        currencies = Ostrel::CurrencySystem::CurrencyManager::Instance();
    }
    // What the zone's payment point does once its price is paid; a room that asks for its style is given
    // its last option on the café's style panel.
    void Unlock(const std::string& zoneName) {
        // at() throws for an unknown name, where the index operator would insert a null zone and
        // the call would go through it.
        zones.at(zoneName)->ChangeState("Unlocked");
        // The room behind the zone needs some frames to react and, if it asks for a style, to
        // queue itself on the panel.
        Frames(3);
        auto* panel = Ostrel::StyleSelectionPanel::Instance();
        // Head() is null when no room is waiting for a choice, and then nothing is pressed.
        // Otherwise the last button is used: with three options that is index 3 - 1 = 2, which
        // cannot be confused with an automatic first choice of 0.
        if (Ostrel::IStylizeable* room = panel ? panel->Head() : nullptr)
            panel->SelectButtonHandler(static_cast<int>(room->GetStyleOptions().size()) - 1, false);
    }
    // Reads the record from the save files under the room's key, past the live Room object, so a
    // comparison shows what was really written.
    std::optional<Ostrel::RoomSystem::RoomData> SavedRoom(const Room& room) {
        return Ostrel::SaveUtility::SaveLoad::LoadDataSync<Ostrel::RoomSystem::RoomData>(room.GetSaveKey());
    }

    std::map<std::string, Zone*> zones;
    std::map<std::string, Room*> rooms;
    Ostrel::CafeSystem::CafeManager* cafeRecord = nullptr;
    Ostrel::LevelSystem::LevelManager* levels = nullptr;
    Ostrel::CurrencySystem::CurrencyManager* currencies = nullptr;
};

TEST_F(DefaultCafeTest, EveryZoneRoomAndRecordStarts) {
    LoadCafe();
    ASSERT_NE(cafeRecord, nullptr);
    EXPECT_TRUE(cafeRecord->IsCafeInitialized);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetCurrentLevel(), 1);
    EXPECT_EQ(levels->GetCafeName(), "Game Cafe");
    ASSERT_NE(currencies, nullptr);
    EXPECT_EQ(currencies->GetSoftCurrencyBalance(), 0);

    const char* zoneNames[] = {"Entrance Zone",    "Console Room Zone",      "Vending Room Zone",
                               "Toilet Zone",      "Carrier Employee Zone",  "Second Cashier Zone",
                               "VR Room Zone",     "Cleaner Employee Zone",  "Disc Carrier Employee Zone",
                               "Arcade Room Zone", "Repairer Employee Zone", "Cashier Employee Zone",
                               "Mining Room Zone", "Third Cashier Zone"};
    // The equal count and the lookup of each name together make the set exact: no zone is missing
    // and none is extra.
    EXPECT_EQ(zones.size(), std::size(zoneNames));
    for (const char* name : zoneNames) {
        // The lookup has to come first and be fatal, because the index operator on the next line
        // would insert a null zone for a missing name.
        ASSERT_TRUE(zones.count(name)) << name;
        EXPECT_TRUE(zones[name]->IsZoneLoaded()) << name;
    }
    // The entrance's payment point is free: it unlocks at once, and the zones that wait for it show.
    EXPECT_EQ(zones["Entrance Zone"]->State(), ZoneState::Unlocked);
    EXPECT_EQ(zones["Console Room Zone"]->State(), ZoneState::VisibleButLocked);
    for (auto& [name, zone] : zones)
        if (name != "Entrance Zone") {
            // The other zones may be hidden or visible at this point; being unlocked is the only
            // state ruled out.
            EXPECT_NE(zone->State(), ZoneState::Unlocked) << name;
        }

    const char* roomNames[] = {"PC Room",      "Console Room", "VR Room",    "Arcade Room",
                               "Vending Room", "Toilet Room",  "Mining Room"};
    EXPECT_EQ(rooms.size(), std::size(roomNames));
    for (const char* name : roomNames) {
        ASSERT_TRUE(rooms.count(name)) << name;
        Room* room = rooms[name];
        EXPECT_TRUE(room->IsDataLoaded()) << name;
        // The name is a plain character pointer, so one side is made a std::string to compare the
        // text and not the addresses.
        if (name != std::string("PC Room"))
            EXPECT_FALSE(room->IsFullyInitialized) << name << " waits for its zone";
        EXPECT_NE(room->roomBuilder.Get(), nullptr) << name;
        EXPECT_FALSE(room->GetRoomStylesForLevel(0).empty()) << name;
        auto* volume = room->GetComponentInChildren<Ostrel::RoomSystem::RotateCameraInsideRoom>(true);
        ASSERT_NE(volume, nullptr) << name;
        auto* box = volume->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        // The volume must be a trigger: a solid box would push the player out of the room instead
        // of noticing the entry.
        EXPECT_TRUE(box->isTrigger()) << name;
    }
    EXPECT_TRUE(rooms["PC Room"]->IsFullyInitialized) << "its zone is the entrance";
    EXPECT_GE(rooms["Arcade Room"]->GetRoomStylesForLevel(0).size(), 3u) << "a room where the player chooses";
    // Only lines of type Error fail the check, so warnings during the start are accepted.
    EXPECT_TRUE(logLines.empty() || std::none_of(logLines.begin(), logLines.end(),
                                                 [](auto& l) { return l.type == Engine::LogType::Error; }))
        << "no error at start";
}

TEST_F(DefaultCafeTest, LevelsAndPricesRiseAlongTheChain) {
    LoadCafe();
    const auto* config = cafeRecord->cafeConfig.Get();
    ASSERT_NE(config, nullptr);
    const auto& thresholds = config->CafeLevelExpThresholds;
    EXPECT_GE(thresholds.size(), 10u);
    // The first pair compared is entries 1 and 2. From there each threshold must be strictly
    // higher than the one before, or a level would take no experience to complete.
    for (size_t i = 2; i < thresholds.size(); ++i)
        EXPECT_GT(thresholds[i], thresholds[i - 1]) << i;
    // A prize belongs to the step between two levels, so there is one fewer than there are
    // thresholds: ten thresholds need nine prizes.
    ASSERT_EQ(config->CafeLevelUpPrizes.size(), thresholds.size() - 1);
    // Prizes may repeat from one level to the next but must not fall, unlike the thresholds, which
    // must rise.
    for (size_t i = 1; i < config->CafeLevelUpPrizes.size(); ++i)
        EXPECT_GE(config->CafeLevelUpPrizes[i], config->CafeLevelUpPrizes[i - 1]) << i;

    // The zones' prices in the order they open.
    const char* costs[] = {"EntranceZone",   "ConsoleRoomZone",      "VendingRoomZone",
                           "ToiletZone",     "CarrierEmployeeZone",  "SecondCashierZone",
                           "VRRoomZone",     "CleanerEmployeeZone",  "DiscCarrierEmployeeZone",
                           "ArcadeRoomZone", "RepairerEmployeeZone", "CashierEmployeeZone",
                           "MiningRoomZone", "ThirdCashierZone"};
    // Starting at -1 lets the entrance's price of 0 pass the strictly-greater check, while a
    // second free zone would fail it.
    int previous = -1, total = 0;
    for (const char* name : costs) {
        auto* cost =
            Engine::Assets::Load<Ostrel::CurrencySystem::CostConfig>(std::string("records/costs/") + name);
        ASSERT_FALSE(cost->Costs.empty()) << name;
        // Only the first cost entry of each zone is compared and added to the total, so further
        // entries of a zone do not count here.
        EXPECT_GT(cost->Costs[0].Amount, previous) << name;
        EXPECT_FALSE(cost->ProgressionTrackingName.empty()) << name;
        previous = cost->Costs[0].Amount;
        total += previous;
    }
    // The rising check would accept any first price from 0 upwards, so the free entrance is pinned
    // separately.
    EXPECT_EQ(Engine::Assets::Load<Ostrel::CurrencySystem::CostConfig>("records/costs/EntranceZone")
                  ->Costs[0]
                  .Amount,
              0);
    EXPECT_GT(total, 20000) << "about an hour of play";
}

TEST_F(DefaultCafeTest, RecordsAreWrittenUnderTheirStableKeysAndASecondRunRestoresThem) {
    LoadCafe();
    Room* pcRoom = rooms["PC Room"];
    EXPECT_TRUE(pcRoom->IsFullyInitialized);
    EXPECT_EQ(pcRoom->StyleIndex(), 0) << "two options: the first, at once";
    EXPECT_EQ(zones["Console Room Zone"]->State(), ZoneState::VisibleButLocked);
    Unlock("Console Room Zone");
    EXPECT_EQ(rooms["Console Room"]->StyleIndex(), 0) << "two options: the first, at once";
    Unlock("Arcade Room Zone");
    EXPECT_EQ(rooms["Arcade Room"]->StyleIndex(), 2) << "three options: chosen in the panel";
    // The experience a style grants is set in the game's data. Topping up by the difference brings
    // the total to exactly 200 whatever that grant is: after a grant of 30, for instance, 170
    // would be added.
    const int styleExperience = levels->GetTotalExperience();
    EXPECT_GT(styleExperience, 0) << "the chosen style's experience";
    levels->AddExperience(200 - styleExperience);
    currencies->AddSoftCurrency(500);
    EXPECT_EQ(levels->GetCurrentLevel(), 3);
    // The frames let the zone that waits for level 3 notice the new level.
    Frames(2);
    EXPECT_EQ(zones["Second Cashier Zone"]->State(), ZoneState::VisibleButLocked) << "level 3 reached";

    // The keys are copied out as strings now, because the rooms and the café that can produce them
    // are gone after the restart.
    std::vector<std::pair<std::string, std::string>> keys; // (what, key)
    keys.emplace_back("Cafe", cafeRecord->GetSaveKey());
    for (auto& [name, room] : rooms)
        keys.emplace_back(name, room->GetSaveKey());
    // A room's key is the MD5 of a fixed prefix with the scene name, the formatted position and
    // the object's name. Moving or renaming a room in the scene therefore changes its key, and a
    // player's earlier record would no longer be found.
    for (auto& [name, room] : rooms)
        EXPECT_EQ(room->GetSaveKey(),
                  Ostrel::SaveUtility::StableKey::GenerateMD5(
                      "Room-Cafe01-" +
                      Ostrel::SaveUtility::StableKey::FormatPosition(room->transform()->position()) + "-" +
                      name));
    // The position enters the key as text with two decimals, so this literal also fixes that
    // format and the café's place at the origin.
    EXPECT_EQ(cafeRecord->GetSaveKey(),
              Ostrel::SaveUtility::StableKey::GenerateMD5("CafeManager-Cafe01-(0.00, 0.00, 0.00)-Cafe"));

    Restart();
    // The files are looked for before the café is loaded again, so the second scene cannot have
    // been the one to write them.
    for (auto& [what, key] : keys)
        EXPECT_TRUE(std::filesystem::exists(dataDir / "data" / (key + ".msgpack"))) << what;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "data" / "global-simple-save.msgpack"));

    LoadCafe();
    EXPECT_EQ(levels->GetCurrentLevel(), 3);
    // The total is still 200, so restoring the arcade room's style does not grant its experience a
    // second time.
    EXPECT_EQ(levels->GetTotalExperience(), 200);
    EXPECT_EQ(currencies->GetSoftCurrencyBalance(), 500);
    // The saved record and the live room are checked apart; the 2 is the style picked in the
    // panel.
    EXPECT_EQ(*SavedRoom(*rooms["Arcade Room"]), (Ostrel::RoomSystem::RoomData{0, 2}));
    EXPECT_EQ(rooms["Arcade Room"]->StyleIndex(), 2);
    EXPECT_EQ(rooms["PC Room"]->StyleIndex(), 0);
    EXPECT_EQ(rooms["Console Room"]->StyleIndex(), 0);
    // The VR room was never unlocked in the first run, and -1 stands for no style chosen yet.
    EXPECT_EQ(rooms["VR Room"]->StyleIndex(), -1);
    EXPECT_TRUE(rooms["PC Room"]->IsFullyInitialized);
}

} // namespace
} // namespace EconomyTests
