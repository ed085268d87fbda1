// Rooms: initialisation once the zone unlocks, the automatic choice below three options and the queue from
// three, preview against choice with the pop-in, upgrades, the builder's materials and decorations, the
// record across a restart, and the camera angle volume.
#include "economy/EconomyFixture.h"

#include "Room/IRoomCameraFollow.h"
#include "Room/IStyleSelectionQueue.h"
#include "Room/Room.h"
#include "Room/RotateCameraInsideRoom.h"
#include "SaveUtility/SaveLoad.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visuals/Camera.h"

#include <memory>

namespace EconomyTests {
namespace {

using Ostrel::RoomSystem::Room;
using Ostrel::RoomSystem::RoomBuilder;
using Ostrel::Styles::RoomStyle;

// Records what the room registers and does nothing with it. No choice comes from here, so a room
// with three options stays undecided until the test itself calls SetStyleIndex.
class StylePanel : public Engine::Component, public Ostrel::IStyleSelectionQueue {
public:
    std::vector<Ostrel::IStylizeable*> queue;
    void RegisterStylizeableToQueue(Ostrel::IStylizeable* stylizeable) override {
        queue.push_back(stylizeable);
    }
};

// A test adds its styles first and then calls StartRoom, because StartRoom copies the list into
// the room. A style added later would not reach that room.
class RoomTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        zone = CreateObject("Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
        // A level the café never reaches: the zone stays hidden until it is unlocked.
        zone->ZoneUnlockConditions.resize(1);
        zone->ZoneUnlockConditions[0].Type =
            Ostrel::PaymentHandlerCondition::ConditionTypes::IsPlayerLevelEquals;
        zone->ZoneUnlockConditions[0].TargetObjectRequiredLevel = 99;
        panel = CreateObject("Style Panel")->AddComponent<StylePanel>();
        // The room reaches the panel through this registered instance, not through a field. A test
        // that restarts and still needs the panel has to create and register a new one.
        Ostrel::IStyleSelectionQueue::SetInstance(panel);
    }

    // A style of `level` with its own wall and floor materials and one decoration per name.
    RoomStyle* AddStyle(int level, const std::string& styleName, std::vector<std::string> decorations = {}) {
        auto style = std::make_unique<RoomStyle>();
        style->name = styleName;
        style->RoomLevel = level;
        // The size is read before the push, so the first style gets 10, the second 20 and the
        // third 30. The value tells styles apart by their place in the list.
        style->ExpBenefit = 10 * static_cast<int>(styles.size() + 1);
        // Two wall materials let a test check that the renderer receives the whole list and not
        // just the first entry.
        style->WallMaterials = {MakeMaterial(styleName + " Wall"), MakeMaterial(styleName + " Trim")};
        style->FloorMaterial = MakeMaterial(styleName + " Floor");
        for (auto& decoration : decorations) {
            auto prefab = std::make_unique<Engine::Prefab>();
            prefab->name = decoration;
            // The name is pasted between quotes without escaping, so "Plant" becomes {"name":
            // "Plant"}. A decoration name with a quote or a backslash would break the JSON.
            prefab->root = Engine::ContentDocument::Parse(R"({"name": ")" + decoration + R"("})");
            // The style keeps a plain pointer to the prefab. It stays valid after the move below,
            // since moving a unique_ptr changes the owner and not the address.
            style->AdditionalRoomElements.push_back(
                {prefab.get(), {1, 0, 2}, Engine::Quaternion::Euler(0, 90, 0)});
            prefabs.push_back(std::move(prefab));
        }
        // The vector holds pointers, so the style returned here keeps its address when later
        // styles make the vector grow.
        styles.push_back(std::move(style));
        return styles.back().get();
    }
    Engine::Material* MakeMaterial(const std::string& materialName) {
        materials.push_back(std::make_unique<Engine::Material>(materialName));
        return materials.back().get();
    }

