// The world only tests and sends contacts that somebody hears, and keeps the shapes of colliders that stay
// as they were: these tests pin that the calls a listener gets are the same as if everything were tested at
// every step.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace PhysicsTests {
namespace {

// A collider on an object without any contact hook.
GameObject* Mute(const std::string& name, Vector3 position, Vector3 size, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

TEST_F(PhysicsTest, APairThatNobodyHearsMakesNoContactUntilAListenerJoinsWhileItOverlaps) {
    GameObject* zone = Mute("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Mute("Bill", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    FixedSteps(3);
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);

    zone->AddComponent<Recorder>()->log = &events; // still overlapping: the pair is tested again
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone enter Bill"}));
    FixedStep();
    EXPECT_EQ(Take(), (Strings{"Zone stay Bill"}));
}

TEST_F(PhysicsTest, ContactsOfCollidersThatStayStillGoOnWithAStayAtEveryStep) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Box("Desk", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    FixedStep();
    EXPECT_EQ(Count(Take(), "Zone enter Desk"), 1);
    FixedSteps(40); // long enough for both to be kept as still colliders
    const Strings log = Take();
    EXPECT_EQ(Count(log, "Zone stay Desk"), 40);
    EXPECT_EQ(Count(log, "Desk stay Zone"), 40);
    EXPECT_EQ(log.size(), 80u);
}

// A still collider is moved in each way a cache could miss: by a parent, by a field of its own, by a
// direct write to its transform's local values.
TEST_F(PhysicsTest, AStillColliderThatChangesInAnyWayEndsItsContactAtOnce) {
    struct Case {
        const char* how;
        std::function<void(GameObject* desk, GameObject* holder)> change;
    };
    const Case cases[] = {
        {"parent moves",
         [](GameObject*, GameObject* holder) {
             holder->transform()->SetPosition({9, 0, 0});
         }},
        {"parent scales",
         [](GameObject*, GameObject* holder) {
             holder->transform()->localScale = {2, 2, 2};
             holder->transform()->MarkChanged();
         }},
        {"size shrinks",
         [](GameObject* desk, GameObject*) {
             desk->GetComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
         }},
        {"centre moves",
         [](GameObject* desk, GameObject*) {
             desk->GetComponent<BoxCollider>()->SetCenter({5, 0, 0});
         }},
        {"local write",
         [](GameObject* desk, GameObject*) {
             desk->transform()->localPosition = {7, 0, 0};
             desk->transform()->MarkChanged();
         }},
    };
    for (const Case& c : cases) {
        ResetWorld();
        Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* holder = GameObject::Create("Holder");
        GameObject* desk = Mute("Desk", {1.4f, 0, 0}, {1.4f, 0.5f, 0.5f}, false); // reaches 0.4 into it
        desk->transform()->SetParent(holder->transform());
        FixedSteps(20);
        ASSERT_EQ(Count(Take(), "Zone enter Desk"), 1) << c.how;
        c.change(desk, holder);
        FixedStep();
        EXPECT_EQ(Take(), (Strings{"Zone exit Desk"})) << c.how;
    }
}

TEST_F(PhysicsTest, ATriggerFilterLeavesOutObjectsOfOtherTags) {
    GameObject* bill = Mute("Bill", {0, 0, 0}, {0.6f, 0.1f, 0.3f}, true);
    bill->GetComponent<BoxCollider>()->SetTriggerFilterTag("Player");
    Box("Station", {0, 0, 0}, {3, 2, 3}, true);
    GameObject* player = Sphere("Player", {5, 0, 0}, 0.5f);
    player->tag = "Player";
    FixedSteps(2);
    EXPECT_EQ(Take(), Strings{}); // the station never hears the bill
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);

    player->transform()->SetPosition({0.2f, 0, 0});
    FixedStep();
    const Strings log = Take();
    EXPECT_EQ(Count(log, "Player enter Bill"), 1);
    EXPECT_EQ(Count(log, "Station enter Player"), 1);
    EXPECT_EQ(Count(log, "Station enter Bill"), 0);

    player->tag = "Untagged"; // a contact that the filter now leaves out ends
    FixedStep();
    EXPECT_EQ(Count(Take(), "Player exit Bill"), 1);
}

// A pile of still bills in one place and a listener that walks through it: it meets each bill once, as a
// test of every pair at every step would.
TEST_F(PhysicsTest, AWalkerThroughAPileOfStillCollidersMeetsEachOnce) {
    constexpr int kBills = 60;
    for (int i = 0; i < kBills; ++i)
        Mute("Bill " + std::to_string(i),
             {0.01f * static_cast<float>(i), 0.05f * static_cast<float>(i % 5), 0}, {0.6f, 0.1f, 0.3f}, true);
    GameObject* walker = Sphere("Walker", {-4, 0, 0}, 0.4f);
    FixedSteps(20);
    for (int s = 0; s <= 80; ++s) {
        walker->transform()->SetPosition({-4.0f + 0.1f * static_cast<float>(s), 0, 0});
        FixedStep();
    }
    const Strings log = Take();
    for (int i = 0; i < kBills; ++i) {
        const std::string bill = "Bill " + std::to_string(i);
        EXPECT_EQ(Count(log, "Walker enter " + bill), 1) << bill;
        EXPECT_EQ(Count(log, "Walker exit " + bill), 1) << bill;
    }
}

// Colliders that rest are known to the world by their slots: one that leaves moves the last one into its
// place, and one that turns into a trigger while resting must be tested again. A walker that passes them
// afterwards meets each of them as if nothing had been kept.
TEST_F(PhysicsTest, StillCollidersThatChangeSlotOrFlagAreMetLikeTheOthers) {
    GameObject* walker = Sphere("Walker", {-1, 0, 0}, 0.3f);
    GameObject* desk = Mute("Desk", {16.0f, 0, 2}, {0.2f, 0.2f, 0.2f}, false);
    std::vector<GameObject*> bills; // the last ones made lie first on the walker's way
    for (int i = 0; i < 30; ++i)
        bills.push_back(Mute("Bill " + std::to_string(i), {0.5f * static_cast<float>(29 - i), 0, 0},
                             {0.2f, 0.2f, 0.2f}, true));
    FixedSteps(40);                            // all of them rest by now
    Runtime::Get().DestroyImmediate(bills[3]); // the last bills move into these slots
    Runtime::Get().DestroyImmediate(bills[10]);
    desk->GetComponent<BoxCollider>()->SetIsTrigger(true);
    FixedSteps(2);
    ASSERT_EQ(Take(), Strings{});
    for (int s = 0; s <= 200; ++s) {
        walker->transform()->SetPosition(
            {-1.0f + 0.1f * static_cast<float>(s), 0, s > 165 && s < 175 ? 2.0f : 0});
        FixedStep();
    }
    const Strings log = Take();
    for (int i = 0; i < 30; ++i) {
        const std::string bill = "Bill " + std::to_string(i);
        const int expected = i == 3 || i == 10 ? 0 : 1;
        EXPECT_EQ(Count(log, "Walker enter " + bill), expected) << bill;
        EXPECT_EQ(Count(log, "Walker exit " + bill), expected) << bill;
    }
    EXPECT_EQ(Count(log, "Walker enter Desk"), 1);
}

// The grid of moving colliders places its entries in the cells' order of its last build, so where bodies
// stood before decides where they lie in memory; the pushes between bodies still go in slot order.
TEST_F(PhysicsTest, BodiesInAPilePushEachOtherAlikeWhereverTheyStoodBefore) {
    const std::vector<Vector3> pile = {{0, 0.6f, 0},       {0.5f, 0.7f, 0.2f}, {0.2f, 0.9f, 0.5f},
                                       {0.6f, 0.5f, 0.6f}, {0.3f, 1.2f, 0.3f}, {0.1f, 0.8f, 0.7f}};
    auto run = [&](bool elsewhereFirst) {
        ResetWorld();
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        std::vector<GameObject*> bodies;
        for (size_t k = 0; k < pile.size(); ++k) {
            // Elsewhere: apart, in the reverse order of the cells.
            const float apart = 5.0f * static_cast<float>(pile.size() - k);
            auto* go =
                Sphere("Body" + std::to_string(k), elsewhereFirst ? Vector3{apart, 5, apart} : pile[k], 0.5f);
            go->AddComponent<Rigidbody>();
            bodies.push_back(go);
        }
        if (elsewhereFirst) {
            FixedStep();
            for (size_t k = 0; k < pile.size(); ++k) {
                bodies[k]->transform()->SetPosition(pile[k]);
                bodies[k]->GetComponent<Rigidbody>()->velocity = Vector3::Zero();
            }
        }
        Take();
        FixedSteps(12);
        std::vector<float> where;
        for (GameObject* go : bodies) {
            const Vector3 p = go->transform()->position();
            where.insert(where.end(), {p.x, p.y, p.z});
        }
        return std::make_pair(where, Take());
    };
    const auto together = run(false);
    const auto apartFirst = run(true);
    EXPECT_EQ(together.first, apartFirst.first);
    EXPECT_EQ(together.second, apartFirst.second);
}

// Past a few dozen contacts a removal finds a collider's contacts through an index by instance id: it ends
// exactly those, and the contacts of the collider moved into the freed slot go on from there.
TEST_F(PhysicsTest, RemovalsAmongManyContactsEndExactlyTheirOwn) {
    constexpr int kZones = 40; // two contacts each
    std::vector<GameObject*> zones, items;
    for (int k = 0; k < kZones; ++k) {
        const float x = 10.0f * static_cast<float>(k);
        const std::string n = std::to_string(k);
        zones.push_back(Box("Zone" + n, {x, 0, 0}, {2, 2, 2}, true));
        items.push_back(Box("Item" + n + "a", {x, 0, 0.4f}, {0.5f, 0.5f, 0.5f}));
        items.push_back(Box("Item" + n + "b", {x, 0, -0.4f}, {0.5f, 0.5f, 0.5f}));
    }
    FixedSteps(2);
    ASSERT_EQ(PhysicsWorld::Get().ContactCount(), 2u * kZones);
    Take();

    zones[3]->SetActive(false); // the last collider (Item39b) takes its slot
    EXPECT_EQ(Take(),
              (Strings{"Zone3 exit Item3a", "Item3a exit Zone3", "Zone3 exit Item3b", "Item3b exit Zone3"}));
    FixedStep();
    const Strings stays = Take();
    EXPECT_EQ(stays.size(), 4u * (kZones - 1));
    EXPECT_EQ(Count(stays, "Zone39 stay Item39b"), 1);
    EXPECT_EQ(Count(stays, "Item39b stay Zone39"), 1);
    EXPECT_EQ(Count(stays, "Zone3 stay Item3a"), 0);

    items.back()->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"Zone39 exit Item39b", "Item39b exit Zone39"}));
    FixedStep();
    EXPECT_EQ(Take().size(), 4u * (kZones - 1) - 2);
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 2u * (kZones - 1) - 1);
}

} // namespace
} // namespace PhysicsTests
