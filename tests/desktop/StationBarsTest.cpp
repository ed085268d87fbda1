// The shipped stations and toilets that get dirty, as the window draws their interface: each one's
// cleanliness bar is in the frame's draw list once it is dirty, filled to its cleanliness, over the station
// on the screen at the HUD's scale, and the same when the station stands turned and scaled in its room.
#include "support/EngineFixture.h"

#include "Machines/Toilet.h"
#include "Room/Room.h"
#include "Workstation/WorkstationBase.h"
#include "Workstation/WorkstationCleanlinessIndicator.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/Assets.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Ostrel::Workstation::WorkstationCleanlinessIndicator;

constexpr int kWidth = 390, kHeight = 844;

class StationBarsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetResolution(kWidth, kHeight);
        // The café's camera: high above, looking down at 60 degrees.
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition({0, 20, -12});
        cameraObject->transform()->SetEulerAngles({60, 0, 0});
        camera = cameraObject->AddComponent<Engine::Camera>();
    }

    // The drawn item of `image` this frame, or null.
    const Engine::UiDrawItem* Drawn(const Engine::Image* image) {
        Engine::UiDrawList::Build(items);
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const Engine::UiDrawItem& item) { return item.graphic == image; });
        return it == items.end() ? nullptr : &*it;
    }

    Engine::Camera* camera = nullptr;
    std::vector<Engine::UiDrawItem> items;
};

// A station waits for its room, and a machine for its zone, before it works.
void PlaceInRoom(GameObject* station, Ostrel::RoomSystem::Room* room) {
    if (auto* workstation = station->GetComponent<Ostrel::Workstation::WorkstationBase>())
        workstation->DependentRoom = room;
    if (auto* toilet = station->GetComponent<Ostrel::Toilet>()) toilet->DependentZone = room->dependentZone;
}

template <class T> void Dirty(GameObject* station, float cleanliness) {
    station->GetComponent<T>()->UpdateCleanliness(cleanliness);
}

TEST_F(StationBarsTest, EveryDirtyStationKindDrawsItsCleanlinessBarOverItself) {
    struct Case {
        const char* prefab;
        void (*dirty)(GameObject*, float);
    };
    const Case kinds[] = {{"prefabs/Workstation/PCSetup", &Dirty<Ostrel::Workstation::WorkstationBase>},
                          {"prefabs/Workstation/ConsoleSet", &Dirty<Ostrel::Workstation::WorkstationBase>},
                          {"prefabs/Workstation/VRSet", &Dirty<Ostrel::Workstation::WorkstationBase>},
                          {"prefabs/Machines/Toilet", &Dirty<Ostrel::Toilet>}};
    struct Placement {
        const char* what;
        Vector3 euler, scale;
    };
    const Placement placements[] = {{"as placed", {0, 0, 0}, {1, 1, 1}},
                                    {"turned and scaled in its room", {0, 135, 0}, {1.5f, 1.5f, 1.5f}}};
    // The bar is 120 x 18 in the HUD's 1080 x 1920 units, scaled to fit the window.
    const float factor = std::min(kWidth / 1080.0f, kHeight / 1920.0f);
    float z = -4;
    for (const Placement& placement : placements) {
        float x = -5;
        z += 4;
        for (const Case& kind : kinds) {
            SCOPED_TRACE(std::string(kind.prefab) + ", " + placement.what);
            GameObject* roomObject = GameObject::Create("Room");
            roomObject->SetActive(false);
            roomObject->transform()->SetPosition({x += 2, 0, z});
            roomObject->transform()->SetEulerAngles(placement.euler);
            roomObject->transform()->localScale = placement.scale;
            roomObject->transform()->MarkChanged();
            auto* room = roomObject->AddComponent<Ostrel::RoomSystem::Room>();
            room->dependentZone = GameObject::Create("Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
            roomObject->SetActive(true);
            GameObject* station = Engine::Instantiate(*Engine::Assets::Load<Engine::Prefab>(kind.prefab),
                                                      roomObject->transform());
            PlaceInRoom(station, room);
            auto* indicator = station->GetComponentInChildren<WorkstationCleanlinessIndicator>();
            ASSERT_NE(indicator, nullptr) << "no cleanliness bar";
            ASSERT_EQ(indicator->cleanable.Get(), station->GetComponent<ICleanable>())
                << "the bar shows another object's cleanliness";
            Frame();
            kind.dirty(station, 0.3f);
            Frame();

            const Engine::Image* bar = indicator->cleanlinessBarImage.Get();
            ASSERT_NE(bar, nullptr);
            EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
            const Engine::UiDrawItem* drawn = Drawn(bar);
            ASSERT_NE(drawn, nullptr) << "the dirty station's bar is not drawn";
            const Vector3 over = camera->WorldToScreenPoint(indicator->transform()->position());
            const Vector3 middle = (drawn->corners[0] + drawn->corners[2]) * 0.5f;
            EXPECT_NEAR(middle.x, over.x, 0.5f);
            EXPECT_NEAR(middle.y, over.y, 0.5f);
            EXPECT_NEAR(drawn->corners[3].x - drawn->corners[0].x, 120 * factor, 0.5f) << "width";
            EXPECT_NEAR(drawn->corners[1].y - drawn->corners[0].y, 18 * factor, 0.5f) << "height";
            // Above the station's foot on the screen, and inside the window.
            const Vector3 foot = camera->WorldToScreenPoint(station->transform()->position());
            EXPECT_GT(middle.y, foot.y);
            EXPECT_GT(middle.x, 0);
            EXPECT_LT(middle.x, kWidth);

            // Too dirty to use: the warning shows with the bar.
            kind.dirty(station, 0.01f);
            Frame();
            EXPECT_NE(Drawn(indicator->workstationDisabledImage.Get()), nullptr) << "no warning";
            EXPECT_NE(Drawn(bar), nullptr);
        }
    }
}

} // namespace