    // The room as the scene has it: builder with a wall and a floor, styles set before it starts.
    Room* StartRoom(Engine::Vector3 position = {5, 0, 5}) {
        Engine::GameObject* go = CreateObject("PC Room", position);
        // The object stays inactive while its fields and subscribers are set. With an unlocked
        // zone the room can initialise soon after activation, and a later subscription could lose
        // those events.
        go->SetActive(false);
        wall = Engine::GameObject::Create("Wall", go->transform())->AddComponent<Engine::MeshRenderer>();
        floor = Engine::GameObject::Create("Floor", go->transform())->AddComponent<Engine::MeshRenderer>();
        decorations = Engine::GameObject::Create("Decorations", go->transform())->transform();
        auto* builder = go->AddComponent<RoomBuilder>();
        builder->walls = {wall};
        builder->floors = {floor};
        builder->decorationsParent = decorations;
        room = go->AddComponent<Room>();
        room->dependentZone = zone;
        // The room gets the styles in the order of the AddStyle calls. The style vector survives
        // Restart, so a second StartRoom hands over the same list unless the test has changed it.
        for (auto& s : styles)
            room->roomStyles.emplace_back(s.get());
        // The three handlers write into one list, so a test can compare the order of the events as
        // well as their number.
        room->OnRoomInitialized.Subscribe([this] { events.push_back("initialized"); });
        room->OnRoomStylized.Subscribe([this] { events.push_back("stylized"); });
        room->OnRoomUpgraded.Subscribe([this] { events.push_back("upgraded"); });
        go->SetActive(true);
        // Tests that unlock the zone beforehand expect initialisation to be over when StartRoom
        // returns. These frames give the room the time for it.
        Frames(3);
        return room;
    }

    // Recovers the style from the material name: "Classic Wall" is cut at " Wall" and gives
    // "Classic". A name without that suffix comes back whole, because find returns npos, so a
    // wrong material such as "Classic Trim" fails the comparison visibly. No material gives an
    // empty string.
    std::string WallStyle() const {
        auto* m = wall->sharedMaterial();
        return m ? m->name.substr(0, m->name.find(" Wall")) : "";
    }
    std::string FloorStyle() const {
        auto* m = floor->sharedMaterial();
        return m ? m->name.substr(0, m->name.find(" Floor")) : "";
    }
    // Leaves out children already marked for destruction, which can still hang under the parent
    // until the destruction is carried out.
    std::vector<std::string> LiveDecorations() {
        std::vector<std::string> names;
        for (Engine::Transform* child : decorations->children())
            if (!child->gameObject()->IsPendingDestroy()) names.push_back(child->gameObject()->name);
        return names;
    }
    // Reads the record back under the room's own key, so it needs a started room. The result is
    // empty when nothing can be loaded.
    std::optional<Ostrel::RoomSystem::RoomData> SavedRecord() {
        return Ostrel::SaveUtility::SaveLoad::LoadDataSync<Ostrel::RoomSystem::RoomData>(room->GetSaveKey());
    }

    // These raw pointers refer to scene objects. After a Restart they have to be assigned again
    // before use.
    Ostrel::Zone* zone = nullptr;
    StylePanel* panel = nullptr;
    Room* room = nullptr;
    Engine::MeshRenderer* wall = nullptr;
    Engine::MeshRenderer* floor = nullptr;
    Engine::Transform* decorations = nullptr;
    // These three vectors own the content. Rooms, styles and renderers hold plain pointers into
    // it, so an entry must not be removed while a live room uses it.
    std::vector<std::unique_ptr<RoomStyle>> styles;
    std::vector<std::unique_ptr<Engine::Material>> materials;
    std::vector<std::unique_ptr<Engine::Prefab>> prefabs;
    std::vector<std::string> events;
};

TEST_F(RoomTest, ARoomWaitsForItsZoneAndThenTakesTheOnlyChoiceOfTwo) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    StartRoom();
    EXPECT_FALSE(room->IsFullyInitialized);
    EXPECT_TRUE(events.empty());
    // ChangeState sets the state directly, without regard to the level 99 condition from SetUp.
    zone->ChangeState("Unlocked");
    Frames(2);
    EXPECT_TRUE(room->IsFullyInitialized);
    // The style is applied before the room announces itself, so a listener of the initialized
    // event already finds a chosen style.
    EXPECT_EQ(events, (std::vector<std::string>{"stylized", "initialized"}));
    EXPECT_EQ(room->StyleIndex(), 0);
    EXPECT_TRUE(room->IsStyleSelected());
    EXPECT_EQ(WallStyle(), "Classic");
    EXPECT_EQ(wall->materialCount(), 2);
    EXPECT_EQ(FloorStyle(), "Classic");
    // With two options the room decides by itself, so the panel must not be asked.
    EXPECT_TRUE(panel->queue.empty());
    // The record is read after a little more than a second of game time, because the test does not
    // expect it to be written at once.
    RunSeconds(1.1);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(*SavedRecord(), (Ostrel::RoomSystem::RoomData{0, 0}));
}

TEST_F(RoomTest, ThreeOptionsShowTheFirstAndWaitForThePlayersChoice) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    AddStyle(0, "Retro");
    zone->ChangeState("Unlocked");
    StartRoom();
    EXPECT_TRUE(room->IsFullyInitialized);
    EXPECT_EQ(WallStyle(), "Classic");
    // Minus one means that nothing is chosen yet. The wall shows "Classic" only as a provisional
    // look, so appearance and index must be checked separately.
    EXPECT_EQ(room->StyleIndex(), -1);
    ASSERT_EQ(panel->queue.size(), 1u);
    // The queue holds interface pointers. The cast turns the room into the same pointer type
    // before the comparison.
    EXPECT_EQ(panel->queue[0], static_cast<Ostrel::IStylizeable*>(room));
    ASSERT_EQ(room->GetStyleOptions().size(), 3u);
    EXPECT_EQ(room->GetStyleOptions()[2]->ExpBenefit, 30);

    // A preview shows the style with the pop-in and stores nothing.
    room->PreviewStyle(1);
    EXPECT_EQ(WallStyle(), "Neon");
    // The pop-in starts flat at height 0. It is still under way after 0.2 s and has to be complete
    // after 0.5 s in total, which the two runs below check.
    EXPECT_FLOAT_EQ(room->transform()->localScale.y, 0.0f);
    RunSeconds(0.2);
    const float midway = room->transform()->localScale.y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(room->transform()->localScale.y, 1.0f);
    EXPECT_EQ(room->StyleIndex(), -1);

    // Drops the events of initialisation and preview, so the list below shows what the final
    // choice raises: one stylized event and no second initialized.
    events.clear();
    room->SetStyleIndex(2);
    EXPECT_EQ(WallStyle(), "Retro");
    EXPECT_EQ(room->StyleIndex(), 2);
    EXPECT_EQ(events, std::vector<std::string>{"stylized"});
    RunSeconds(1.1);
    EXPECT_EQ(*SavedRecord(), (Ostrel::RoomSystem::RoomData{0, 2}));
}

TEST_F(RoomTest, InvalidPreviewsAndChoicesChangeNothing) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    AddStyle(0, "Retro");
    zone->ChangeState("Unlocked");
    StartRoom();
    room->PreviewStyle(5);
    EXPECT_EQ(CountLines("Invalid style index or roomStyle is null."), 1);
    // Three options make 0 to 2 valid, so 3 is the first index past the end. Below the range -2 is
    // used, because -1 is already the stored value and accepting it would go unnoticed.
    for (int index : {-2, 3})
        room->SetStyleIndex(index);
    EXPECT_EQ(WallStyle(), "Classic");
    EXPECT_EQ(room->StyleIndex(), -1);
}

// Each preview puts its own decorations into the room, so the next style has to clear those of the
// one before. With Classic, Neon and Retro in turn, Plant, Neon Sign and Lava Lamp must be gone.
TEST_F(RoomTest, PreviewingTwoStylesAndChoosingAThirdLeavesOnlyItsDecorations) {
    AddStyle(0, "Classic", {"Plant"});
    AddStyle(0, "Neon", {"Neon Sign", "Lava Lamp"});
    AddStyle(0, "Retro", {"Jukebox"});
    zone->ChangeState("Unlocked");
    StartRoom();
    room->PreviewStyle(0);
    room->PreviewStyle(1);
    room->SetStyleIndex(2);
    // Lets pending destruction finish. LiveDecorations filters such children, but the direct look
    // at the last child below does not.
    Frame();
    EXPECT_EQ(LiveDecorations(), std::vector<std::string>{"Jukebox"});
    Engine::Transform* jukebox = decorations->children().back();
    // The room stands at {5, 0, 5}, yet the decoration is expected at {1, 0, 2}. The position in
    // the style is therefore not added to the room's.
    EXPECT_EQ(jukebox->position(), (Engine::Vector3{1, 0, 2}));
}

TEST_F(RoomTest, UpgradingWithoutStylesForTheNextLevelKeepsTheLevel) {
    AddStyle(0, "Classic");
    zone->ChangeState("Unlocked");
    StartRoom();
    events.clear();
    // The only style belongs to level 0, so the search for level 1 finds nothing. The upgrade must
    // stop before the level changes or an event is raised.
    room->UpgradeRoom();
    EXPECT_TRUE(LogContains("Can't upgrade room as there is no room style found for level 1."));
    EXPECT_EQ(room->CurrentLevel(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoomTest, UpgradingToALevelWithOneStyleChoosesItThenAnnouncesTheUpgrade) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    AddStyle(1, "Deluxe");
    zone->ChangeState("Unlocked");
    StartRoom();
    room->SetStyleIndex(1);
    events.clear();
    room->UpgradeRoom();
    EXPECT_EQ(room->CurrentLevel(), 1);
    // The index counts within the styles of the current level. Deluxe is third in the full list
    // but first on level 1, so the old index 1 gives way to 0.
    EXPECT_EQ(room->StyleIndex(), 0);
    EXPECT_EQ(WallStyle(), "Deluxe");
    EXPECT_EQ(events, (std::vector<std::string>{"stylized", "upgraded"}));
}

TEST_F(RoomTest, ALevelOrStyleChosenBeforeARestartIsRestored) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    AddStyle(1, "Deluxe");
    AddStyle(1, "Arcade");
    zone->ChangeState("Unlocked");
    StartRoom();
    room->UpgradeRoom();
    // Level 1 has two options, so the upgrade has already picked Deluxe. This call replaces it
    // with Arcade, which makes the restored index differ from the automatic one.
    room->SetStyleIndex(1);
    // No time passes between the choice and the restart, so the choice has to reach the record
    // without the wait that other tests allow.
    Restart();
    // The restart needs a new zone. It has to be unlocked before StartRoom, since the assertions
    // follow without further frames.
    zone = CreateObject("Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
    zone->ChangeState("Unlocked");
    panel = CreateObject("Style Panel")->AddComponent<StylePanel>();
    Ostrel::IStyleSelectionQueue::SetInstance(panel);
    events.clear();
    StartRoom();
    EXPECT_EQ(room->CurrentLevel(), 1);
    EXPECT_EQ(room->StyleIndex(), 1);
    EXPECT_EQ(WallStyle(), "Arcade");
    EXPECT_TRUE(room->IsFullyInitialized);
}

TEST_F(RoomTest, ASavedChoiceTheLevelNoLongerOffersIsMadeAgain) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    zone->ChangeState("Unlocked");
    StartRoom();
    // Saves index 1, which no longer exists once one style is left. The room must then fall back
    // to the automatic choice of index 0 instead of using the stored number.
    room->SetStyleIndex(1);
    Restart();
    styles.pop_back(); // the content lost its second style
    zone = CreateObject("Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
    zone->ChangeState("Unlocked");
    StartRoom();
    EXPECT_EQ(room->StyleIndex(), 0);
    EXPECT_EQ(WallStyle(), "Classic");
    EXPECT_TRUE(room->IsFullyInitialized);
}

TEST_F(RoomTest, ThreeOptionsWithoutAStylePanelLeaveTheRoomNotFullyInitialized) {
    AddStyle(0, "Classic");
    AddStyle(0, "Neon");
    AddStyle(0, "Retro");
    Engine::Object::Destroy(panel);
    // The destruction has to be carried out before the room looks for the panel.
    Frame();
    zone->ChangeState("Unlocked");
    StartRoom();
    EXPECT_FALSE(room->IsFullyInitialized);
    // Both flags are false: the attempt has ended without success, and the room is not still
    // waiting. The first style is shown all the same.
    EXPECT_FALSE(room->isInitializing);
    EXPECT_EQ(WallStyle(), "Classic");
}

TEST_F(RoomTest, ARoomWithoutStylesCountsAsInitializedWithAnError) {
    zone->ChangeState("Unlocked");
    StartRoom();
    EXPECT_TRUE(LogContains("Couldn't initialize room, as there is no applicable style found."));
    EXPECT_TRUE(room->IsFullyInitialized);
    // Without a style there is no stylized event, but listeners that wait for initialisation are
    // still released.
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});
}

// The follow camera on the main camera's object, as a room volume sees it.
class FollowCamera : public Engine::Component, public Ostrel::RoomSystem::IRoomCameraFollow {
public:
    // Null means that no volume sets the angle at the moment. The test reads this field to see who
    // holds the camera.
    Ostrel::RoomSystem::RotateCameraInsideRoom* rotator = nullptr;
    Ostrel::RoomSystem::RotateCameraInsideRoom* CameraRotator() const override { return rotator; }
    void SetCameraRotator(Ostrel::RoomSystem::RotateCameraInsideRoom* r) override { rotator = r; }
};

TEST_F(RoomTest, TheCameraTakesTheRoomsAngleWhileThePlayerIsInside) {
    Engine::GameObject* cameraObject = CreateObject("Main Camera", {0, 20, -10});
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Engine::Camera>();
    auto* follow = cameraObject->AddComponent<FollowCamera>();

    Engine::GameObject* volumeObject = CreateObject("PC Room Camera Volume", {0, 0, 0});
    auto* box = volumeObject->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    // Centred on the origin, the box reaches from -2 to 2 along x. The player at x = 10 is well
    // outside and enters by moving to the origin.
    box->SetSize({4, 2, 4});
    auto* volume = volumeObject->AddComponent<Ostrel::RoomSystem::RotateCameraInsideRoom>();
    volume->CameraAngle = 45;

    Engine::GameObject* player = CreateObject("Player", {10, 0, 0});
    player->tag = "Player";
    player->AddComponent<Engine::SphereCollider>();
    // The customer stands inside the volume from the start and has a collider, but not the
    // "Player" tag. The rotator must stay null in spite of the contact.
    Engine::GameObject* customer = CreateObject("Customer", {0, 0, 0});
    customer->AddComponent<Engine::SphereCollider>();
    Frames(3);
    EXPECT_EQ(follow->rotator, nullptr) << "only the player turns the camera";

    player->transform()->SetPosition({0, 0, 0});
    // Moving the transform does not report the contact by itself. The frames let physics notice
    // the entry, and later the exit.
    Frames(3);
    EXPECT_EQ(follow->rotator, volume);
    player->transform()->SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_EQ(follow->rotator, nullptr);
}

} // namespace
} // namespace EconomyTests
